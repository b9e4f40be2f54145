#pragma once

#include <cstdint>
#include <string>

namespace quilmark {

class InputFile;

// A file packed into an archive must keep the length it had when the directory was planned, or
// the entries behind it would start at the wrong places. Checks, after `copied` bytes of it went
// into the archive, that all `listed` bytes did and that the file has that length still. Throws
// QuilmarkError naming the file, and saying that archivePath was left as it was, when not.
void RequireListedSize(const InputFile& file, std::int64_t listed, std::int64_t copied, const std::string& archivePath);

}  // namespace quilmark
