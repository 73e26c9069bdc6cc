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

// The library's message with its internal id dropped and without the excerpt of the
// text it quotes after "last read": what comes before it (where, while parsing what, and
// the kind of error) is the library's own wording; the excerpt is the document's.
std::string ParseErrorText(const Json::parse_error& e) {
    std::string_view text(e.what());
    if (!text.empty() && text.front() == '[') {
        std::size_t close = text.find("] ");
        if (close != std::string_view::npos) text.remove_prefix(close + 2);
    }
    std::size_t excerpt = text.find("; last read:");
    if (excerpt != std::string_view::npos) text = text.substr(0, excerpt);
    std::string out(text);
    if (out.find(" at ") == std::string::npos && e.byte != 0) out += " (at byte " + std::to_string(e.byte) + ")";
    return out;
}

}  // namespace

Result<> JsonText::WithinLimits(std::string_view text, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes)
        return Result<>::Fail("JSON text of " + std::to_string(text.size()) + " bytes is over the limit of " +
                              std::to_string(limits.maxBytes) + " bytes");
    if (NestingDepth(text, limits.maxDepth) > limits.maxDepth)
        return Result<>::Fail("JSON nesting is deeper than the limit of " + std::to_string(limits.maxDepth));
    return Result<>::Ok();
}

Result<Json> JsonText::Parse(std::string_view text, const JsonLimits& limits) {
    if (Result<> within = WithinLimits(text, limits); !within) return Result<Json>::Fail(within.error());
    try {
        return Result<Json>::Ok(Json::parse(text.begin(), text.end()));
    } catch (const Json::parse_error& e) {
        return Result<Json>::Fail(ParseErrorText(e));
    } catch (const Json::out_of_range&) {
        // The library quotes the number here too.
        return Result<Json>::Fail("a number is too large to be held");
    } catch (const std::exception&) {
        return Result<Json>::Fail("the document cannot be held in memory");
    }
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
