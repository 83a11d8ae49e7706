#pragma once
// Text from outside (file names, names given on the command line) as the
// batch commands print it to a terminal or a report: no byte of it can act on
// the terminal.

#include <string>
#include <string_view>

namespace rk570::data {

// The text with its control characters shown as escapes, as ls shows them:
// "\a", "\b", "\t", "\n", "\v", "\f", "\r", other C0 controls, DEL and the
// bytes of C1 controls (U+0080 to U+009F) and of the bidirectional-text
// controls (U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069) as three
// octal digits each ("\033"), a backslash doubled; each byte that is not valid UTF-8 becomes "?".
// Printable text, other letters and signs included, stays as it is.
std::string EscapeControls(std::string_view text);

}  // namespace rk570::data
