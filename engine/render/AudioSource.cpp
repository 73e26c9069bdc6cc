/*
 * Simulates playback by arithmetic on the world's unscaled clock, with no per-frame update. The
 * clip's position is worked out on demand from the position and time stored at the last rebase,
 * while one-shots are reduced to a single end time. Play, PlayOneShot and Stop change that state
 * and write a journal entry; isPlaying and time only read it.
 */
#include "engine/render/AudioSource.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"
#include "engine/render/AudioJournal.h"

namespace engine {

double AudioSource::Now() const { return gameObject().world().clock().unscaledTime(); }

// Started at second 10 with pitch 2, the position at second 13 is 0 + 3 * 2 = 6. The result is
// neither wrapped nor limited to the clip's length, so callers do that. A negative pitch also
// counts forward.
double AudioSource::ClipPosition() const {
    return positionAtRebase_ + (Now() - rebaseTime_) * std::fabs(static_cast<double>(pitch_));
}

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Debug::LogWarning(std::string("AudioSource.") + what + ": can not play a disabled audio source (" +
                      gameObject().name() + ")");
    return false;
}

void AudioSource::Journal(int kind, const std::shared_ptr<AudioClip>& clip, float volume) {
    World& w = gameObject().world();
    AudioJournalEntry e;
    e.kind = static_cast<AudioJournalEntry::Kind>(kind);
    e.source = this;
    e.sourceInstanceId = GetInstanceID();
    e.clip = clip;
    e.pitch = pitch_;
    e.volume = volume;
    e.mute = mute_;
    e.loop = loop_;
    // Entries carry scaled game time, unlike the unscaled time used for playback.
    e.time = w.clock().time();
    e.frame = w.clock().frameCount();
    w.Service<AudioJournal>().Record(std::move(e));
}

void AudioSource::Play() {
    if (!clip_ || !CanPlay("Play")) return;
    playing_ = true;
    positionAtRebase_ = 0.0;
    rebaseTime_ = Now();
    Journal(static_cast<int>(AudioJournalEntry::Kind::Play), clip_, volume_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip) {
        Debug::LogError("AudioSource.PlayOneShot was called with a null AudioClip (" + gameObject().name() + ")");
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    const double rate = std::fabs(static_cast<double>(pitch_));
    // Fixed at the pitch of this moment: 3 seconds at pitch 1.5 end 2 seconds from now, and a
    // later SetPitch does not move that. At pitch 0 the one-shot lasts until Stop.
    const double end = rate > 0.0 ? Now() + static_cast<double>(clip->length()) / rate
                                  : std::numeric_limits<double>::infinity();
    // Keeps the latest end, so a short one-shot does not cut off a longer one.
    if (end > oneShotsEnd_) oneShotsEnd_ = end;
    Journal(static_cast<int>(AudioJournalEntry::Kind::OneShot), clip, volume_ * volumeScale);
}

void AudioSource::Stop() {
    // Read before the state is cleared. A clip that has already run out leaves playing_ set but
    // reads as not playing, so no Stop entry is written for it.
    const bool wasPlaying = isPlaying();
    playing_ = false;
    oneShotsEnd_ = -1.0;
    if (wasPlaying) Journal(static_cast<int>(AudioJournalEntry::Kind::Stop), nullptr, volume_);
}

bool AudioSource::isPlaying() const {
    if (oneShotsEnd_ >= 0.0 && Now() < oneShotsEnd_) return true;
    if (!playing_ || !clip_) return false;
    return loop_ || ClipPosition() < static_cast<double>(clip_->length());
}

float AudioSource::time() const {
    if (!playing_ || !clip_) return 0.0f;
    const double len = static_cast<double>(clip_->length());
    const double pos = ClipPosition();
    if (len <= 0.0) return 0.0f;
    // For a 5 second clip at position 12, looping gives 2 and not looping gives 5. The length
    // check above keeps fmod from returning NaN.
    return static_cast<float>(loop_ ? std::fmod(pos, len) : std::min(pos, len));
}

void AudioSource::SetPitch(float pitch) {
    if (pitch != pitch) return;
    if (playing_) {
        // Must come before both assignments below, since ClipPosition uses the old pitch and the
        // old rebase time.
        positionAtRebase_ = ClipPosition();
        rebaseTime_ = Now();
    }
    pitch_ = Mathf::Clamp(pitch, -3.0f, 3.0f);
}

void AudioSource::SetVolume(float volume) {
    if (volume != volume) return;
    volume_ = Mathf::Clamp01(volume);
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
