#include <gtest/gtest.h>

#include "support/TempFolder.h"
#include "engine/platform/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/JsonFileStore.h"

using engine::Field;
using engine::Files;
using engine::JsonFileLoad;
using engine::JsonFileStore;
using engine::JsonLoadStatus;
using engine::LogCapture;
using engine::LogLevel;

namespace {

struct Settings {
    int volume = 80;
    std::string language = "en";
    std::vector<std::pair<std::int32_t, bool>> flags{{5, false}, {1, true}};

    static constexpr auto Fields() {
        return std::tuple{Field("volume", &Settings::volume), Field("language", &Settings::language),
                          Field("flags", &Settings::flags)};
    }
};

}  // namespace

TEST(JsonFileStore, MissingFileGivesDefaultsQuietly) {
    TempFolder dir;
    LogCapture log;
    JsonFileLoad info;
    Settings s = JsonFileStore(dir.File("settings")).Load<Settings>(&info);
    EXPECT_EQ(info.status, JsonLoadStatus::Missing);
    EXPECT_EQ(s.volume, 80);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(JsonFileStore, CorruptFileIsLoggedKeptAsideAndGivesDefaults) {
    struct Case {
        const char* name;
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {"not JSON", "{\"volume\": 3,", "unexpected end of input"},
        {"wrong type", "{\"volume\": \"loud\"}", "volume: expected an integer"},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        std::string file = dir.File("settings");
        ASSERT_TRUE(Files::WriteAllTextAtomic(file, c.text));
        JsonFileStore store(file);
        LogCapture log;
        JsonFileLoad info;
        Settings s = store.Load<Settings>(&info);
        EXPECT_EQ(info.status, JsonLoadStatus::Corrupt) << c.name;
        EXPECT_EQ(s.volume, 80) << c.name;
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << c.name;
        const std::string& message = log.entries().back().message;
        EXPECT_NE(message.find(file + " is corrupt"), std::string::npos) << message;
        EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        EXPECT_EQ(info.keptAsidePath, file + ".corrupt-1");
        EXPECT_EQ(Files::ReadAllText(info.keptAsidePath).value(), c.text) << "the damaged text is kept";

        // Saving the defaults afterwards does not touch the kept copy.
        ASSERT_TRUE(store.Save(s));
        EXPECT_EQ(Files::ReadAllText(info.keptAsidePath).value(), c.text);
    }
}

TEST(JsonFileStore, SaveWritesIndentedAndLoadReadsBackInOrder) {
    TempFolder dir;
    JsonFileStore store(dir.File("settings"));
    Settings s;
    s.volume = 10;
    s.flags[0].second = true;
    ASSERT_TRUE(store.Save(s));
    EXPECT_EQ(Files::ReadAllText(store.path()).value(),
              "{\n  \"volume\": 10,\n  \"language\": \"en\",\n  \"flags\": {\n    \"5\": true,\n    \"1\": true\n  }\n}");
    JsonFileLoad info;
    Settings back = store.Load<Settings>(&info);
    EXPECT_EQ(info.status, JsonLoadStatus::Loaded);
    EXPECT_EQ(back.volume, 10);
    EXPECT_EQ(back.flags, s.flags);
}
