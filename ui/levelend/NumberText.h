#pragma once
// Writes a whole number, optionally around a fixed prefix or suffix, into a UI
// text without building a string on the heap: the level-end rows rewrite their
// texts at every tween update.
#include <string_view>

namespace engine {
class Text;
}

namespace Vellmark {

void SetNumberText(engine::Text& text, long long value, std::string_view suffix = {});
// "<value>/<total>", the headshot row.
void SetFractionText(engine::Text& text, int value, int total);

}  // namespace Vellmark
