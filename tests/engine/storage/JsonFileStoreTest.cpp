/*
 * Loads and saves a small settings record through a JSON file store and checks three things each
 * time: the record returned, the status of the load and what is on disk. A load gives back a
 * usable record even when it fails, so the status tells defaults from stored values. Log captures
 * show which failures are reported. The later tests cover saves that the store must refuse so that
 * existing data survives, one of them in a child process that gives up root's rights.
 */
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    // A list of pairs that is written as a JSON object with the numbers as keys. 5 stands before 1
    // so that sorting the keys would show.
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
    // A missing file is the normal state of a first start, so it is no error in the log.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(JsonFileStore, CorruptFileIsLoggedKeptAsideAndGivesDefaults) {
    struct Case {
        const char* name;
        const char* text;
        const char* problem;
    };
    // The first text breaks off in the middle of an object. The second is valid JSON whose value
    // has the wrong type for the field. Both count as corrupt, each with its own message.
    const Case cases[] = {
        {"not JSON", "{\"volume\": 3,", "unexpected end of input"},
        {"wrong type", "{\"volume\": \"loud\"}", "volume: expected an integer"},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        std::string file = dir.File("settings");
        ASSERT_TRUE(Files::WriteAllTextAtomic(file, c.text));
        JsonFileStore store(file);
        // Starts after the file is written, so the single error counted below belongs to the load.
        LogCapture log;
        JsonFileLoad info;
        Settings s = store.Load<Settings>(&info);
        EXPECT_EQ(info.status, JsonLoadStatus::Corrupt) << c.name;
        // In the first row volume is given as 3 before the text breaks off. The result is still
        // 80: nothing from a damaged file gets into the record.
        EXPECT_EQ(s.volume, 80) << c.name;
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << c.name;
        const std::string& message = log.entries().back().message;
        EXPECT_NE(message.find(file + " is corrupt"), std::string::npos) << message;
        EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        // Each row has its own folder, so the number starts at 1 again.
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
    // Changes the entry for key 5, so the flags read back cannot be mistaken for the defaults.
    s.flags[0].second = true;
    ASSERT_TRUE(store.Save(s));
    // Compares the exact text: two spaces per level, fields in the order of Fields(), flags in
    // list order and no newline at the end.
    EXPECT_EQ(Files::ReadAllText(store.path()).value(),
              "{\n  \"volume\": 10,\n  \"language\": \"en\",\n  \"flags\": {\n    \"5\": true,\n    \"1\": true\n  }\n}");
    JsonFileLoad info;
    Settings back = store.Load<Settings>(&info);
    EXPECT_EQ(info.status, JsonLoadStatus::Loaded);
    EXPECT_EQ(back.volume, 10);
    // The vectors are compared pair by pair, so a changed order would fail as well.
    EXPECT_EQ(back.flags, s.flags);
}

// A document the store's own loads would refuse (and keep aside as damaged at the next
// start) is never written: the save reports it and the stored file stays as it was.
TEST(JsonFileStore, ASaveItsLoadsWouldRefuseIsRefusedAndTheStoredFileKept) {
    struct Case {
        const char* what;
        engine::JsonLimits limits;
        Settings record;
    };
    Settings longName;
    // 300 characters are over the 200-byte limit on their own, before any of the other fields.
    longName.language = std::string(300, 'x');
    const Case cases[] = {
        {"larger than a load reads", {.maxBytes = 200, .maxDepth = 64}, longName},
        {"nested deeper than a load reads", {.maxBytes = 4096, .maxDepth = 1}, Settings{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const std::string file = dir.File("settings");
        // Short and flat, so it loads under the limits of both rows. The default Settings record
        // does not: its flags object sits inside the outer one, which makes two levels where the
        // second row allows one.
        const std::string stored = "{\"volume\": 3}";
        ASSERT_TRUE(Files::WriteAllTextAtomic(file, stored));
        JsonFileStore store(file, c.limits);
        LogCapture log;
        const auto saved = store.Save(c.record);
        EXPECT_FALSE(saved);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "was not saved"));
        EXPECT_EQ(Files::ReadAllText(file).value(), stored);
        JsonFileLoad info;
        // The stored text has no language or flags, and the load still succeeds: fields may be
        // absent.
        EXPECT_EQ(store.Load<Settings>(&info).volume, 3);
        EXPECT_EQ(info.status, JsonLoadStatus::Loaded);
    }
}

// Run as the user "nobody" when the tests run as root: root reads any file regardless of
// its mode, so permission denied can only be seen without it.
TEST(JsonFileStore, AFileThatCouldNotBeReadIsNeverOverwritten) {
    TempFolder dir;
    const std::string file = dir.File("settings");
    const std::string stored = R"({"volume": 10, "language": "fr"})";
    ASSERT_TRUE(Files::WriteAllTextAtomic(file, stored));
    ASSERT_EQ(::chmod(file.c_str(), 0200), 0);  // writable by its owner, not readable
    // Reports by returned text because it may run in a child process, where a failed expectation
    // would not reach the parent's test result. An empty string means that every step went as
    // expected.
    auto scenario = [&]() -> std::string {
        LogCapture log;
        JsonFileStore store(file);
        JsonFileLoad info;
        Settings s = store.Load<Settings>(&info);
        if (info.status != JsonLoadStatus::Unreadable) return "the load did not report the file unreadable";
        if (s.volume != 80) return "the load did not give defaults";
        // The defaults are changed and saved through the store whose load failed, as a program
        // would do after a player changes a setting.
        s.volume = 55;
        if (store.Save(s)) return "the save of defaults over an unread file succeeded";
        if (!log.Contains(LogLevel::Error, "not overwritten")) return "the refusal was not logged";
        return {};
    };
    std::string failure;
    if (::geteuid() != 0) {
        failure = scenario();
    } else {
        struct passwd* nobody = ::getpwnam("nobody");
        if (nobody == nullptr) GTEST_SKIP() << "no user \"nobody\" to run without root's reading rights";
        // The folder changes owner too. An atomic write makes its temp file there, so without this
        // the save could fail for lack of rights and not because the store refuses it.
        ASSERT_EQ(::chown(dir.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        ASSERT_EQ(::chown(file.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        // A process that has given up root cannot take it back, so a child does it and the test
        // itself stays root.
        pid_t child = ::fork();
        // The child sends its text through the pipe and leaves by _exit, which runs no destructors
        // or exit handlers on its copy of the test's state.
        if (child == 0) {
            ::close(pipeFds[0]);
            // The group goes first: once the user is no longer root, setgid would be refused.
            std::string result = ::setgid(nobody->pw_gid) == 0 && ::setuid(nobody->pw_uid) == 0 ? scenario()
                                                                                               : "cannot become nobody";
            (void)!::write(pipeFds[1], result.data(), result.size());
            ::_exit(0);
        }
        ::close(pipeFds[1]);
        // The text may arrive in pieces, so it is joined until read returns 0. That end comes when
        // no process holds the write side, which is why the parent closes its own copy first.
        char buffer[256];
        ssize_t n;
        while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) failure.append(buffer, static_cast<std::size_t>(n));
        ::close(pipeFds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    EXPECT_EQ(failure, "");
    // Gives the owner the right to read back, without which the last check could not open the
    // file.
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    EXPECT_EQ(Files::ReadAllText(file).value(), stored) << "what the file held is still there";
}
