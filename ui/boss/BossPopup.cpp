/*
 * Runs a carousel of boss cards with one card centred at a time. Awake builds the cards and wires
 * the buttons; each enable then reads the unlock keys in PlayerPrefs to set card states and
 * progress bars. An arrow press goes through ChangeRectState, which may refuse it, to Move, which
 * slides the row and updates the play button and reward. BossPanels and bosses_ are read with the
 * same index, currentIndex names the centred card, and rectState blocks further presses until a
 * slide has ended.
 */
#include "ui/boss/BossPopup.h"

#include <algorithm>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"
#include "engine/render/AudioSource.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/boss/BossData.h"

namespace {
// Set by the copy that wakes first; later copies compare themselves with it in Awake.
engine::Ref<BossPopup> g_instance;

// Accepts null, so callers can pass a button that was never assigned.
void Show(engine::Button* button, bool shown) {
    if (button != nullptr) button->gameObject().SetActive(shown);
}
}  // namespace

BossPopup* BossPopup::Instance() { return g_instance.get(); }

// Keeps a single popup. A second copy destroys its whole object and returns before OnAwake, so it
// adds no listeners, makes no cards and leaves awake_ unset.
void BossPopup::Awake() {
    BossPopup* live = Instance();
    if (live != nullptr && live != this) {
        engine::Destroy(gameObject());
        return;
    }
    g_instance = this;
    OnAwake();
}

// The steps build on each other: GetSize() measures the first card, so the cards must exist, and
// the alignment needs both step and totalNumber.
void BossPopup::OnAwake() {
    if (engine::Button* b = closeButton.get()) b->onClick.AddListener(this, &BossPopup::CloseBossPopUp);
    if (engine::Button* b = screenCloseButton.get()) b->onClick.AddListener(this, &BossPopup::CloseBossPopUp);
    if (engine::Button* b = rightButton.get()) b->onClick.AddListener(this, &BossPopup::GoRight);
    if (engine::Button* b = leftButton.get()) b->onClick.AddListener(this, &BossPopup::GoLeft);
    CreateElements();
    step = GetSize();
    totalNumber = static_cast<int>(BossPanels.size());
    ArrangePanels();
    InitialLeftAlignment();
    audioSource = gameObject().GetComponent<engine::AudioSource>();
    if (engine::Button* b = playButtonUnlocked.get()) b->onClick.AddListener(this, &BossPopup::StartLevel);
    if (engine::Button* b = playButtonRV.get()) b->onClick.AddListener(this, &BossPopup::StartLevelWithRV);
    // Set last, so OnEnable works only on a popup whose cards are built.
    awake_ = true;
}

// Reads the keys again on each enable, so a boss unlocked while the popup was closed shows as
// unlocked when it opens.
void BossPopup::OnEnable() {
    if (!awake_) return;  // a copy that removed itself
    SetButtonStates();
    CalculateFillBar();
}

// Copies the usable bosses into bosses_ first, skipping null entries, so a gap in the list leaves
// no gap in the carousel.
void BossPopup::CreateElements() {
    bosses_.clear();
    const BossData* data = bossData.get();
    if (data != nullptr)
        for (std::size_t i = 0; i < data->_bossData.size(); ++i) {
            if (Boss* boss = data->_bossData[i].get()) {
                bosses_.emplace_back(boss);
            } else {
                engine::Debug::LogError("BossPopup: boss " + std::to_string(i) + " of the list is missing; left out");
            }
        }
    if (bosses_.empty()) {
        engine::Debug::LogError("BossPopup: there are no bosses to show; the popup stays empty");
        return;
    }
    for (const engine::Ref<Boss>& boss : bosses_) CreateBossElement(*boss);
    // A card that could not be made leaves the cards and the bosses out of step: keep them paired.
    if (BossPanels.size() != bosses_.size()) bosses_.resize(std::min(bosses_.size(), BossPanels.size()));
}

