/*
 * Appends audio events to a bounded list and answers counts by scanning it, so the counts cover
 * only the entries still held.
 */
#include "engine/render/AudioJournal.h"

#include <utility>

namespace engine {

void AudioJournal::Record(AudioJournalEntry entry) {
    if (entries_.size() >= kCapacity) {
        // Drop the older half at once so this stays rare.
        const std::size_t drop = kCapacity / 2;
        // At 4096 entries the oldest 2048 go, and the new one makes 2049. The size never passes
        // the reserved capacity, so push_back does not reallocate.
        entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(drop));
        dropped_ += drop;
    }
    entries_.push_back(std::move(entry));
}

int AudioJournal::Count(AudioJournalEntry::Kind kind) const {
    int n = 0;
    for (const AudioJournalEntry& e : entries_)
        if (e.kind == kind) ++n;
    return n;
}

int AudioJournal::CountPlays(std::string_view clipName) const {
    int n = 0;
    for (const AudioJournalEntry& e : entries_)
        if (e.kind != AudioJournalEntry::Kind::Stop && e.clip && e.clip->name() == clipName) ++n;
    return n;
}

}  // namespace engine
