// A UI frame: a HUD canvas of buttons, images and texts with links, a row
// laid out by a layout group, and a finger held down dragging across them, so
// every frame hit-tests the canvases and updates the live pointer record.
// Reports the heap allocations of the steady frames, which must be zero.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tests/support/CountingAllocator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLinkUtility.h"

namespace {

using namespace engine;

// Holds one finger down for the whole run. The press is sent once, on frame 1, and no release
// follows, so pointer 0 stays live for the benchmark to read.
class DragSource final : public InputSource {
public:
    void Poll(const InputPoll& poll, std::vector<InputEvent>& out) override {
        if (poll.frame == 1) out.push_back(InputEvent::TouchDown(0, {100, 100}));
        // The remainder keeps the finger inside the HUD: x runs from 50 to 949 and y, always 50
        // more, from 100 to 999. Frame 899 gives (949, 999) and frame 900 jumps back to (50, 100).
        const float x = 50.0f + static_cast<float>(poll.frame % 900);
        out.push_back(InputEvent::TouchMove(0, {x, 50.0f + x}));
    }
};

RectTransform& MakeRect(Transform& parent, Vector2 at, Vector2 size) {
    GameObject& go = GameObject::Create<RectTransform>("Element", &parent);
    // The cast holds because the object was created with a RectTransform as its transform.
    auto& rt = static_cast<RectTransform&>(go.transform());
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(at);
    return rt;
}

// Builds the canvas under the current world, so a World must exist before the call. The elements
// cycle through three kinds by index: 30 elements give ten buttons, ten filled bars and ten texts,
// and the row with its six images comes on top of that count.
void BuildHud(int elements) {
    GameObject& canvasGo = GameObject::Create<RectTransform>("HUD");
    canvasGo.AddComponent<CanvasScaler>();
    canvasGo.AddComponent<Canvas>();
    Transform& root = canvasGo.transform();
    for (int i = 0; i < elements; ++i) {
        // Multiplying by 97 and 173 before the remainder scatters the elements without random
        // numbers, so each run gets the same HUD. Element 10 lands at x = 60 + 970 % 960 = 70 and
        // y = 60 + 1730 % 1800 = 1790.
        const float x = static_cast<float>(60 + (i * 97) % 960);
        const float y = static_cast<float>(60 + (i * 173) % 1800);
        RectTransform& rt = MakeRect(root, {x, y}, {120, 80});
        switch (i % 3) {
            case 0:
                rt.gameObject().AddComponent<Image>();
                rt.gameObject().AddComponent<Button>().onClick.AddListener([] {});
                break;
            case 1: {
                Image& bar = rt.gameObject().AddComponent<Image>();
                bar.SetType(Image::Type::Filled);
                bar.SetFillAmount(0.5f);
                break;
            }
            default: {
                Text& t = rt.gameObject().AddComponent<Text>();
                t.SetFontSize(20);
                t.SetText("Tap <link=\"a\">here</link> or <link=\"b\">there</link>");
                break;
            }
        }
    }
    RectTransform& row = MakeRect(root, {540, 200}, {1000, 150});
    // Six images of 140 with five gaps of 20 take 940, which fits the row's width of 1000. Their
    // own positions are left at zero because the group places them.
    row.gameObject().AddComponent<HorizontalLayoutGroup>().spacing = 20;
    for (int i = 0; i < 6; ++i) MakeRect(row, {0, 0}, {140, 140}).gameObject().AddComponent<Image>();
}

void BM_UiFrameWithDrag(benchmark::State& state) {
    World world;
    // The source is installed before the first step, since it sends its press on frame 1 alone.
    world.Service<InputSystem>().UseSource<DragSource>();
    BuildHud(static_cast<int>(state.range(0)));
    // These frames take the press and the first-use allocations, so that the count below starts
    // from a steady state.
    world.StepFrames(10);
    const long long before = counting::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        world.Step();
        // Reads the record of finger 0, the id DragSource presses with.
        benchmark::DoNotOptimize(EventSystem::current()->GetPointerEventData(0)->position);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(counting::Allocations() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_UiFrameWithDrag)->Arg(30)->Arg(120);

void BM_FindIntersectingLink(benchmark::State& state) {
    World world;
    GameObject& canvasGo = GameObject::Create<RectTransform>("Consent");
    canvasGo.AddComponent<Canvas>();
    RectTransform& rt = MakeRect(canvasGo.transform(), {540, 960}, {900, 600});
    Text& t = rt.gameObject().AddComponent<Text>();
    t.SetFontSize(30);
    std::string body;
    // Twelve sentences with one link each give the search twelve links to test.
    for (int i = 0; i < 12; ++i) body += "We and our <link=\"ourPartners\">partners</link> store and read data. ";
    t.SetText(body);
    // The frames and the layout() call after them come before the counter is read, so building the
    // text layout is not charged to the searches.
    world.StepFrames(2);
    (void)t.layout();
    const long long before = counting::Allocations();
    float x = 100.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextLinkUtility::FindIntersectingLink(t, {x, 1200}, nullptr));
        // Moves the query point along one line of the screen in steps of 7. From 100 it reaches
        // 982, the first value above 980, and then starts again, so hits and misses can both
        // occur.
        x = x > 980.0f ? 100.0f : x + 7.0f;
    }
    // This is the total over all the searches, not a figure per search.
    state.counters["allocs"] = static_cast<double>(counting::Allocations() - before);
}
BENCHMARK(BM_FindIntersectingLink);

}  // namespace

BENCHMARK_MAIN();
