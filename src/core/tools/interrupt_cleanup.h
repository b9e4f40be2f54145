#pragma once

#include <string>

namespace quilmark {

// Files a signal handler must see to: named temporary files that exist right now, and files being
// rewritten in place. Registering copies the path into a fixed slot; a path that finds no free
// slot (more files at once than there are slots) is not registered, and the next run's clean-up
// of stale temporary files sees to it instead.
enum class PendingKind { Temporary, RewrittenInPlace };

// Gives the slot, or -1 when none was free.
int RegisterPendingFile(const std::string& path, PendingKind kind);
void ForgetPendingFile(int slot);

// From here on SIGINT, SIGTERM and SIGHUP remove every registered temporary file, say so on stderr
// ("interrupted; nothing was left half-written", or which file was being rewritten in place and is
// incomplete), each line after `prefix`, and then end the program by the same signal, as if it
// had not been caught.
void CleanUpOnInterrupt(std::string prefix);

}  // namespace quilmark
