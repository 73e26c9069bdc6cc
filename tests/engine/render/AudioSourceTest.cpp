// Audio sources: the journal of what played, at which pitch and volume, and
// how long a source reads as playing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/math/Random.h"
#include "engine/render/AudioJournal.h"
#include "engine/render/AudioSource.h"
#include "engine/render/RandomSound.h"
#include "support/WorldFixture.h"

namespace engine {
namespace {

using Kind = AudioJournalEntry::Kind;

// Frames here last 1/64 s, so each 0.5 s clip below spans 32 frames at pitch 1. The tests step to
// one frame before an end and then over it.
class AudioSourceTest : public testing::WorldFixture {
protected:
    AudioSource& MakeSource() { return Create("Speaker").AddComponent<AudioSource>(); }
    const std::vector<AudioJournalEntry>& journal() { return world().Service<AudioJournal>().entries(); }

    std::vector<std::shared_ptr<AudioClip>> clips{AudioClip::Create("hit1", 0.5f), AudioClip::Create("hit2", 0.5f),
                                                  AudioClip::Create("hit3", 0.5f)};
};

TEST_F(AudioSourceTest, RandomOneShotsAreJournaledWithTheirPitchAndVolume) {
    AudioSource& source = MakeSource();
    source.SetVolume(0.2f);
    // The fixed seed makes the draws repeatable: seeding with 7 again below replays the same
    // pitches and clips for comparison.
    Random::InitState(7);
    for (int i = 0; i < 6; ++i) {
        RandomSound::PlayOneShot(source, clips, 0.9f, 1.1f, 0.5f);
        StepFrames(1);
    }
    // The same draws, pitch first and then the clip, give the same sounds.
    Random::InitState(7);
    // An ASSERT, since the loop below replays one pair of draws per entry and a wrong count would
    // put the comparison out of step.
    ASSERT_EQ(journal().size(), 6u);
    for (std::size_t i = 0; i < journal().size(); ++i) {
        const AudioJournalEntry& e = journal()[i];
        const float pitch = Random::Range(0.9f, 1.1f);
        // The upper bound of the integer range is exclusive, so the result is 0, 1 or 2 and is a
        // valid index into clips.
        const int clip = Random::Range(0, 3);
        EXPECT_EQ(e.kind, Kind::OneShot);
        EXPECT_EQ(e.pitch, pitch);
        EXPECT_GE(e.pitch, 0.9f);
        EXPECT_LE(e.pitch, 1.1f);
        EXPECT_EQ(e.clip, clips[static_cast<std::size_t>(clip)]);
        // The source's volume times the one-shot's scale: 0.2 * 0.5 = 0.1.
        EXPECT_FLOAT_EQ(e.volume, 0.1f);
        EXPECT_EQ(e.source.get(), &source);
        // One frame is stepped after each sound, so sound i was journaled in frame i, counting
        // from 0.
        EXPECT_EQ(e.frame, static_cast<std::int64_t>(i));
    }
    EXPECT_EQ(world().Service<AudioJournal>().CountPlays("hit1") + world().Service<AudioJournal>().CountPlays("hit2") +
                  world().Service<AudioJournal>().CountPlays("hit3"),
              6);
}

TEST_F(AudioSourceTest, APitchRangeOfOneValueAlwaysGivesThatPitch) {
    AudioSource& source = MakeSource();
    RandomSound::PlayOneShot(source, clips, 1.0f, 1.0f);
    EXPECT_EQ(journal().back().pitch, 1.0f);
    // The drawn pitch is set on the source itself and stays there after the call.
    EXPECT_EQ(source.pitch(), 1.0f);
}

TEST_F(AudioSourceTest, AClipPlaysForItsLengthOverPitchInUnscaledTime) {
    AudioSource& source = MakeSource();
    source.SetClip(AudioClip::Create("tick", 1.0f));
    source.SetPitch(2.0f);
    world().clock().SetTimeScale(0.1);  // the slowed death camera does not slow the sound
    source.Play();
    // A 1 s clip at pitch 2 lasts 0.5 s, or 32 frames, so it still plays after 31. Were the 0.1
    // time scale applied, it would take 320 frames.
    StepFrames(31);
    EXPECT_TRUE(source.isPlaying());
    // The time is a position in the clip and not time elapsed: 31 frames at double speed reach
    // 0.96875 s.
    EXPECT_NEAR(source.time(), 31.0 / 64.0 * 2.0, 1e-5);
    StepFrames(1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, APitchChangeWhilePlayingKeepsThePositionReached) {
    AudioSource& source = MakeSource();
    source.SetClip(AudioClip::Create("tick", 1.0f));
    source.Play();
    StepSeconds(0.25);
    source.SetPitch(0.5f);  // 0.75 s of clip left at half speed: 1.5 s more
    // One frame short of the 1.5 s left, 95 frames; the 96th ends the clip.
    StepSeconds(1.5 - 1.0 / 64.0);
    EXPECT_TRUE(source.isPlaying());
    StepFrames(1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsCountAsPlayingAndStopEndsEverything) {
    AudioSource& source = MakeSource();
    source.SetClip(AudioClip::Create("loop", 0.1f));
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(clips[0]);
    // The 0.5 s one-shot is long over by now, so the looping 0.1 s clip alone keeps the source
    // playing.
    StepSeconds(5.0);
    EXPECT_TRUE(source.isPlaying());  // the loop
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(journal().back().kind, Kind::Stop);
    source.Stop();  // nothing playing: nothing journaled
    EXPECT_EQ(world().Service<AudioJournal>().Count(Kind::Stop), 1);

    source.SetLoop(false);
    source.PlayOneShot(clips[1]);
    // With looping off and the source stopped, the one-shot by itself counts as playing for its 32
    // frames.
    StepFrames(31);
    EXPECT_TRUE(source.isPlaying());
    StepFrames(1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWithEachActivationAndDeactivationStops) {
    GameObject& go = Create("Effect");
    // Made inactive before the source is added, so the clip can be set before the first
    // activation, which is what starts play-on-awake.
    go.SetActive(false);
    AudioSource& source = go.AddComponent<AudioSource>();
    source.SetClip(clips[0]);
    EXPECT_TRUE(journal().empty());
    go.SetActive(true);
    ASSERT_EQ(journal().size(), 1u);
    EXPECT_EQ(journal()[0].kind, Kind::Play);
    EXPECT_TRUE(source.isPlaying());
    go.SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(journal().back().kind, Kind::Stop);
    source.SetPlayOnAwake(false);
    go.SetActive(true);
    // Still the one Play from the first activation: the second found play-on-awake turned off.
    EXPECT_EQ(world().Service<AudioJournal>().Count(Kind::Play), 1);
}

TEST_F(AudioSourceTest, DisabledSourcesAndNullClipsPlayNothingAndSaySo) {
    AudioSource& source = MakeSource();
    source.SetClip(clips[0]);
    source.PlayOneShot(nullptr);
    EXPECT_EQ(errorCount(), 1);
    source.SetEnabled(false);
    source.Play();
    source.PlayOneShot(clips[1]);
    // One warning for Play and one for PlayOneShot; a disabled source is a warning, while a null
    // clip is an error.
    EXPECT_EQ(log().Count(LogLevel::Warning), 2);
    EXPECT_TRUE(journal().empty());
    EXPECT_FALSE(source.isPlaying());
    // Uses a fresh source because the first is disabled, so the error can come only from the empty
    // list.
    RandomSound::PlayOneShot(MakeSource(), std::vector<std::shared_ptr<AudioClip>>{});  // empty list
    EXPECT_EQ(errorCount(), 2);
}

TEST_F(AudioSourceTest, MuteAndVolumeAreJournaledAndClamped) {
    AudioSource& source = MakeSource();
    source.SetVolume(3.0f);
    EXPECT_EQ(source.volume(), 1.0f);
    source.SetPitch(-9.0f);
    // Clamping keeps the sign: pitch may be negative, down to -3.
    EXPECT_EQ(source.pitch(), -3.0f);
    source.SetPitch(1.0f);
    source.SetMute(true);
    source.PlayOneShot(clips[2], 0.25f);
    EXPECT_TRUE(journal().back().mute);
    // Volume was clamped to 1, so 1 * 0.25 is journaled; muting is recorded in its own flag and
    // does not zero the volume.
    EXPECT_FLOAT_EQ(journal().back().volume, 0.25f);
}

}  // namespace
}  // namespace engine
