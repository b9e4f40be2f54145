#pragma once

#include <functional>
#include <string>

namespace quilmark::testing {

// Runs work in a child process, for work that changes what a process may do (limits, signals, its
// user). Gives the text work returns, or "error: " and the message when it throws. The child
// shares nothing with the test but the files, so work reports through its text and the test reads
// the files afterwards.
std::string InChildProcess(const std::function<std::string()>& work);

// The same in a child that the file permissions bind: a child of root first becomes the user
// "nobody", since root writes everywhere.
std::string InUnprivilegedChild(const std::function<std::string()>& work);

// What InUnprivilegedChild does first, for children a test forks itself: false when it fails.
bool GiveUpRoot();

// Lets that user reach and read a test's scratch folder (mkdtemp makes it the owner's only).
void OpenToEveryone(const std::string& folder);

}  // namespace quilmark::testing