// A card that cannot be made is logged and adds nothing to BossPanels. Picture and labels are
// optional, and the card is switched on only once they are filled.
void BossPopup::CreateBossElement(Boss& boss) {
    engine::GameObject* holder = content.get();
    BossPanel* panel = engine::Instantiate<BossPanel>(bossElementPrefab, holder != nullptr ? &holder->transform() : nullptr);
    if (panel == nullptr) {
        engine::Debug::LogError("BossPopup: no card could be made for " + boss.name());
        return;
    }
    BossPanels.emplace_back(panel);
    if (engine::Image* image = panel->image.get()) image->SetSprite(boss._bossSprite.get());
    if (engine::Text* name = panel->name.get()) {
        name->SetText(boss.bossName);
        if (const BossData* data = bossData.get()) name->SetFont(data->font.get());
    }
    if (engine::Text* level = panel->levelNumberUnlocked.get()) level->SetText(std::to_string(boss.levelNumberUnlocked));
    panel->gameObject().SetActive(true);
}

// Returns half the distance between two neighbouring card centres, rounded down: spacing 50 and
// width 401 give 225.5, so 225. It also stores contentRect, which the alignment and Move() rely
// on. Without cards the width counts as 0.
int BossPopup::GetSize() {
    engine::GameObject* holder = content.get();
    contentRect = holder != nullptr ? dynamic_cast<engine::RectTransform*>(&holder->transform()) : nullptr;
    const auto* layout = holder != nullptr ? holder->GetComponent<engine::HorizontalLayoutGroup>() : nullptr;
    const float spacing = layout != nullptr ? layout->spacing : 0.0f;
    float width = 0.0f;
    if (BossPanel* first = Panel(0))
        if (auto* rect = dynamic_cast<engine::RectTransform*>(&first->transform())) width = rect->rect().width;
    return engine::Mathf::FloorToInt(spacing * 0.5f + width * 0.5f);
}

// Gives null for an index out of range, so an empty carousel needs no special case in the callers
// that test the result.
BossPanel* BossPopup::Panel(int i) const {
    if (i < 0 || i >= static_cast<int>(BossPanels.size())) return nullptr;
    return BossPanels[static_cast<std::size_t>(i)].get();
}

void BossPopup::ArrangePanels() {
    for (int i = 0; i < totalNumber; ++i) DeactivatePanel(i);
    if (totalNumber > 0) ActivatePanel(0);
}

// Shifts the row so that its first card is centred. With step 225 and 4 cards x starts at 675;
// three moves of 450 to the right end at -675, with the last card centred.
void BossPopup::InitialLeftAlignment() {
    engine::RectTransform* rect = contentRect.get();
    if (rect == nullptr) return;
    engine::Vector3 p = rect->localPosition();
    p.x = static_cast<float>(step * (totalNumber - 1));
    rect->SetLocalPosition(p);
}

// The look of a card off centre: animation stopped, eased to 0.8 of its size in half a second.
// ActivatePanel() is the counterpart.
void BossPopup::DeactivatePanel(int i) {
    BossPanel* panel = Panel(i);
    if (panel == nullptr) return;
    if (engine::Animation* a = panel->animation.get()) a->Stop();
    engine::DOScale(panel->transform(), 0.8f, 0.5f).SetEase(engine::Ease::OutElastic);
}

void BossPopup::ActivatePanel(int i) {
    BossPanel* panel = Panel(i);
    if (panel == nullptr) return;
    if (engine::Animation* a = panel->animation.get()) a->Play();
    engine::DOScale(panel->transform(), 1.0f, 0.5f).SetEase(engine::Ease::OutSine);
}

// Only the key's presence counts, not its value. The index is not checked here, so callers must
// keep it within bosses_.
bool BossPopup::Unlocked(int i) const {
    return engine::PlayerPrefs::HasKey(bosses_[static_cast<std::size_t>(i)]->UnlockKey());
}

