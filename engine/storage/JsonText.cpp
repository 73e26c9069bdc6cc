#include "engine/storage/JsonText.h"

namespace engine {
namespace {

// Nesting depth of the text, counted outside strings; stops counting once over the limit.
int NestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// The library prefixes its messages with an internal id; callers want the plain text.
std::string PlainMessage(const char* what) {
    std::string_view text(what);
    if (!text.empty() && text.front() == '[') {
        std::size_t close = text.find("] ");
        if (close != std::string_view::npos) text.remove_prefix(close + 2);
    }
    return std::string(text);
}

}  // namespace

JsonParseResult JsonText::Parse(std::string_view text, const JsonLimits& limits) {
    JsonParseResult result;
    if (text.size() > limits.maxBytes) {
        result.error = "JSON text of " + std::to_string(text.size()) + " bytes is over the limit of " +
                       std::to_string(limits.maxBytes) + " bytes";
        return result;
    }
    if (NestingDepth(text, limits.maxDepth) > limits.maxDepth) {
        result.error = "JSON nesting is deeper than the limit of " + std::to_string(limits.maxDepth);
        return result;
    }
    try {
        result.value = Json::parse(text.begin(), text.end());
        result.ok = true;
    } catch (const std::exception& e) {
        result.value = Json();
        result.error = PlainMessage(e.what());
    }
    return result;
}

std::string JsonText::Write(const Json& value, JsonStyle style) {
    try {
        int indent = style == JsonStyle::Indented ? 2 : -1;
        return value.dump(indent, ' ', false, Json::error_handler_t::replace);
    } catch (const std::exception&) {
        // Only an allocation failure can get here.
        return "null";
    }
}

}  // namespace engine
