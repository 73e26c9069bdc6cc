#pragma once
// The boss selection popup: the bosses of a BossData as a horizontal carousel of cards, one
// centred and enlarged, moved by the left and right buttons or a swipe (Swipe), with the play
// button (unlocked, locked, or watch-a-video) of the centred boss's state below. Bosses count
// as unlocked in order while their keys exist; the first without one is the video boss and
// the rest are locked. Every move stores the centred boss's reward under "BossButtonReward".
//
// Input during a move is dropped; moves past either end are refused (a single boss refuses
// both); an empty boss list is a logged error and leaves an inert popup. One popup per scene:
// a second copy removes itself.
#include <string_view>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "ui/boss/BossPanel.h"

namespace engine {
class AudioClip;
class AudioSource;
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine
class Boss;
class BossData;

class BossPopup : public engine::MonoBehaviour {
public:
    static constexpr std::string_view kRewardKey = "BossButtonReward";

    enum class ContentRectState { isMoving = 0, inTheMiddle = 1, inLeftCorner = 2, inRightCorner = 3 };
    enum class ContentRectMoveDirection { left = 0, right = 1 };

    engine::Ref<BossData> bossData;
    engine::Template bossElementPrefab;  // a BossPanel
    engine::Ref<engine::GameObject> content;  // holds the cards; carries a horizontal layout group
    engine::Ref<engine::Button> playButtonUnlocked;
    engine::Ref<engine::Button> playButtonRV;
    engine::Ref<engine::Button> playButtonLocked;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> screenCloseButton;
    engine::Ref<engine::Button> leftButton;
    engine::Ref<engine::Button> rightButton;
    engine::Ref<engine::Image> moneyImage;
    engine::Ref<engine::Image> topBarImage;
    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<engine::Image> rewardBackgroundImage;
    std::shared_ptr<engine::AudioClip> leftSound;
    std::shared_ptr<engine::AudioClip> rightSound;
    engine::Ref<engine::Text> headerText;
    engine::Ref<engine::Text> rewardAmount;
    engine::Ref<engine::Text> rewardText;
    engine::Ref<engine::Text> playButtonText;
    engine::Ref<engine::Text> bossNameText;

    std::vector<engine::Ref<BossPanel>> BossPanels;
    engine::Ref<engine::AudioSource> audioSource;
    int step = 0;
    int totalNumber = 0;
    engine::Ref<engine::RectTransform> contentRect;
    ContentRectState rectState = ContentRectState::inLeftCorner;
    int currentIndex = 0;
    bool ad = false;

    static BossPopup* Instance();

    void Awake() override;
    void OnEnable() override;

    void ChangeRectState(ContentRectMoveDirection direction);
    void GoLeft() { ChangeRectState(ContentRectMoveDirection::left); }
    void GoRight() { ChangeRectState(ContentRectMoveDirection::right); }
    // The button for a card state; null, with an error naming the value, for any other.
    engine::Button* activeButton(BOSSBUTTONSTATES state);
    void CheckCorners();
    void FetchData();

    void CloseBossPopUp() {}
    void StartLevel() {}
    void StartLevelWithRV() {}
    void GetReward() { ad = true; }
    void FailAd() {}

    // The bosses the cards show, in order (the list's missing entries left out).
    const std::vector<engine::Ref<Boss>>& bosses() const { return bosses_; }

private:
    void OnAwake();
    void CreateElements();
    void CreateBossElement(Boss& boss);
    int GetSize();
    void ArrangePanels();
    void InitialLeftAlignment();
    void DeactivatePanel(int i);
    void ActivatePanel(int i);
    void SetButtonStates();
    void CalculateFillBar();
    void ArrangePlayButton();
    void Move(ContentRectMoveDirection direction);
    void OnMoveComplete();
    bool Unlocked(int i) const;
    BossPanel* Panel(int i) const;

    std::vector<engine::Ref<Boss>> bosses_;
    bool awake_ = false;
};
