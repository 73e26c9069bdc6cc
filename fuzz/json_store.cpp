// A stored JSON file of any content, loaded into a record of every field type
// the reader knows. A file that is refused is kept aside byte for byte and
// never read again; one that is accepted saves and loads back to the same
// record.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "FuzzInput.h"
#include "ScratchFolder.h"
#include "engine/math/Vector3.h"
#include "engine/storage/JsonField.h"
#include "engine/storage/JsonFileStore.h"

using namespace vellmark::fuzz;

namespace {

enum class Mode : std::int32_t { Off, On };

struct Item {
    std::int32_t id = 0;
    std::string name;
    engine::Vector3 place;
    static constexpr auto Fields() {
        return std::tuple{engine::Field("id", &Item::id), engine::Field("name", &Item::name),
                          engine::Field("place", &Item::place)};
    }
};

struct Record {
    bool flag = false;
    std::int32_t count = 0;
    std::int64_t total = 0;
    float volume = 0.5f;
    double seconds = 0.0;
    std::string title;
    std::optional<std::string> nickname;
    Mode mode = Mode::Off;
    std::vector<std::int32_t> scores;
    std::vector<Item> items;
    std::vector<std::pair<std::int32_t, float>> byLevel;
    Item current;
    std::int32_t version = 3;
    static constexpr auto Fields() {
        using engine::Field;
        return std::tuple{Field("flag", &Record::flag),       Field("count", &Record::count),
                          Field("total", &Record::total),     Field("volume", &Record::volume),
                          Field("seconds", &Record::seconds), Field("title", &Record::title),
                          Field("nickname", &Record::nickname), Field("mode", &Record::mode),
                          Field("scores", &Record::scores),   Field("items", &Record::items),
                          Field("byLevel", &Record::byLevel), Field("current", &Record::current),
                          Field("version", &Record::version, engine::JsonFieldMode::WriteOnly)};
    }
};

// Written text is the record's identity: it shows NaN and -0 as the store keeps them.
std::string Identity(const Record& r) { return engine::JsonUtility::ToJson(r); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFolder folder;
    const CheckedLog log;
    const std::string input(AsText(data, size));
    const std::string path = folder.Fresh("settings.json", input);

    // A small depth limit, above the record's own depth, so that the refusal is reached too.
    const engine::JsonFileStore store(path, engine::JsonLimits{.maxDepth = 8});
    engine::JsonFileLoad load;
    const Record first = store.Load<Record>(&load);
    switch (load.status) {
        case engine::JsonLoadStatus::Loaded:
            Require(ScratchFolder::Read(path) == input, "an accepted file was changed by loading it");
            break;
        case engine::JsonLoadStatus::Corrupt:
            Require(!load.error.empty(), "a refused file gave no error");
            Require(!load.keptAsidePath.empty(), "a refused file was not kept aside", load.error);
            Require(ScratchFolder::Read(load.keptAsidePath) == input, "the kept-aside file is not the file found");
            Require(folder.Others(load.keptAsidePath).empty(), "a refused file is still in the store's place");
            Require(Identity(first) == Identity(Record{}), "a refused file did not give the defaults");
            break;
        case engine::JsonLoadStatus::Missing:
        case engine::JsonLoadStatus::Unreadable:
            Broken("a readable file was taken as missing or unreadable", load.error);
    }

    Require(static_cast<bool>(store.Save(first)), "saving to a writable folder failed");
    engine::JsonFileLoad again;
    const Record second = store.Load<Record>(&again);
    Require(again.status == engine::JsonLoadStatus::Loaded, "a saved record did not load back", again.error);
    Require(Identity(second) == Identity(first), "a saved record loaded back different", Identity(second));
    return 0;
}
