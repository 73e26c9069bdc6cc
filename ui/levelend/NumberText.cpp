#include "ui/levelend/NumberText.h"

#include <charconv>
#include <cstring>

#include "engine/ui/Text.h"

namespace Vellmark {
namespace {

// Room for two 64-bit numbers and the short texts between them.
constexpr std::size_t kCapacity = 64;

char* Put(char* at, char* end, long long value) { return std::to_chars(at, end, value).ptr; }

char* Put(char* at, char* end, std::string_view text) {
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(end - at));
    if (n > 0) std::memcpy(at, text.data(), n);  // an empty view may hold no pointer at all
    return at + n;
}

}  // namespace

void SetNumberText(engine::Text& text, long long value, std::string_view suffix) {
    char buffer[kCapacity];
    char* end = Put(buffer, buffer + kCapacity, value);
    end = Put(end, buffer + kCapacity, suffix);
    text.SetText(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

void SetFractionText(engine::Text& text, int value, int total) {
    char buffer[kCapacity];
    char* end = Put(buffer, buffer + kCapacity, value);
    end = Put(end, buffer + kCapacity, std::string_view("/"));
    end = Put(end, buffer + kCapacity, total);
    text.SetText(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

}  // namespace Vellmark
