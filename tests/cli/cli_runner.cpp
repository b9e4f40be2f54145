/*
 * Starts the command-line program as a child process with redirected streams, optionally under a
 * memory limit or with a signal sent to it, and returns its exit status and both outputs as text.
 * Standard output goes to a scratch file; standard error goes to another file or to a
 * pseudo-terminal, which is drained before the wait for the child. A separate reader decodes PNG
 * files to RGBA for pixel checks. Failures to start or to decode are recorded as test failures.
 */
#include "cli_runner.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <spng.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "scratch_folder.h"

extern char** environ;

namespace quilmark::testing {

namespace {

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// True once the process catches signalNumber (the SigCgt mask of /proc/<pid>/status), false when
// it has ended.
bool WaitUntilItCatches(pid_t process, int signalNumber) {
    const std::string statusPath = "/proc/" + std::to_string(process) + "/status";
    while (true) {
        std::ifstream status(statusPath);
        std::string line;
        // Stays false when the file cannot be opened, so a vanished process counts as ended, as
        // does a zombie, which is what a finished child is until waitpid collects it.
        bool running = false;
        while (std::getline(status, line)) {
            if (line.rfind("State:", 0) == 0) running = line.find("zombie") == std::string::npos;
            if (line.rfind("SigCgt:", 0) != 0) continue;
            const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
            // Bit n - 1 stands for signal n: SIGTERM is 15, so its bit is 0x4000.
            if (caught & (1ULL << (signalNumber - 1))) return true;
        }
        if (!running) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

}  // namespace

CliResult RunCli(const std::vector<std::string>& arguments) { return RunCli(arguments, CliSetting{}); }

CliResult RunCli(const std::vector<std::string>& arguments, const CliSetting& setting) {
    const ScratchFolder streams;
    const std::string outPath = streams.File("stdout");
    const std::string errPath = streams.File("stderr");

    std::vector<std::string> words = {QUILMARK_CLI_PATH};
    if (setting.MemoryLimitKiB > 0) {
        // The program's path becomes $0 and the arguments "$@", so spaces and quotes in them pass
        // through untouched. exec keeps the process number, so the kill and waitpid below reach
        // the program and not a shell around it.
        words = {"/bin/sh", "-c", "ulimit -v " + std::to_string(setting.MemoryLimitKiB) + " && exec \"$0\" \"$@\"",
                 QUILMARK_CLI_PATH};
    }
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of words, which must not change from here until the spawn.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int terminal = -1;
    int terminalSide = -1;
    if (setting.ErrorsToTerminal) {
        if (::openpty(&terminal, &terminalSide, nullptr, nullptr, nullptr) != 0) {
            ADD_FAILURE() << "cannot open a pseudo-terminal";
            return {};
        }
        posix_spawn_file_actions_adddup2(&actions, terminalSide, 2);
        posix_spawn_file_actions_addclose(&actions, terminal);
        posix_spawn_file_actions_addclose(&actions, terminalSide);
    } else {
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    if (!setting.WorkingFolder.empty()) {
        // Actions run in the order they were added, so the streams above are opened before the
        // folder changes.
        posix_spawn_file_actions_addchdir_np(&actions, setting.WorkingFolder.c_str());
    }
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copy. While this one stayed open, the read loop below would never see
    // the terminal's end.
    if (terminalSide >= 0) ::close(terminalSide);

    CliResult result;
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0];
        if (terminal >= 0) ::close(terminal);
        return result;
    }
    // The child is not yet waited for, so its process number cannot pass to another process before
    // the kill.
    if (setting.Signal != 0 && WaitUntilItCatches(child, setting.Signal)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(setting.SignalDelayMilliseconds));
        ::kill(child, setting.Signal);
    }
    if (terminal >= 0) {
        // Read as the program writes, so that it never waits for room on the terminal.
        char buffer[4096];
        while (true) {
            const ssize_t got = ::read(terminal, buffer, sizeof buffer);
            if (got <= 0) break;  // EIO once the program has closed its side
            result.Err.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(terminal);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A death by signal is reported the way shells do it: SIGKILL, 9, gives 137.
    result.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.Out = Text(ReadAll(outPath));
    if (!setting.ErrorsToTerminal) result.Err = Text(ReadAll(errPath));
    return result;
}

std::uint32_t RgbaImage::At(int x, int y) const {
    // There is no range check, so callers verify the size first. In a picture 4 wide, pixel (1, 1)
    // starts at byte 4 * (1 * 4 + 1) = 20.
    const std::uint8_t* p = Pixels.data() + 4 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                                                 static_cast<std::size_t>(x));
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

RgbaImage ReadPng(const std::string& path) {
    RgbaImage image;
    const std::vector<std::uint8_t> png = ReadAll(path);
    const std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> context(spng_ctx_new(0), spng_ctx_free);
    spng_ihdr header{};
    std::size_t size = 0;
    if (spng_set_png_buffer(context.get(), png.data(), png.size()) != 0 || spng_get_ihdr(context.get(), &header) != 0 ||
        spng_decoded_image_size(context.get(), SPNG_FMT_RGBA8, &size) != 0) {
        ADD_FAILURE() << path << " is no PNG file";
        return image;
    }
    image.ColourType = header.color_type;
    image.Width = static_cast<int>(header.width);
    image.Height = static_cast<int>(header.height);
    image.Pixels.resize(size);
    // SPNG_DECODE_TRNS carries a tRNS chunk into the alpha bytes; without it a transparent palette
    // index would read back as opaque.
    EXPECT_EQ(spng_decode_image(context.get(), image.Pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS), 0) << path;
    return image;
}

}  // namespace quilmark::testing
