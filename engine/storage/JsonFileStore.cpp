/*
 * Ties one file to one JSON document: a load reads, parses and sorts the outcome into a status,
 * and a save checks the text against the limits before writing it. The two share unreadFile_,
 * which a load sets when the file is there but cannot be read, and which makes later saves refuse.
 * A missing file is a normal outcome and is not logged, while other failures are.
 */
#include "engine/storage/JsonFileStore.h"

#include "engine/platform/Log.h"
#include "engine/storage/Files.h"

namespace engine {

JsonFileStore::JsonFileStore(std::string path, JsonLimits limits) : path_(std::move(path)), limits_(limits) {}

JsonFileLoad JsonFileStore::LoadDocument(Json& out) const {
    JsonFileLoad load;
    // Unless the load succeeds, the caller gets a null document, not what `out` held before.
    out = Json();
    unreadFile_ = false;
    if (!Files::Exists(path_)) {
        load.status = JsonLoadStatus::Missing;
        return load;
    }
    Result<std::string> read = Files::ReadAllText(path_, limits_.maxBytes);
    if (!read) {
        // An oversized file is damaged input; an unreadable one may be fine later, so it
        // stays where it is.
        if (read.error().find("over the limit") != std::string::npos) {
            MarkCorrupt(load, read.error());
        } else {
            load.status = JsonLoadStatus::Unreadable;
            load.error = read.error();
            unreadFile_ = true;
            Debug::LogError("stored file " + path_ + " cannot be read, using defaults: " + read.error());
        }
        return load;
    }
    // Stored before parsing, so the caller has the text even when it turns out corrupt.
    load.text = std::move(read).value();
    Result<Json> parsed = JsonText::Parse(load.text, limits_);
    if (!parsed) {
        MarkCorrupt(load, parsed.error());
        return load;
    }
    out = std::move(parsed).value();
    load.status = JsonLoadStatus::Loaded;
    return load;
}

// Load also calls this after a successful parse, when the document does not fit the record, so it
// replaces a Loaded status.
void JsonFileStore::MarkCorrupt(JsonFileLoad& load, const std::string& problem) const {
    load.status = JsonLoadStatus::Corrupt;
    load.error = problem;
    std::string message = "stored file " + path_ + " is corrupt (" + problem + ")";
    Result<> kept = Files::KeepAside(path_, &load.keptAsidePath);
    if (kept) message += "; kept as " + load.keptAsidePath;
    else message += "; could not keep it aside: " + kept.error();
    message += "; using defaults";
    Debug::LogError(message);
}

Result<> JsonFileStore::SaveDocument(const Json& document, JsonStyle style) const {
    if (unreadFile_) {
        Result<> refused = Result<>::Fail("stored file " + path_ +
                                          " was not saved: it could not be read when loaded, and is not overwritten");
        Debug::LogError(refused.error());
        return refused;
    }
    // The limits are checked on the styled text, since that is what a load will read; indentation
    // counts towards the size.
    const std::string text = JsonText::Write(document, style);
    // A document the next load would refuse (and keep aside as damaged) is not written:
    // the file that is there stays, and the caller learns it was not saved.
    if (Result<> within = JsonText::WithinLimits(text, limits_); !within) {
        Result<> refused = Result<>::Fail("stored file " + path_ + " was not saved: " + within.error() +
                                          " its loads accept; the stored file is kept");
        Debug::LogError(refused.error());
        return refused;
    }
    Result<> result = Files::WriteAllTextAtomic(path_, text);
    if (!result) Debug::LogError("stored file " + path_ + " could not be saved: " + result.error());
    return result;
}

}  // namespace engine
