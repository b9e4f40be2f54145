#include "cli/progress_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include "shared/shown_text.h"

namespace quilmark::cli {
namespace {

constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

void WriteAll(int descriptor, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (put <= 0) return;  // a progress line that cannot be shown is no reason to stop the job
        done += static_cast<std::size_t>(put);
    }
}

std::size_t TerminalWidth(int descriptor) {
    winsize size{};
    if (::ioctl(descriptor, TIOCGWINSZ, &size) == 0 && size.ws_col > 1) return size.ws_col;
    return 80;
}

// Cuts UTF-8 text to at most `columns` characters, never inside a character.
std::string FitTo(const std::string& text, std::size_t columns) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
        if (characters++ == columns) return text.substr(0, at);
    }
    return text;
}

}  // namespace

std::string OneLine(const std::string& message) {
    std::string line;
    for (char c : message) {
        const bool blank = c == ' ' || c == '\r' || c == '\n' || c == '\t';
        if (blank && (line.empty() || line.back() == ' ')) continue;
        line += blank ? ' ' : c;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

ProgressLine::ProgressLine(int descriptor) : descriptor_(descriptor), terminal_(::isatty(descriptor) == 1) {}

ProgressLine::~ProgressLine() { Wipe(); }

// Escaped here as well: a name that reached the text unescaped must not drive the terminal.
void ProgressLine::SetMessage(const std::string& text) { text_ = ShownName(OneLine(text)); }

void ProgressLine::RepaintNow() {
    if (!terminal_) return;
    const auto now = std::chrono::steady_clock::now();
    if (drawn_ && now - lastDraw_ < kRedrawEvery) return;
    lastDraw_ = now;
    Draw();
}

void ProgressLine::Hide() { Wipe(); }

void ProgressLine::Draw() {
    if (!terminal_ || text_.empty()) return;
    // Leave the last column free, so the cursor never wraps to a new line.
    WriteAll(descriptor_, "\r\x1b[K" + FitTo(text_, TerminalWidth(descriptor_) - 1));
    drawn_ = true;
}

void ProgressLine::Wipe() {
    if (!terminal_ || !drawn_) return;
    WriteAll(descriptor_, "\r\x1b[K");
    drawn_ = false;
}

}  // namespace quilmark::cli
