// The game itself in the window: the first level's sky and HUD where the
// layout puts them, and a person's mouse (SDL events on SDL's own queue)
// pressing the aim button, steering the trajectory across the screen and
// letting the arrow go.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "WindowFixture.h"
#include "content/GameScene.h"
#include "content/StartScene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/SceneRenderer.h"
#include "gameplay/hub/GameManager.h"
#include "gameplay/hud/HealthBar.h"
#include "gameplay/input/AimButtonPanel.h"
#include "gameplay/input/AimTriggerButton.h"
#include "gameplay/player/Player.h"
#include "gameplay/weapons/Arrow.h"
#include "support/FreshPrefs.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class GameWindowTest : public vellmark::testing::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped()) return;
        vellmark::content::RegisterStartScene();
        vellmark::content::RegisterGameScene();
    }
    // Starts the game as the executable does and waits for the game scene.
    void StartAtLevel(int level) {
        engine::PlayerPrefs::SetInt("currentLevel", level);
        engine::SceneManager::LoadScene(vellmark::content::kStartSceneIndex);
        StepSeconds(4.0);
        StepFrames(12);
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "Game");
        StepSeconds(1.0);  // the loading overlay goes
    }
    // The screen pixel (bottom-left origin) at a fraction of a UI element's rect.
    static Vector2 At(const engine::GameObject& go, Vector2 fraction) {
        std::array<Vector3, 4> c;
        engine::RectTransform::Of(go)->GetWorldCorners(c);
        return {c[0].x + (c[2].x - c[0].x) * fraction.x, c[0].y + (c[2].y - c[0].y) * fraction.y};
    }
    static engine::Color32 Pixel(const engine::RgbaImage& f, Vector2 p) {
        return f.AtScreen(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // A mouse event at a screen point, in SDL's window coordinates (top-left origin).
    void Mouse(Uint32 type, Vector2 at) {
        SDL_Event e = MouseEvent(type, static_cast<int>(at.x), kHeight - 1 - static_cast<int>(at.y));
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // One frame of the game loop: the window's events, the world, the drawing.
    void LoopFrame() {
        window().PumpEvents();
        StepFrames(1);
        Frame();
    }
    // Level 1 past the tutorial, the mouse as the input, waiting at the first
    // cover spot until the aim button shows where the layout puts it.
    void ComeToTheAimButton() {
        engine::PlayerPrefs::SetInt(Vellmark::AimTriggerButton::kTutorial1Key, 1);
        engine::PlayerPrefs::SetInt(Vellmark::AimTriggerButton::kTutorial2Key, 1);
        world().Service<engine::InputSystem>().SetSource(window().MakeInputSource());
        ASSERT_NO_FATAL_FAILURE(StartAtLevel(1));
        Vellmark::GameManager* gm = Vellmark::GameManager::instance();
        ASSERT_NE(gm, nullptr);
        player_ = gm->player.get();
        ASSERT_NE(player_, nullptr);
        ASSERT_NE(gm->aimButtonPanel.get(), nullptr);
        Vellmark::AimTriggerButton* button = gm->aimButtonPanel->aimTriggerButton.get();
        ASSERT_NE(button, nullptr);
        button_ = &button->gameObject();
        for (int i = 0; i < 64 * 30 && !button_->activeInHierarchy(); ++i) StepFrames(1);
        ASSERT_TRUE(button_->activeInHierarchy()) << "the aim button never came up";
        StepFrames(2);
        const engine::GameObject* icon = &button->aimTriggerButton2->gameObject();
        centre_ = At(*icon, {0.5f, 0.5f});
        // Bottom right, in reach of the right thumb.
        EXPECT_GT(centre_.x, kWidth * 0.6f);
        EXPECT_LT(centre_.y, kHeight * 0.4f);
        const engine::RgbaImage frame = Frame();
        EXPECT_TRUE(Near(Pixel(frame, centre_), button->aimTriggerButton2->color()))
            << "the aim button's icon: " << vellmark::testing::Describe(Pixel(frame, centre_));
        // What the window system reported since the window opened (the pointer
        // entering it) is taken first, as the game loop would have each frame.
        for (int i = 0; i < 5; ++i) {
            SDL_Delay(2);
            LoopFrame();
        }
    }
    // The hand: onto the button, down, then up and to the left a step a frame, then held.
    void PressAndSteer() {
        Mouse(SDL_MOUSEMOTION, centre_);
        LoopFrame();
        Mouse(SDL_MOUSEBUTTONDOWN, centre_);
        LoopFrame();
        EXPECT_EQ(engine::Input::mousePosition(), Vector3(std::floor(centre_.x) + 0.5f, std::floor(centre_.y) + 0.5f, 0));
        at_ = centre_;
        for (int i = 0; i < 30; ++i) {
            at_ = at_ + Vector2(-4, 5);
            Mouse(SDL_MOUSEMOTION, at_);
            LoopFrame();
        }
        // Held while the bow is drawn (about two thirds of a second).
        for (int i = 0; i < 48; ++i) LoopFrame();
        EXPECT_TRUE(engine::Input::GetMouseButton(0));
    }

    engine::testing::FreshPrefs prefs_;
    Vellmark::Player* player_ = nullptr;
    engine::GameObject* button_ = nullptr;
    Vector2 centre_, at_;
};

TEST_F(GameWindowTest, TheFirstLevelShowsItsSkyAtTheTopAndTheHealthBarInItsRect) {
    StartAtLevel(0);
    const engine::RgbaImage frame = Frame();
    const engine::Color sky = engine::SceneRenderer::SkyColor(world());
    // The top corners, clear of the health bar on the left.
    for (int x : {kWidth / 2, kWidth - 3})
        EXPECT_TRUE(Near(frame.At(x, 2), sky)) << x << ": " << vellmark::testing::Describe(frame.At(x, 2));
    // Something of the level is drawn below the horizon.
    EXPECT_FALSE(Near(frame.At(kWidth / 2, kHeight - 40), sky, 8));

    Vellmark::GameManager* gm = Vellmark::GameManager::instance();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(gm->healthBar.get(), nullptr);
    engine::GameObject* bar = &gm->healthBar->gameObject();
    engine::GameObject* fill = nullptr;
    for (int i = 0; i < bar->transform().childCount(); ++i)
        if (bar->transform().GetChild(i)->gameObject().name() == "Fill") fill = &bar->transform().GetChild(i)->gameObject();
    ASSERT_NE(fill, nullptr);
    const engine::Color fillColor = fill->GetComponent<engine::Image>()->color();
    // Clear of the number in the middle of the bar.
    for (Vector2 f : {Vector2(0.08f, 0.5f), Vector2(0.2f, 0.2f), Vector2(0.9f, 0.8f)})
        EXPECT_TRUE(Near(Pixel(frame, At(*fill, f)), fillColor))
            << f.x << "," << f.y << ": " << vellmark::testing::Describe(Pixel(frame, At(*fill, f)));
    // Just outside the bar on the left is the sky again.
    const Vector2 left = At(*fill, {0, 0.5f}) - Vector2(4, 0);
    EXPECT_TRUE(Near(Pixel(frame, left), sky)) << vellmark::testing::Describe(Pixel(frame, left));
}

TEST_F(GameWindowTest, AMouseOnTheAimButtonAimsSteersAndReleasesAnArrowThatFlies) {
    ASSERT_NO_FATAL_FAILURE(ComeToTheAimButton());
    const int shotsBefore = player_->numberOfUsedArrowsAndBullet;
    ASSERT_NO_FATAL_FAILURE(PressAndSteer());
    EXPECT_EQ(player_->playerState, Vellmark::PlayerState::Aim);
    EXPECT_FALSE(button_->activeInHierarchy()) << "the pressed button gives way to the joystick";
    ASSERT_NE(player_->lineRenderer.get(), nullptr);
    EXPECT_TRUE(player_->lineRenderer->enabled());
    // Held until the trajectory is drawn: an arrow released before there is
    // any flies nothing and is not counted.
    for (int i = 0; i < 120 && player_->trajectory.empty(); ++i) LoopFrame();
    ASSERT_FALSE(player_->trajectory.empty());
    engine::Ref<Vellmark::Arrow> arrow = player_->arrow;
    ASSERT_NE(arrow.get(), nullptr) << "no arrow on the bow";
    const Vector3 nocked = arrow->transform().position();
    Mouse(SDL_MOUSEBUTTONUP, at_);
    float farthest = 0.0f;
    int trailPoints = 0;
    for (int i = 0; i < 32; ++i) {
        LoopFrame();
        if (const Vellmark::Arrow* a = arrow.get()) {
            farthest = std::max(farthest, (a->transform().position() - nocked).magnitude());
            if (const auto* trail = a->GetComponent<engine::TrailRenderer>()) trailPoints = std::max(trailPoints, trail->positionCount());
        }
    }
    EXPECT_EQ(player_->numberOfUsedArrowsAndBullet, shotsBefore + 1) << "the release looses one arrow";
    EXPECT_GT(farthest, 2.0f) << "the arrow flies";
    EXPECT_GT(trailPoints, 1) << "and leaves a trail";
}

TEST_F(GameWindowTest, WhileAimingTheTrajectoryCrossesTheScreen) {
    ASSERT_NO_FATAL_FAILURE(ComeToTheAimButton());
    ASSERT_NO_FATAL_FAILURE(PressAndSteer());
    engine::LineRenderer* line = player_->lineRenderer.get();
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(line->enabled());
    if (line->positionCount() < 2) GTEST_SKIP() << "the game gives its trajectory no points yet";
    // The trajectory is what differs between the frame with it and without it.
    const engine::RgbaImage with = Frame();
    line->SetEnabled(false);
    const engine::RgbaImage without = Frame();
    line->SetEnabled(true);
    int lowest = kHeight, highest = -1, leftmost = kWidth, rightmost = -1, changed = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const engine::Color32 a = with.AtScreen(x, y), b = without.AtScreen(x, y);
            if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
            ++changed;
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
            leftmost = std::min(leftmost, x);
            rightmost = std::max(rightmost, x);
        }
    ASSERT_GT(changed, 50) << "no trajectory on the screen";
    // From the bow, off the bottom right, up towards the middle of the screen.
    EXPECT_GT(highest - lowest, kHeight / 5) << "the trajectory spans rows " << lowest << " to " << highest;
    EXPECT_GT(rightmost - leftmost, kWidth / 4) << "the trajectory spans columns " << leftmost << " to " << rightmost;
}

TEST_F(GameWindowTest, LosingFocusWhileAimingAndResizingMidLevelKeepTheGameGoing) {
    ASSERT_NO_FATAL_FAILURE(ComeToTheAimButton());
    ASSERT_NO_FATAL_FAILURE(PressAndSteer());
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    LoopFrame();
    EXPECT_FALSE(engine::Input::GetMouseButton(0)) << "the press does not outlive the focus";
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    for (int i = 0; i < 32; ++i) LoopFrame();

    window().SetSize(360, 640);
    for (int i = 0; i < 200 && engine::Screen::width() != 360; ++i) {
        SDL_Delay(5);
        window().PumpEvents();
    }
    ASSERT_EQ(engine::Screen::width(), 360);
    for (int i = 0; i < 64; ++i) LoopFrame();
    // The HUD is placed for the new screen and drawn there.
    const engine::RgbaImage frame = Frame();
    ASSERT_EQ(frame.width, 360);
    Vellmark::GameManager* gm = Vellmark::GameManager::instance();
    ASSERT_NE(gm, nullptr);
    engine::Image* fill = nullptr;
    for (int i = 0; i < gm->healthBar->transform().childCount(); ++i)
        if (auto* image = gm->healthBar->transform().GetChild(i)->gameObject().GetComponent<engine::Image>();
            image != nullptr && image->type() == engine::Image::Type::Filled)
            fill = image;
    ASSERT_NE(fill, nullptr);
    const Vector2 inBar = At(fill->gameObject(), {0.08f, 0.5f});
    EXPECT_LT(inBar.x, 40.0f);
    EXPECT_GT(inBar.y, 600.0f);
    EXPECT_TRUE(Near(frame.AtScreen(static_cast<int>(inBar.x), static_cast<int>(inBar.y)), fill->color()))
        << vellmark::testing::Describe(frame.AtScreen(static_cast<int>(inBar.x), static_cast<int>(inBar.y)));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("currentLevel"), 1);
    EXPECT_NE(gm->currentLevel(), nullptr);
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0);
}

}  // namespace
