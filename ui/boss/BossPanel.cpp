/*
 * Logs the text of a card's name label, or nothing without one.
 */
#include "ui/boss/BossPanel.h"

#include "engine/platform/Log.h"
#include "engine/ui/Text.h"

void BossPanel::ThrowMessage() {
    if (engine::Text* text = name.get()) engine::Debug::Log(text->text());
}
