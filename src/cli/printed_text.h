#pragma once

#include <iosfwd>
#include <string>

namespace quilmark::cli {

// Every message the command line prints goes through one of these, once: its line breaks become
// plain line feeds, and any control byte or invalid UTF-8 it still holds is shown as \xNN. Names
// and paths inside the core's messages are escaped already, where each is put in (ShownName); that
// escaping leaves such text as it is, so the two never double up.
void PrintLine(std::ostream& out, const std::string& message);

// The same on stderr's form: "quilmark-cli: " before the message.
void PrintNote(std::ostream& err, const std::string& message);

}  // namespace quilmark::cli
