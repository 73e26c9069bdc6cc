#pragma once
// Text from outside the program (a stored file, a content file, a server's answer, a URL)
// made fit for one log line. A file must not be able to forge log lines or drive the
// terminal that shows the log: control characters, bytes that are not UTF-8, the C1
// controls and the marks that reorder or split lines are written as visible escapes
// (\n, \x1b, \u{202e}), a backslash and a double quote are escaped too, and the text is cut
// at a character boundary to at most `maxBytes` bytes of escaped text, "..." marking the cut.
//
// Every message that carries outside text passes it through here first:
//   Debug::LogError(file + ": " + QuoteForLog(value) + " is not a layer");
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kLogOutsideTextBytes = 120;

std::string EscapeForLog(std::string_view text, std::size_t maxBytes = kLogOutsideTextBytes);
// The escaped text in double quotes.
std::string QuoteForLog(std::string_view text, std::size_t maxBytes = kLogOutsideTextBytes);

// A URL as messages may show it: its scheme and host only ("https://example.com"), escaped.
// User names, passwords, ports, paths, queries and fragments can hold secrets and stay out.
// Text without "scheme://" shows as its scheme alone ("mailto:") or as "(no scheme)".
std::string UrlForLog(std::string_view url);

}  // namespace engine
