#pragma once
// A text entry field. Headless it holds the text; typing comes from code or
// tests through SetText. The text component (if set) shows it.
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class InputField : public Selectable {
public:
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to the character limit (in UTF-8 code points); raises onValueChanged on change.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);
    // 0: no limit.
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    Text* textComponent() const { return textComponent_.get(); }
    void SetTextComponent(Text* text);
    // Ends editing: raises onEndEdit with the text.
    void DeactivateInputField();

private:
    void Set(std::string_view text, bool notify);

    std::string text_;
    Ref<Text> textComponent_;
    int characterLimit_ = 0;
};

}  // namespace engine
