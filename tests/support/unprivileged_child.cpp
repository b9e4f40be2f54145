/*
 * Forks a child to run a test's work and carries the resulting text back through a pipe. Root is
 * dropped inside the child, so the test process keeps its own user.
 */
#include "unprivileged_child.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <stdexcept>

namespace quilmark::testing {

namespace {

constexpr uid_t kNobody = 65534;

void WriteAll(int descriptor, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        // A write may take only part of the text, so each pass resumes at done.
        const ssize_t put = ::write(descriptor, text.data() + done, text.size() - done);
        if (put <= 0) return;
        done += static_cast<std::size_t>(put);
    }
}

}  // namespace

std::string InChildProcess(const std::function<std::string()>& work) {
    int channel[2];
    if (::pipe(channel) != 0) throw std::runtime_error("cannot make a pipe");
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("cannot fork");
    if (child == 0) {
        ::close(channel[0]);
        std::string text;
        try {
            text = work();
        } catch (const std::exception& error) {
            text = std::string("error: ") + error.what();
        }
        WriteAll(channel[1], text);
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string text;
    char buffer[4096];
    // Drain the pipe before waitpid: a child with more text than the pipe holds blocks in write
    // until someone reads.
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return text;
}

bool GiveUpRoot() {
    // setuid comes last because the two calls before it need root. A caller that is not root
    // changes nothing and gets true.
    return ::geteuid() != 0 || (::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0);
}

std::string InUnprivilegedChild(const std::function<std::string()>& work) {
    return InChildProcess([&] { return GiveUpRoot() ? work() : std::string("error: cannot become nobody"); });
}

void OpenToEveryone(const std::string& folder) { ::chmod(folder.c_str(), 0755); }

}  // namespace quilmark::testing
