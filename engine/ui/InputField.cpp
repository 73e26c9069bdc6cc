/*
 * Funnels text changes through Set, which cuts to the limit, drops equal values, updates the Text
 * component and then raises onValueChanged.
 */
#include "engine/ui/InputField.h"

namespace engine {

namespace {
// Byte length of the first `limit` code points.
std::size_t PrefixOfCodePoints(std::string_view s, int limit) {
    int count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
        // Cuts before the first code point past the limit, so no UTF-8 sequence is split: limit 1
        // on a two-byte character followed by "a" returns 2.
        if (count == limit) return i;
        ++count;
    }
    return s.size();
}
}  // namespace

void InputField::SetText(std::string_view text) { Set(text, true); }
void InputField::SetTextWithoutNotify(std::string_view text) { Set(text, false); }

void InputField::Set(std::string_view text, bool notify) {
    if (characterLimit_ > 0) text = text.substr(0, PrefixOfCodePoints(text, characterLimit_));
    if (text == text_) return;
    text_.assign(text);
    if (Text* t = textComponent_.get()) t->SetText(text_);
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    // Cuts the held text again; listeners hear of it only if it got shorter.
    Set(text_, true);
}

void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    if (text != nullptr) text->SetText(text_);
}

void InputField::DeactivateInputField() { onEndEdit.Invoke(text_); }

}  // namespace engine
