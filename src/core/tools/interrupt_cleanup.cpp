/*
 * Keeps a fixed table of unfinished output files and, on an interrupting signal, deletes the
 * temporary ones, reports on stderr and ends the program. RegisterPendingFile claims a slot and
 * ForgetPendingFile frees it. The State of each slot is what the writing threads and the handler
 * share. CleanUpOnInterrupt puts the handler in place.
 */
#include "tools/interrupt_cleanup.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace quilmark {
namespace {

// kFilling marks a slot that is claimed while its path is still being copied; the handler passes
// over it and so never uses half a path.
enum SlotState : int { kFree, kFilling, kTemporary, kInPlace };

struct PendingSlot {
    std::atomic<int> State{kFree};
    char Path[PATH_MAX] = {};
};

// Only lock-free atomics and fixed buffers: the handler may run at any moment of the program.
static_assert(std::atomic<int>::is_always_lock_free);
// More than the threads that write at once (export-all runs one per core).
std::array<PendingSlot, 256> pendingSlots;
std::string messagePrefix;

void WriteAll(const char* text, std::size_t length) {
    while (length > 0) {
        // write may take only part of the text, so the rest is tried again; an error ends the
        // attempt.
        const ssize_t put = ::write(STDERR_FILENO, text, length);
        if (put <= 0) return;
        text += put;
        length -= static_cast<std::size_t>(put);
    }
}

void WriteText(const char* text) { WriteAll(text, std::strlen(text)); }

extern "C" void OnInterrupt(int signalNumber) {
    const int savedErrno = errno;
    bool rewritingInPlace = false;
    for (PendingSlot& slot : pendingSlots) {
        const int state = slot.State.load();
        if (state == kTemporary) ::unlink(slot.Path);
        if (state == kInPlace) rewritingInPlace = true;
    }
    WriteAll(messagePrefix.data(), messagePrefix.size());
    if (!rewritingInPlace) WriteText("interrupted; nothing was left half-written\n");
    for (PendingSlot& slot : pendingSlots) {
        if (slot.State.load() != kInPlace) continue;
        WriteText("interrupted; ");
        WriteText(slot.Path);
        WriteText(" was being rewritten in place and is incomplete\n");
    }
    errno = savedErrno;
    // The signal is blocked while its handler runs, so the raised one arrives when the handler
    // returns and meets the default action.
    std::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

}  // namespace

int RegisterPendingFile(const std::string& path, PendingKind kind) {
    // One byte is needed for the closing zero: a path of PATH_MAX - 1 bytes still fits.
    if (path.size() >= PATH_MAX) return -1;
    for (std::size_t i = 0; i < pendingSlots.size(); ++i) {
        PendingSlot& slot = pendingSlots[i];
        int expected = kFree;
        // Of several threads trying the same free slot only one succeeds; the others move on.
        if (!slot.State.compare_exchange_strong(expected, kFilling)) continue;
        std::memcpy(slot.Path, path.c_str(), path.size() + 1);
        // Stored last, so the path is complete once the handler sees the slot as in use.
        slot.State.store(kind == PendingKind::Temporary ? kTemporary : kInPlace);
        return static_cast<int>(i);
    }
    return -1;
}

void ForgetPendingFile(int slot) {
    // Accepts the -1 of a failed registration and does nothing then.
    if (slot >= 0 && slot < static_cast<int>(pendingSlots.size())) pendingSlots[static_cast<std::size_t>(slot)].State.store(kFree);
}

void CleanUpOnInterrupt(std::string prefix) {
    // Set before the handler is installed, because the handler reads it.
    messagePrefix = std::move(prefix);
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // Blocks all three signals during the handler, so a second one cannot interrupt the clean-up.
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, signalNumber);
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signalNumber, &action, nullptr);
}

}  // namespace quilmark
