// The spinners, the random-pitch sound starter and the header attribute.
#include <gtest/gtest.h>

#include "../fixtures/GameFixture.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/AudioClip.h"
#include "engine/render/AudioJournal.h"
#include "engine/render/AudioSource.h"
#include "gameplay/common/AutoRotate.h"
#include "gameplay/common/HeaderAttribute.h"
#include "gameplay/common/PitchShift.h"

namespace {

// Runs the small components in a stepped world, or builds them directly, and checks what they
// leave behind. The two spinner types are measured against a third object turned once by the whole
// angle. The sound starter is judged over many objects, because one random draw proves little, and
// its plays are read from the audio journal. The header attribute needs no world, so a table of
// inputs feeds its constructor.
class SmallBehavioursTest : public vellmark_test::GameFixture {};

// The two spinner types share no base here, only the field names rotation and space, so a template
// sets up both.
template <class Spinner>
void SpinFor(engine::GameObject& go, engine::Space space) {
    auto& spin = go.AddComponent<Spinner>();
    spin.rotation = {0.0f, 90.0f, 0.0f};
    spin.space = space;
}

TEST_F(SmallBehavioursTest, BothSpinnersTurnAtTheirRateInTheirSpace) {
    for (engine::Space space : {engine::Space::Self, engine::Space::World}) {
        SCOPED_TRACE(space == engine::Space::Self ? "self" : "world");
        const engine::Quaternion tilt = engine::Quaternion::Euler(90.0f, 0.0f, 0.0f);
        auto& global = Create("Global");
        auto& studio = Create("Studio");
        auto& expected = Create("Expected");
        // The tilt lays the local Y axis away from the world's. Without it a turn about Y would
        // look the same in both spaces and a mix-up would pass.
        for (auto* go : {&global, &studio, &expected}) go->transform().SetRotation(tilt);
        SpinFor<AutoRotate>(global, space);
        SpinFor<CorvatGames::AutoRotate>(studio, space);
        StepSeconds(1.0);  // 64 frames: a quarter turn
        expected.transform().Rotate({0.0f, 90.0f, 0.0f}, space);
        for (auto* go : {&global, &studio}) {
            // Many small turns add up rounding error, so the angle between the rotations is
            // compared instead of their components.
            const float angle = engine::Quaternion::Angle(go->transform().rotation(), expected.transform().rotation());
            EXPECT_LT(angle, 0.05f) << go->name();
        }
        ResetWorld();
    }
}

TEST_F(SmallBehavioursTest, DefaultSpinnerStaysStill) {
    auto& go = Create("Still");
    go.AddComponent<AutoRotate>();
    StepFrames(10);
    EXPECT_EQ(go.transform().rotation(), engine::Quaternion::identity());
}

TEST_F(SmallBehavioursTest, PitchShiftPlaysOnceAtAPitchNearOne) {
    // Both start outside 0.9 to 1.1, so the first pitch replaces them.
    float lowest = 2.0f;
    float highest = 0.0f;
    for (int i = 0; i < 40; ++i) {
        auto& go = Create("Sound");
        auto& source = go.AddComponent<engine::AudioSource>();
        // The source must not start by itself, or its own play would be counted with the
        // component's.
        source.SetPlayOnAwake(false);
        source.SetClip(engine::AudioClip::Create("Thud", 0.5f));
        auto& shift = go.AddComponent<PitchShift>();
        StepFrames(3);
        EXPECT_EQ(shift.au.get(), &source);
        EXPECT_GE(source.pitch(), 0.9f);
        EXPECT_LE(source.pitch(), 1.1f);
        lowest = std::min(lowest, source.pitch());
        highest = std::max(highest, source.pitch());
        engine::Destroy(go);
    }
    // Each object lives three frames, so a play on every frame would give 120.
    EXPECT_EQ(world().Service<engine::AudioJournal>().CountPlays("Thud"), 40);
    EXPECT_LT(lowest, 0.95f);  // the pitch is drawn, not fixed
    EXPECT_GT(highest, 1.05f);
}

TEST_F(SmallBehavioursTest, PitchShiftWithoutAudioSourceLogsAnError) {
    Create("Mute").AddComponent<PitchShift>();
    StepFrames(1);
    EXPECT_EQ(errorCount(), 1);
}

// An increase below 1 is kept as 1, so 0.2 and -4 both become 1 while 2.5 stays. A string that
// does not parse is replaced by the name of the fallback colour.
struct HeaderCase {
    const char* colorString;
    float increase;
    const char* keptString;
    engine::Color color;
    float keptIncrease;
};

TEST_F(SmallBehavioursTest, HeaderAttributeParsesItsColourOrFallsBackToLightBlue) {
    const engine::Color lightBlue(173.0f / 255.0f, 216.0f / 255.0f, 230.0f / 255.0f, 1.0f);
    const HeaderCase cases[] = {
        {"#ff0000", 2.5f, "#ff0000", engine::Color(1, 0, 0, 1), 2.5f},
        {"#00ff0080", 0.2f, "#00ff0080", engine::Color(0, 1, 0, 128.0f / 255.0f), 1.0f},
        {"not a colour", 3.0f, "lightblue", lightBlue, 3.0f},
        {"", -4.0f, "lightblue", lightBlue, 1.0f},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.colorString);
        const HeaderAttribute header("Aim", c.increase, c.colorString);
        EXPECT_EQ(header.header, "Aim");
        EXPECT_EQ(header.colorString, c.keptString);
        EXPECT_NEAR(header.color.r, c.color.r, 1e-3);
        EXPECT_NEAR(header.color.g, c.color.g, 1e-3);
        EXPECT_NEAR(header.color.b, c.color.b, 1e-3);
        EXPECT_NEAR(header.color.a, c.color.a, 1e-3);
        EXPECT_EQ(header.textHeightIncrease, c.keptIncrease);
    }
    // This constructor takes no increase, which then is 1.
    EXPECT_EQ(HeaderAttribute("Aim", "#fff").textHeightIncrease, 1.0f);
}

}  // namespace
