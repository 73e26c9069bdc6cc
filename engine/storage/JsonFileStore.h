#pragma once
// One JSON document in one file: load with a fallback to defaults, save atomically.
//
// Load: no file -> defaults (status Missing). A file that cannot be parsed or does not fit
// the record -> an error naming the file, the file renamed to "<name>.corrupt-<n>" so the
// next save cannot overwrite it, defaults (status Corrupt). The document null -> defaults.
// A file that is there but cannot be read (permission denied) -> defaults (status
// Unreadable), and the file is never overwritten: every save of this store is refused
// until a later load reads it (or finds it gone).
//
// Save: a document larger or more deeply nested than the store's limits is refused (an
// error, the stored file kept), since the next load would refuse it and keep it aside.
#include <string>

#include "engine/storage/JsonUtility.h"

namespace engine {

enum class JsonLoadStatus { Loaded, Missing, Corrupt, Unreadable };

struct JsonFileLoad {
    JsonLoadStatus status = JsonLoadStatus::Missing;
    std::string text;   // the file's text when it could be read
    std::string error;  // what was wrong, when not Loaded or Missing
    std::string keptAsidePath;
};

class JsonFileStore {
public:
    explicit JsonFileStore(std::string path, JsonLimits limits = {});

    const std::string& path() const { return path_; }

    // Reads and parses the file. On a parse failure the file is kept aside and logged.
    JsonFileLoad LoadDocument(Json& out) const;
    Result<> SaveDocument(const Json& document, JsonStyle style = JsonStyle::Indented) const;

    template <class T>
    T Load(JsonFileLoad* info = nullptr) const {
        JsonFileLoad local;
        JsonFileLoad& load = info != nullptr ? *info : local;
        Json document;
        load = LoadDocument(document);
        T out{};
        if (load.status != JsonLoadStatus::Loaded) return out;
        Result<> result = JsonUtility::FromDocument(document, out);
        if (!result) {
            MarkCorrupt(load, result.error());
            return T{};
        }
        return out;
    }

    template <class T>
    Result<> Save(const T& record, JsonStyle style = JsonStyle::Indented) const {
        return SaveDocument(JsonUtility::ToDocument(record), style);
    }

    // Logs the problem, keeps the file aside and sets the load's status to Corrupt.
    void MarkCorrupt(JsonFileLoad& load, const std::string& problem) const;

private:
    std::string path_;
    JsonLimits limits_;
    // The last load could not read the file that is there: saving would replace what it
    // holds with what was never read from it.
    mutable bool unreadFile_ = false;
};

}  // namespace engine
