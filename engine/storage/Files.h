#pragma once
// Whole-file reads and atomic whole-file writes for stored state.
// Nothing here throws: every failure comes back as a result with an error text.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/platform/Result.h"

namespace engine {

class Files {
public:
    // Reading refuses files larger than this, so a damaged or hostile file cannot
    // exhaust memory.
    static constexpr std::size_t kDefaultMaxReadBytes = 16u * 1024u * 1024u;

    // Writes the whole text so that the file holds either its old content or the new one,
    // never a mix, even if the process dies or the power fails midway: a temp file in the
    // same folder ("<name>.tmp-<pid>-<n>") is written and flushed to disk, renamed over the
    // target, and the folder itself is flushed so the rename survives.
    // What is replaced keeps its mode (and its owner where the writer may keep it); a
    // symbolic link is written through: the file it points to is replaced, the link stays.
    // The first write into a folder in a run removes the temp files that interrupted
    // writes of earlier runs left there (RemoveStaleTemps).
    static Result<> WriteAllTextAtomic(const std::string& path, std::string_view text);
    static Result<std::string> ReadAllText(const std::string& path,
                                      std::size_t maxBytes = kDefaultMaxReadBytes);
    // Removes the temp files of our own atomic writes whose writer is no longer running
    // ("<name>.tmp-<pid>-<n>" of a pid that is gone); nothing else is touched. Gives the
    // number removed.
    static Result<int> RemoveStaleTemps(const std::string& folder);
    // True for an existing regular file.
    static bool Exists(const std::string& path);
    // Removing a file that is not there succeeds.
    static Result<> Delete(const std::string& path);
    // Renames a damaged file to "<name>.corrupt-<n>" with the first free n (from 1), so
    // that what it held is never silently overwritten. Returns the new path in `movedTo`.
    static Result<> KeepAside(const std::string& path, std::string* movedTo = nullptr);
};

}  // namespace engine
