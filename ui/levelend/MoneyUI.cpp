/*
 * Rolls the money text from the old amount to the new one with a tween linked to the component,
 * finding the text again at each step.
 */
#include "ui/levelend/MoneyUI.h"

#include "engine/time/Tweens.h"
#include "engine/ui/Text.h"
#include "ui/levelend/NumberText.h"

namespace Vellmark {

void MoneyUI::UpdateMoney(int moneyOld, int moneyNew) {
    engine::Ref<engine::Text> text = moneyText;
    engine::Tweens::To([moneyOld] { return moneyOld; },
                       [text](int v) {
                           if (engine::Text* t = text.get()) SetNumberText(*t, v);
                       },
                       moneyNew, kRollSeconds)
        .SetLink(*this);
}

}  // namespace Vellmark
