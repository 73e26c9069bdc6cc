/*
 * Plays the end-of-level roll-up as one named coroutine that paces the rows, while the tweens it
 * starts run beside it and rewrite the texts. TriggerLevelEndUI clears the texts, stops the
 * coroutine under that name and starts a new one with the caller's figures and callback. The
 * running total lives in the coroutine and not in a text, so each leg of the total starts from an
 * exact sum, whatever the tween before it last wrote.
 */
#include "ui/levelend/LevelEndUI.h"

#include <string_view>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/AudioSource.h"
#include "engine/time/RoutineWaits.h"
#include "engine/time/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIParticleEmitter.h"
#include "ui/levelend/LevelMoney.h"
#include "ui/levelend/NumberText.h"

namespace {

// Starting and stopping must use the same name, or an earlier roll-up would go on beside the new
// one.
constexpr std::string_view kRollName = "RollLevelEndUI";
constexpr float kRowSeconds = 1.0f;

// The total is a 32-bit sum like the reward it shows.
int Add(int a, int b) { return Vellmark::LevelMoney::WrappingAdd(a, b); }

// A text that is not set is skipped, so the other rows still reset.
void Show(engine::Text* text, std::string_view value) {
    if (text != nullptr) text->SetText(value);
}

}  // namespace

// Both panels start hidden because the roll-up shows them only for a positive bonus.
void LevelEndUI::OnEnable() {
    if (engine::GameObject* panel = bonusPanel.get()) panel->SetActive(false);
    if (engine::GameObject* panel = bonusPanel2.get()) panel->SetActive(false);
}

void LevelEndUI::TriggerLevelEndUI(int accuracy, int accuracyMoney, int headshot, int headshotTotal,
                                   int headshotMoney, int health, int healthMoney, int bonus, Callback callback) {
    // Done before the screen is activated, so it does not appear with the figures of the last
    // level.
    ResetUI();
    StopCoroutine(kRollName);
    gameObject().SetActive(true);
    StartCoroutine(kRollName, RollLevelEndUI(accuracy, accuracyMoney, headshot, headshotTotal, headshotMoney, health,
                                             healthMoney, bonus, std::move(callback)));
}

void LevelEndUI::ResetUI() {
    Show(accuracyText.get(), "0%");
    Show(accuracyMoneyText.get(), "0");
    Show(headshotText.get(), "0/0");
    Show(headshotMoneyText.get(), "0");
    Show(healthText.get(), "0%");
    Show(healthMoneyText.get(), "0");
    Show(totalMoneyText.get(), "0");
}

engine::Routine LevelEndUI::RollLevelEndUI(int accuracy, int accuracyMoney, int headshot, int headshotTotal,
                                           int headshotMoney, int health, int healthMoney, int bonus,
                                           Callback callback) {
    // Kept in the coroutine's frame, so the reference held by countOn stays valid across the
    // waits. With 50, 30 and 20 for accuracy, headshots and health, the legs run 0 to 50, 50 to 80
    // and 80 to 100.
    int total = 0;
    // Each row's money counts onto the total shown.
    auto countOn = [this, &total](int money) {
        const int next = Add(total, money);
        TweekTotalMoney(total, next);
        total = next;
    };
    co_await engine::WaitForSeconds(kRowSeconds);

    TweekText(accuracyText.get(), accuracy);
    TweekTextOnly(accuracyMoneyText.get(), accuracyMoney);
    countOn(accuracyMoney);
    co_await engine::WaitForSeconds(kRowSeconds);

    TweekTextHeadshot(headshotText.get(), headshot, headshotTotal);
    TweekTextOnly(headshotMoneyText.get(), headshotMoney);
    countOn(headshotMoney);
    co_await engine::WaitForSeconds(kRowSeconds);

    TweekText(healthText.get(), health);
    TweekTextOnly(healthMoneyText.get(), healthMoney);
    countOn(healthMoney);
    co_await engine::WaitForSeconds(kRowSeconds);

    // A bonus of zero or less skips the row together with its wait, and is not added to the total
    // shown.
    if (bonus > 0) {
        if (engine::GameObject* panel = bonusPanel.get()) panel->SetActive(true);
        if (engine::GameObject* panel = bonusPanel2.get()) panel->SetActive(true);
        TweekTextOnly(bonusText.get(), bonus);
        countOn(bonus);
        co_await engine::WaitForSeconds(kRowSeconds);
    }
    if (engine::UIParticleEmitter* coins = particleImage.get()) coins->Play();
    co_await engine::WaitForSeconds(kRowSeconds);

    PlayTick();
    co_await engine::WaitForSeconds(0.5f);
    // Calling an empty std::function throws, so a caller that passes no callback is allowed for
    // here.
    if (callback) callback();
}

// The tween outlives this call, so it holds a Ref and looks the text up again at each step.
void LevelEndUI::TweekText(engine::Text* text, int value) {
    engine::Ref<engine::Text> target(text);
    engine::Tweens::To([] { return 0; },
                       [target](int v) {
                           if (engine::Text* t = target.get()) Vellmark::SetNumberText(*t, v, "%");
                       },
                       value, kRowSeconds)
        .SetLink(*this);
}

// The tick is played here and not in the other tweens, so a row that starts three of them sounds
// once.
void LevelEndUI::TweekTextOnly(engine::Text* text, int value) {
    PlayTick();
    engine::Ref<engine::Text> target(text);
    engine::Tweens::To([] { return 0; },
                       [target](int v) {
                           if (engine::Text* t = target.get()) Vellmark::SetNumberText(*t, v);
                       },
                       value, kRowSeconds)
        .SetLink(*this);
}

// Only the first number moves: 3 of 5 runs from 0/5 to 3/5.
void LevelEndUI::TweekTextHeadshot(engine::Text* text, int value, int value2) {
    engine::Ref<engine::Text> target(text);
    engine::Tweens::To([] { return 0; },
                       [target, value2](int v) {
                           if (engine::Text* t = target.get()) Vellmark::SetFractionText(*t, v, value2);
                       },
                       value, kRowSeconds)
        .SetLink(*this);
}

// Its length equals the wait between rows; a longer tween would still be writing the total when
// the next leg starts.
void LevelEndUI::TweekTotalMoney(int value, int value2) {
    engine::Ref<engine::Text> target(totalMoneyText.get());
    engine::Tweens::To([value] { return value; },
                       [target](int v) {
                           if (engine::Text* t = target.get()) Vellmark::SetNumberText(*t, v);
                       },
                       value2, kRowSeconds)
        .SetLink(*this);
}

void LevelEndUI::PlayTick() {
    if (engine::AudioSource* tick = audioSource.get()) tick->Play();
}
