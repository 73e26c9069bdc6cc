// The consent screen in the window: its pages' text is drawn from the font
// where the layout puts it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "WindowFixture.h"
#include "consent/manager/CMP.h"
#include "consent/record/TCData.h"
#include "consent/screens/GDPRView.h"
#include "consent/store/SavingSystem.h"
#include "consent/toggles/TextExpander.h"
#include "consent/toggles/ToogleController.h"
#include "content/ConsentViews.h"
#include "engine/core/Template.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "support/FreshPrefs.h"

namespace {

// Checks the consent screen by what reaches the rendered frame and by a click sent through SDL's
// queue. Each test makes a GDPRView from its template and steps frames before it measures
// anything. The drawing tests render once with an element enabled and once with it disabled, take
// the differing pixels as that element's ink and count them on either side of a boundary found
// from world corners. The click test reads the stored record back, so SetUp moves the persistent
// data path to the fixture's own folder before a view exists, and TearDown puts the old path back.
class ConsentWindowTest : public vellmark::testing::WindowFixture {
protected:
    // The old path is read before it is replaced. A skipped run returns first and leaves
    // previousData_ empty, which TearDown relies on.
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped()) return;
        previousData_ = engine::Application::persistentDataPath();
        engine::Application::SetPersistentDataPath(prefs_.folder().string());
        Pellaro::CMP::CMP::ResetStatics();
        vellmark::content::RegisterConsentViews();
    }
    // With previousData_ still empty after a skip, the statics and the path are left as they are.
    // The base class tears down last in either case.
    void TearDown() override {
        if (!previousData_.empty()) {
            Pellaro::CMP::CMP::ResetStatics();
            engine::Application::SetPersistentDataPath(previousData_);
        }
        WindowFixture::TearDown();
    }
    // Holds the folder that the data path points to during a test. As a member it outlives
    // TearDown, so the path has moved away before this object is destroyed.
    engine::testing::FreshPrefs prefs_;
    std::string previousData_;
};

TEST_F(ConsentWindowTest, TheWelcomePagesTextIsDrawnInsideItsRect) {
    auto* view = engine::Instantiate<Pellaro::CMP::GDPRView>(engine::Templates::Find(vellmark::content::kGdprViewTemplate));
    ASSERT_NE(view, nullptr);
    StepFrames(2);
    std::vector<engine::Text*> texts;
    view->pages.at(0)->gameObject().GetComponentsInChildren<engine::Text>(texts);
    engine::Text* page = nullptr;
    // Takes the text showing the most characters as the page's body; on a tie the first one found
    // stays.
    for (engine::Text* t : texts)
        if (page == nullptr || t->shownText().size() > page->shownText().size()) page = t;
    ASSERT_NE(page, nullptr);
    ASSERT_GT(page->shownText().size(), 40u) << "the welcome page has no body text";

    // The text is what differs between the frame with it and without it.
    const engine::RgbaImage with = Frame();
    // No frame is stepped between the two renders, so the world stands still and the text alone
    // accounts for the difference.
    page->SetEnabled(false);
    const engine::RgbaImage without = Frame();
    page->SetEnabled(true);
    std::array<engine::Vector3, 4> corners;
    page->rectTransform()->GetWorldCorners(corners);
    // Corner 0 is the bottom left and corner 2 the top right. One pixel of margin allows for
    // blended edges: a rect from x 20.4 to 519.6 gives x0 = 19 and x1 = 521.
    const int x0 = static_cast<int>(std::floor(corners[0].x)) - 1, y0 = static_cast<int>(std::floor(corners[0].y)) - 1;
    const int x1 = static_cast<int>(std::ceil(corners[2].x)) + 1, y1 = static_cast<int>(std::ceil(corners[2].y)) + 1;
    int inside = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const engine::Color32 a = with.AtScreen(x, y), b = without.AtScreen(x, y);
            // Alpha is left out of the comparison; a pixel counts as ink when red, green or blue
            // differs.
            if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
            (x >= x0 && x <= x1 && y >= y0 && y <= y1 ? inside : outside) += 1;
        }
    EXPECT_GT(inside, 500) << "the page text \"" << page->shownText().substr(0, 40) << "...\" left no ink";
    EXPECT_EQ(outside, 0) << "ink outside the text's rect";
}

