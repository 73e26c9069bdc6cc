#pragma once
// The screen after a won level. It is handed the rows already computed
// (accuracy, headshots, health and bonus with the money of each) and rolls
// them up one row a second, in game time from TriggerLevelEndUI:
//   0    texts reset, screen shown
//   1    accuracy row and its money; the total counts 0 -> accuracy money
//   2    headshot row ("h/n"); the total counts on by the headshot money
//   3    health row; the total counts on by the health money
//   4    with a bonus: the bonus panels, the bonus money, the total counts on
//   4|5  the coin burst toward the money counter
//   5|6  the tick once more
//   5.5|6.5  the callback
// Each value counts up from 0 over 1 second (the tweening library's default
// easing); the tick plays at the start of each money row. It computes nothing.
#include <functional>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace engine {
class AudioSource;
class GameObject;
class Text;
class UIParticleEmitter;
}  // namespace engine

class LevelEndUI : public engine::MonoBehaviour {
public:
    using Callback = std::function<void()>;

    engine::Ref<engine::Text> accuracyText;
    engine::Ref<engine::Text> accuracyMoneyText;
    engine::Ref<engine::Text> headshotText;
    engine::Ref<engine::Text> headshotMoneyText;
    engine::Ref<engine::Text> healthText;
    engine::Ref<engine::Text> healthMoneyText;
    engine::Ref<engine::GameObject> bonusPanel;
    engine::Ref<engine::GameObject> bonusPanel2;
    engine::Ref<engine::Text> bonusText;
    engine::Ref<engine::Text> totalMoneyText;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::UIParticleEmitter> particleImage;

    // Resets the texts, shows the screen and starts the roll-up. A roll-up
    // still running from an earlier call is replaced, so one level end never
    // calls back twice.
    void TriggerLevelEndUI(int accuracy, int accuracyMoney, int headshot, int headshotTotal, int headshotMoney,
                           int health, int healthMoney, int bonus, Callback callback);
    void ResetUI();
    engine::Routine RollLevelEndUI(int accuracy, int accuracyMoney, int headshot, int headshotTotal,
                                   int headshotMoney, int health, int healthMoney, int bonus, Callback callback);

    // The row tweens; each counts a counter of its own and rewrites its text.
    void TweekText(engine::Text* text, int value);
    void TweekTextOnly(engine::Text* text, int value);
    void TweekTextHeadshot(engine::Text* text, int value, int value2);
    void TweekTotalMoney(int value, int value2);

protected:
    void OnEnable() override;

private:
    void PlayTick();
};
