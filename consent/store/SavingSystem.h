#pragma once
// One record type kept as one indented JSON file in the data folder, named after the type's
// full name (no extension). Saving is atomic (the file holds the old record or the new one,
// never a mix). Loading: no file -> "No save data to load" and a fresh record; a file that is
// not JSON for the record (bad syntax, a wrong type, a null where only texts may be null) ->
// an error naming the path, the file kept aside as "<name>.corrupt-<n>", and a fresh record.
#include <string>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Result.h"
#include "engine/storage/JsonFileStore.h"
#include "engine/storage/Path.h"

namespace Pellaro::CMP {

template <class T>
class SavingSystem {
public:
    static std::string fileName() { return T::kTypeName; }
    // Follows the data folder (a test or the app may set it).
    static std::string savePath() { return engine::Path::Combine(engine::Application::persistentDataPath(), fileName()); }

    static engine::Result<> SaveJsonData(const T& data) { return engine::JsonFileStore(savePath()).Save(data); }

    static T LoadJsonData() {
        engine::JsonFileLoad load;
        T record = engine::JsonFileStore(savePath()).Load<T>(&load);
        switch (load.status) {
            case engine::JsonLoadStatus::Missing: engine::Debug::Log("No save data to load"); break;
            case engine::JsonLoadStatus::Loaded: engine::Debug::Log("Loaded: " + load.text); break;
            case engine::JsonLoadStatus::Corrupt:
            case engine::JsonLoadStatus::Unreadable: break;  // logged by the store, naming the path
        }
        return record;
    }
};

}  // namespace Pellaro::CMP