TEST_F(ConsentWindowTest, AClickOnAcceptAllWithTheMouseStoresTheConsentAndClosesTheScreen) {
    world().Service<engine::InputSystem>().SetSource(window().MakeInputSource());
    world().Service<engine::EventSystem>();
    // Held in a Ref because accepting destroys the view: the check at the end needs get() to turn
    // null, where a raw pointer would dangle.
    engine::Ref<Pellaro::CMP::GDPRView> view(
        engine::Instantiate<Pellaro::CMP::GDPRView>(engine::Templates::Find(vellmark::content::kGdprViewTemplate)));
    ASSERT_NE(view.get(), nullptr);
    StepFrames(2);
    const engine::Button* accept = view->acceptWelcomePageButton.get();
    ASSERT_NE(accept, nullptr);
    std::array<engine::Vector3, 4> corners;
    engine::RectTransform::Of(accept->gameObject())->GetWorldCorners(corners);
    // The button drawn where its rect is, in SDL's window coordinates (top-left origin).
    const int x = static_cast<int>((corners[0].x + corners[2].x) * 0.5f);
    // World corners count y from the bottom and SDL from the top. With a height of 960, a centre
    // at y = 100 becomes 960 - 1 - 100 = 859.
    const int y = kHeight - 1 - static_cast<int>((corners[0].y + corners[2].y) * 0.5f);
    const engine::RgbaImage frame = Frame();
    ASSERT_NE(accept->image(), nullptr);
    EXPECT_TRUE(Near(frame.At(x - 60, y), accept->image()->color())) << vellmark::testing::Describe(frame.At(x - 60, y));
    // Gives the window system time to report what is still pending, such as the pointer entering,
    // so that it is taken before the click and not in the middle of it.
    for (int i = 0; i < 5; ++i) {
        SDL_Delay(2);
        window().PumpEvents();
        StepFrames(1);
    }
    // The pointer moves onto the button before the press, and each event gets its own pump and
    // frame, so the press and the release are seen in separate frames.
    for (Uint32 type : {Uint32(SDL_MOUSEMOTION), Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
        SDL_Event e = MouseEvent(type, x, y);
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        window().PumpEvents();
        StepFrames(1);
        Frame();
    }
    StepFrames(2);
    EXPECT_EQ(view.get(), nullptr) << "the screen is gone";
    // Read back through SavingSystem, since the view that took the click is gone by now.
    const Pellaro::CMP::TCData stored = Pellaro::CMP::SavingSystem<Pellaro::CMP::TCData>::LoadJsonData();
    EXPECT_TRUE(stored.IsAlreadyAsked);
    EXPECT_EQ(stored.eventStatus, "useractioncomplete");
}

// Screen pixels of a rect, grown by one pixel each way for the edges' blending.
struct PixelBox {
    int x0, y0, x1, y1;
};
// Callers that need the bare edge take the margin off again: a rect from y 100.3 to 140.6 gives y0
// = 99 and y1 = 142, so y0 + 1 = 100 and y1 - 1 = 141.
PixelBox PixelsOf(const engine::RectTransform& rt) {
    std::array<engine::Vector3, 4> c;
    rt.GetWorldCorners(c);
    return {static_cast<int>(std::floor(c[0].x)) - 1, static_cast<int>(std::floor(c[0].y)) - 1,
            static_cast<int>(std::ceil(c[2].x)) + 1, static_cast<int>(std::ceil(c[2].y)) + 1};
}

// The pixels that differ between two frames, counted above and below a screen row.
struct Ink {
    int above = 0, below = 0;
};
// Rows count upwards from the bottom, and row splitY itself belongs to the upper part: with splitY
// = 200, a change in row 200 is above and one in row 199 below. Both images must cover width by
// height.
Ink Differences(const engine::RgbaImage& a, const engine::RgbaImage& b, int splitY, int width, int height) {
    Ink ink;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const engine::Color32 p = a.AtScreen(x, y), q = b.AtScreen(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b) (y >= splitY ? ink.above : ink.below) += 1;
        }
    return ink;
}

