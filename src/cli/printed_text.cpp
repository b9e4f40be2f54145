/*
 * Prints messages in a form fit for display. Line breaks are converted first, before the escaping
 * can treat a carriage return as a control byte.
 */
#include "cli/printed_text.h"

#include <ostream>

#include "cli/verb.h"
#include "shared/line_breaks.h"
#include "shared/shown_text.h"

namespace quilmark::cli {

void PrintLine(std::ostream& out, const std::string& message) {
    out << ShownMessage(LineBreaksForDisplay(message)) << '\n';
}

void PrintNote(std::ostream& err, const std::string& message) {
    err << kMessagePrefix;
    PrintLine(err, message);
}

}  // namespace quilmark::cli
