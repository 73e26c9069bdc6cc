#pragma once
// JSON documents as text: bounded parsing and compact or indented writing. Objects keep
// their member order (nlohmann::ordered_json). Nothing here throws.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/platform/Result.h"

namespace engine {

using Json = nlohmann::ordered_json;

struct JsonLimits {
    std::size_t maxBytes = 4u * 1024u * 1024u;
    // Arrays and objects nested deeper than this are refused before any value is built.
    int maxDepth = 64;
};

enum class JsonStyle {
    Compact,   // no whitespace at all
    Indented,  // one member or element per line, two spaces per level
};

class JsonText {
public:
    // Accepts one JSON value of valid UTF-8 within the limits. A member named twice keeps
    // the last value, at the place where the name first appeared. An error says where and
    // what kind of error it is ("syntax error at line 3, column 7 while parsing an object
    // key: invalid literal"), never what the text held there: a damaged file's content does
    // not reach the log.
    static Result<Json> Parse(std::string_view text, const JsonLimits& limits = {});
    // The limits Parse checks before it reads a value: size and nesting. A writer that must
    // not write what its own reader would refuse checks its text here.
    static Result<> WithinLimits(std::string_view text, const JsonLimits& limits);
    // Strings are escaped; bytes that are not valid UTF-8 are written as U+FFFD.
    static std::string Write(const Json& value, JsonStyle style = JsonStyle::Compact);
};

}  // namespace engine