TEST_F(ConsentWindowTest, AnUnfoldedRowsTextIsDrawnBetweenItsLineAndTheNextRow) {
    auto* view = engine::Instantiate<Pellaro::CMP::GDPRView>(engine::Templates::Find(vellmark::content::kGdprViewTemplate));
    ASSERT_NE(view, nullptr);
    view->SetStartPage(vellmark::content::ConsentPage::kPurposesPage);
    StepFrames(2);
    engine::Transform* content = view->pages.at(vellmark::content::ConsentPage::kPurposesPage)->Find("List/Content");
    ASSERT_NE(content, nullptr);
    auto* row = content->Find("LM_UseLimitedData")->gameObject().GetComponent<Pellaro::CMP::TextExpander>();
    // Has to be the row directly under the unfolded one, because its top edge serves as the lower
    // limit for the text.
    auto* next = content->Find("LM_CreateProfiles");
    ASSERT_TRUE(row != nullptr && next != nullptr);
    // Pressed directly, without the mouse. The expanded text is looked up only after the frames
    // that follow.
    row->expandButton->Press();
    StepFrames(2);
    engine::Text* text = row->currentExpandedText.get();
    ASSERT_NE(text, nullptr);

    const engine::RgbaImage with = Frame();
    text->SetEnabled(false);
    const engine::RgbaImage without = Frame();
    text->SetEnabled(true);
    // The text's ink: all of it below the row's own line and above the next row.
    const PixelBox line = PixelsOf(*engine::RectTransform::Of(row->descriptionText->gameObject()));
    const PixelBox below = PixelsOf(*engine::RectTransform::Of(next->gameObject()));
    // The same pair of frames is split twice. If the line's bottom is at 500.4 and the next row's
    // top at 420.2, the splits are 500 and 421, so the ink has to stay in rows 421 to 499.
    const Ink overLine = Differences(with, without, line.y0 + 1, kWidth, kHeight);
    const Ink intoNext = Differences(with, without, below.y1 - 1, kWidth, kHeight);
    EXPECT_GT(overLine.below, 300) << "the unfolded text left no ink";
    EXPECT_EQ(overLine.above, 0) << "ink of the unfolded text over the row's own line";
    EXPECT_EQ(intoNext.below, 0) << "ink of the unfolded text over the next row";
}

TEST_F(ConsentWindowTest, TheScrolledListDrawsNothingOutsideItsView) {
    auto* view = engine::Instantiate<Pellaro::CMP::GDPRView>(engine::Templates::Find(vellmark::content::kGdprViewTemplate));
    ASSERT_NE(view, nullptr);
    view->SetStartPage(vellmark::content::ConsentPage::kPartnersPage);
    StepFrames(2);
    engine::RectTransform& page = *view->pages.at(vellmark::content::ConsentPage::kPartnersPage);
    engine::Transform* content = page.Find("List/Content");
    ASSERT_NE(content, nullptr);
    for (const char* row : {"Adjust", "Unity"})
        content->Find(row)->gameObject().GetComponent<Pellaro::CMP::TextExpander>()->expandButton->Press();
    StepFrames(2);
    // Scrolled so that the view's bottom edge cuts a partner's switch.
    engine::GameObject& list = page.Find("List")->gameObject();
    // Adding 1 takes off the margin of PixelsOf and leaves the lowest pixel row of the list's
    // view.
    const int edge = PixelsOf(*engine::RectTransform::Of(list)).y0 + 1;
    std::vector<Pellaro::CMP::ToogleController*> switches;
    content->gameObject().GetComponentsInChildren<Pellaro::CMP::ToogleController>(switches);
    engine::Image* cut = nullptr;
    // Scrolls from 1 down to 0 in steps of 0.025, so step 10 is at 0.75, and stops at the first
    // position where a switch is cut.
    for (int step = 0; step <= 40 && cut == nullptr; ++step) {
        list.GetComponent<engine::ScrollRect>()->SetVerticalNormalizedPosition(1.0f - static_cast<float>(step) / 40.0f);
        // The switch must reach clearly past the edge both ways, so that each side has room for
        // ink. With the edge at 200, one from 190 to 215 has the box 189 to 216 and passes, as 195
        // < 200 and 210 > 200. If several pass, the last one is used.
        for (Pellaro::CMP::ToogleController* t : switches)
            if (const PixelBox b = PixelsOf(*engine::RectTransform::Of(t->gameObject())); b.y0 + 6 < edge && b.y1 - 6 > edge)
                cut = t->toogleBG.get();
    }
    ASSERT_NE(cut, nullptr) << "no switch crosses the view's edge";
    const engine::RgbaImage with = Frame();
    cut->SetEnabled(false);
    const engine::RgbaImage without = Frame();
    cut->SetEnabled(true);
    // Splitting at the view's bottom edge puts the visible part of the switch above; ink below
    // would mean that the list does not clip its content.
    const Ink ink = Differences(with, without, edge, kWidth, kHeight);
    EXPECT_GT(ink.above, 50) << "the part in view is drawn";
    EXPECT_EQ(ink.below, 0) << "the part out of view is drawn over the page";
}

}  // namespace
