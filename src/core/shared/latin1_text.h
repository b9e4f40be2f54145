#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quilmark {

// The system's 8-bit texts (entry names, list files, reports) are Latin-1: byte n is U+00nn.
// Core code keeps such texts as their bytes; paths and messages are UTF-8.

std::string Latin1ToUtf8(std::string_view latin1);

// Nothing when the text is not valid UTF-8 or holds a character beyond U+00FF.
std::optional<std::string> Utf8ToLatin1(std::string_view utf8);

// A folder's file name as an archive stores it: a UTF-8 name in Latin-1, and a name that is not
// valid UTF-8 byte for byte, as the Latin-1 it then most likely is. Nothing for a UTF-8 name with a
// character beyond U+00FF.
std::optional<std::string> FileNameAsLatin1(std::string_view fileName);

// Latin-1 upper case: a-z and the accented letters U+00E0..U+00FE except U+00F7.
char Latin1Upper(char c);
std::string Latin1UpperText(std::string_view latin1);

// Leading and trailing blanks (U+0020 only) removed.
std::string TrimBlanks(std::string_view text);

// Trimmed and upper-cased: how entry names are compared.
std::string ComparableName(std::string_view latin1);

}  // namespace quilmark
