#pragma once
// What the audio sources of a world played, in order, for tests and the
// headless log. A world service. Keeps the newest kCapacity entries (older
// ones are dropped and counted) so a long run stays bounded.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/AudioClip.h"

namespace engine {

class AudioSource;

struct AudioJournalEntry {
    enum class Kind { Play, OneShot, Stop };
    Kind kind = Kind::Play;
    Ref<AudioSource> source;
    int sourceInstanceId = 0;
    std::shared_ptr<const AudioClip> clip;  // null for Stop
    float pitch = 1.0f;
    float volume = 1.0f;  // the source's volume times the one-shot's scale
    bool mute = false;
    bool loop = false;
    double time = 0.0;  // game time
    std::int64_t frame = 0;
};

class AudioJournal {
public:
    static constexpr std::size_t kCapacity = 4096;

    AudioJournal() { entries_.reserve(kCapacity); }

    void Record(AudioJournalEntry entry);
    const std::vector<AudioJournalEntry>& entries() const { return entries_; }
    std::size_t dropped() const { return dropped_; }
    void Clear() { entries_.clear(); }

    int Count(AudioJournalEntry::Kind kind) const;
    // Plays and one-shots of the clip of that name.
    int CountPlays(std::string_view clipName) const;

private:
    std::vector<AudioJournalEntry> entries_;
    std::size_t dropped_ = 0;
};

}  // namespace engine