// Bosses unlock in order: the leading run with keys is unlocked, the next card is rv and the rest
// are locked, even if a later one has a key. With keys for 0, 1 and 3 of five, cards 0 and 1 are
// unlocked, 2 is rv, 3 and 4 are locked.
void BossPopup::SetButtonStates() {
    const int count = std::min(static_cast<int>(BossPanels.size()), totalNumber);
    int i = 0;
    for (; i < count && Unlocked(i); ++i) {
        BossPanel* panel = Panel(i);
        panel->bossbuttonstate = BOSSBUTTONSTATES::unlocked;
        if (engine::Image* image = panel->image.get()) image->SetColor(engine::Color(1, 1, 1, 1));
    }
    if (i < count) {
        BossPanel* panel = Panel(i);
        panel->bossbuttonstate = BOSSBUTTONSTATES::rv;
        if (engine::Image* image = panel->image.get()) image->SetColor(engine::Color(1, 1, 1, 1));
        for (++i; i < count; ++i) {
            BossPanel* locked = Panel(i);
            locked->bossbuttonstate = BOSSBUTTONSTATES::locked;
            if (engine::Image* image = locked->image.get()) image->SetColor(engine::Color(0, 0, 0, 0.8f));
        }
    }
    // Comes last because the play button follows the state of the centred card, which may just
    // have changed.
    ArrangePlayButton();
}

// Fills the bars of the leading unlocked run and stops at the first boss without a key; bars from
// there on keep what they show.
void BossPopup::CalculateFillBar() {
    const int count = static_cast<int>(BossPanels.size());
    for (int i = 0; i < count; ++i) {
        engine::Debug::Log(std::to_string(i));
        if (!Unlocked(i)) {
            // The remaining cards are logged as false without a look at their keys, in line with
            // the rule that bosses unlock in order.
            for (int j = i; j < count; ++j) engine::Debug::Log(std::to_string(j) + "false");
            return;
        }
        engine::Debug::Log(std::to_string(i) + "true");
        BossPanel* panel = Panel(i);
        if (engine::Image* bar = panel->progressionBar.get()) bar->SetFillAmount(1.0f);
        if (engine::Text* percent = panel->progressionPercentage.get()) percent->SetText("100");
    }
}

// Hides all three buttons before showing one, so no button from the previously centred card stays
// visible.
void BossPopup::ArrangePlayButton() {
    Show(playButtonUnlocked.get(), false);
    Show(playButtonRV.get(), false);
    Show(playButtonLocked.get(), false);
    BossPanel* centred = Panel(currentIndex);
    if (centred == nullptr) return;  // no cards: no play button
    Show(activeButton(centred->bossbuttonstate), true);
}

engine::Button* BossPopup::activeButton(BOSSBUTTONSTATES state) {
    switch (state) {
        case BOSSBUTTONSTATES::locked: return playButtonLocked.get();
        case BOSSBUTTONSTATES::unlocked: return playButtonUnlocked.get();
        case BOSSBUTTONSTATES::rv: return playButtonRV.get();
    }
    // Reached only by a value outside the enum, such as a bad number in the content; Show()
    // ignores the null returned.
    engine::Debug::LogError("BossPopup: no play button for the card state " + std::to_string(static_cast<int>(state)));
    return nullptr;
}

// Decides whether an arrow press may move the row. During a slide the press is dropped in silence;
// at a corner the sound still plays but the row stays.
void BossPopup::ChangeRectState(ContentRectMoveDirection direction) {
    if (rectState == ContentRectState::isMoving) return;
    const bool right = direction == ContentRectMoveDirection::right;
    if (engine::AudioSource* source = audioSource.get()) source->PlayOneShot(right ? rightSound : leftSound);
    if (right && rectState == ContentRectState::inRightCorner) return;
    if (!right && rectState == ContentRectState::inLeftCorner) return;
    // Whatever the state says, there must be a card to move to: one boss refuses both ways.
    const int to = currentIndex + (right ? 1 : -1);
    if (to < 0 || to >= totalNumber) return;
    Move(direction);
}

// Changes currentIndex before the slide starts, so the play button and reward already match the
// incoming card while it moves. The caller must have checked that there is a card on that side.
void BossPopup::Move(ContentRectMoveDirection direction) {
    const int d = direction == ContentRectMoveDirection::right ? 1 : -1;
    rectState = ContentRectState::isMoving;
    DeactivatePanel(currentIndex);
    currentIndex += d;
    ActivatePanel(currentIndex);
    if (engine::RectTransform* rect = contentRect.get()) {
        const engine::Vector3 p = rect->localPosition();
        // The slide can outlast the popup, so its callback tests a Ref instead of using this.
        const engine::Ref<BossPopup> self(this);
        // One card is two steps wide, and the row moves against the direction pressed: with step
        // 225, going right takes x from 675 to 225.
        engine::DOLocalMove(*rect, engine::Vector3(p.x - static_cast<float>(2 * d * step), p.y, p.z), 0.5f)
            .SetEase(engine::Ease::OutQuint)
            .OnComplete([self] {
                if (BossPopup* popup = self.get()) popup->OnMoveComplete();
            });
    } else {
        // With nothing to slide the move ends at once; otherwise rectState would stay isMoving and
        // refuse all later presses.
        OnMoveComplete();
    }
    ArrangePlayButton();
    const int reward = bosses_[static_cast<std::size_t>(currentIndex)]->reward;
    if (engine::Text* text = rewardText.get()) text->SetText(std::to_string(reward));
    // Overwritten on each move, so the key holds the reward of the boss last moved to.
    engine::PlayerPrefs::SetInt(kRewardKey, reward);
}

// Sets the resting state that reopens the arrows. With four cards, index 3 is the right corner, 0
// the left, and 1 and 2 the middle.
void BossPopup::OnMoveComplete() {
    if (currentIndex == totalNumber - 1) rectState = ContentRectState::inRightCorner;
    else if (currentIndex == 0) rectState = ContentRectState::inLeftCorner;
    else rectState = ContentRectState::inTheMiddle;
}

// Changes the state only at an end of the row. With a single card both tests hold and the right
// corner wins.
void BossPopup::CheckCorners() {
    if (currentIndex == 0) rectState = ContentRectState::inLeftCorner;
    if (currentIndex == totalNumber - 1) rectState = ContentRectState::inRightCorner;
}

// Copies the theme from the data asset onto the popup's widgets and keeps its two arrow sounds.
// Without the asset the widgets stay as they are; the three play buttons share one sprite.
void BossPopup::FetchData() {
    const BossData* data = bossData.get();
    if (data == nullptr) return;
    // Skips a button that is unassigned or has no Image on its own object.
    auto sprite = [](const engine::Ref<engine::Button>& button, engine::Sprite* s) {
        if (engine::Button* b = button.get())
            if (auto* image = b->gameObject().GetComponent<engine::Image>()) image->SetSprite(s);
    };
    for (const auto* play : {&playButtonUnlocked, &playButtonRV, &playButtonLocked}) sprite(*play, data->playButtonSprite.get());
    sprite(closeButton, data->closeButtonSprite.get());
    sprite(leftButton, data->buttonLeftSprite.get());
    sprite(rightButton, data->buttonRightSprite.get());
    leftSound = data->leftSound;
    rightSound = data->rightSound;
    for (const auto* text : {&headerText, &rewardText, &rewardAmount, &playButtonText, &bossNameText})
        if (engine::Text* t = text->get()) t->SetFont(data->font.get());
    if (engine::Image* i = moneyImage.get()) i->SetSprite(data->moneySprite.get());
    if (engine::Image* i = topBarImage.get()) i->SetSprite(data->topBarSprite.get());
    if (engine::Image* i = backgroundImage.get()) i->SetSprite(data->backgroundSprite.get());
    if (engine::Image* i = rewardBackgroundImage.get()) i->SetSprite(data->rewardBackgroundSprite.get());
}
