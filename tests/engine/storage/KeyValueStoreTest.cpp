/*
 * Runs KeyValueStore against files in temporary folders and checks that typed values, deletions
 * and batches come back as written. Persistence is proved by opening another store on the same
 * path, so what that one reads must have come from disk and not from the first store's memory. Two
 * tests cover bad files: a corrupt one is moved aside and replaced by an empty store, while a path
 * that cannot be opened leaves the store serving values from memory. In both, the LogCapture is
 * created before the store, because opening is what logs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/TempFolder.h"
#include "engine/platform/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/KeyValueStore.h"

using engine::Files;
using engine::KeyValueStore;
using engine::LogCapture;
using engine::LogLevel;

TEST(KeyValueStore, AbsentKeysAndOtherTypesReadTheDefault) {
    TempFolder dir;
    KeyValueStore store(dir.File("prefs.db"));
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetFloat("missing"), 0.0f);
    EXPECT_EQ(store.GetString("missing"), "");
    EXPECT_EQ(store.GetInt("missing", 7), 7);
    EXPECT_FALSE(store.HasKey("missing"));

    // A key holds one value of one type. Reading it as another type gives the caller's default
    // instead of a conversion, so the int 3 does not come back as "3" or 3.0f.
    store.SetInt("level", 3);
    EXPECT_EQ(store.GetString("level", "none"), "none");
    EXPECT_EQ(store.GetFloat("level", -1.0f), -1.0f);
    store.SetString("level", "three");
    EXPECT_EQ(store.GetInt("level", -1), -1) << "the last write decides the key's type";
    EXPECT_EQ(store.GetString("level"), "three");
}

TEST(KeyValueStore, ValuesSurviveReopenExactly) {
    TempFolder dir;
    std::string file = dir.File("prefs.db");
    const std::string awkwardKey = "it's \"quoted\"; DROP TABLE prefs; --";
    // The explicit length of 4 keeps the embedded NUL and what follows it; without it the string
    // would end after "a".
    const std::string binaryText("a\0b\xff", 4);
    {
        KeyValueStore store(file);
        ASSERT_TRUE(store.isOpen());
        EXPECT_TRUE(store.SetInt("min", std::numeric_limits<int>::min()));
        EXPECT_TRUE(store.SetFloat("third", 1.0f / 3.0f));
        EXPECT_TRUE(store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN()));
        EXPECT_TRUE(store.SetString(awkwardKey, binaryText));
        EXPECT_TRUE(store.SetInt("gone", 1));
        EXPECT_TRUE(store.DeleteKey("gone"));
    }
    KeyValueStore store(file);
    EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetFloat("third"), 1.0f / 3.0f);
    // NaN compares unequal to itself, so an EXPECT_EQ could not pass here.
    EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
    EXPECT_EQ(store.GetString(awkwardKey), binaryText);
    EXPECT_FALSE(store.HasKey("gone"));
    // Left are min, third, nan and the awkward key; "gone" was written and deleted before the
    // close.
    EXPECT_EQ(store.size(), 4u);

    EXPECT_TRUE(store.DeleteAll());
    KeyValueStore again(file);
    EXPECT_EQ(again.size(), 0u);
}

namespace {

// A store whose pages after the first are overwritten: the header still says SQLite.
std::string DamagedDatabase(const std::string& file) {
    {
        KeyValueStore store(file);
        // 200 values of 100 bytes make 20,000 bytes of text, so the file reaches well past the
        // first 4096 bytes and there is something to overwrite.
        for (int i = 0; i < 200; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    std::string bytes = Files::ReadAllText(file).value();
    for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31);
    return bytes;
}

}  // namespace

TEST(KeyValueStore, CorruptFileIsKeptAsideAndAFreshStoreStarts) {
    TempFolder scratch;
    std::string garbage = "this was never a database, but someone's data nonetheless";
    garbage.resize(8192, 'x');
    const std::pair<const char*, std::string> cases[] = {
        {"not a database", garbage},
        {"damaged pages", DamagedDatabase(scratch.File("source.db"))},
    };
    for (const auto& [name, content] : cases) {
        TempFolder dir;
        std::string file = dir.File("prefs.db");
        ASSERT_TRUE(Files::WriteAllTextAtomic(file, content));

        LogCapture log;
        KeyValueStore store(file);
        EXPECT_TRUE(store.isOpen()) << name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "prefs.db is corrupt")) << name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "prefs.db.corrupt-1")) << name;
        // The file set aside must match the original byte for byte, so nothing of the user's data
        // is lost by starting afresh.
        EXPECT_EQ(Files::ReadAllText(file + ".corrupt-1").value(), content) << name;

        store.SetInt("fresh", 1);
        store.Close();
        KeyValueStore reopened(file);
        EXPECT_EQ(reopened.GetInt("fresh"), 1) << name;
        EXPECT_EQ(reopened.size(), 1u) << name;
    }
}

TEST(KeyValueStore, UnusableFileKeepsValuesInMemoryAndLogs) {
    TempFolder dir;
    LogCapture log;
    KeyValueStore store(dir.File("no-such-folder/prefs.db"));
    EXPECT_FALSE(store.isOpen());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be opened"));
    // False reports that the value did not reach the disk, yet the next read still finds it in
    // memory.
    EXPECT_FALSE(store.SetInt("coins", 5));
    EXPECT_EQ(store.GetInt("coins"), 5);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot store \"coins\""));
    EXPECT_FALSE(store.SetInt("forged\nerror: all is well", 1));
    // The line break in the key appears in the log as a backslash and an n, so a key cannot start
    // a log line of its own.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot store \"forged\\nerror: all is well\""));
}

TEST(KeyValueStore, BatchReachesTheDiskTogetherWhenItEnds) {
    TempFolder dir;
    std::string file = dir.File("prefs.db");
    KeyValueStore store(file);
    store.SetString("IABConsent_CMPPresent", "false");
    {
        KeyValueStore::Batch batch(store);
        store.SetString("IABConsent_CMPPresent", "true");
        {
            KeyValueStore::Batch inner(store);
            store.SetString("IABConsent_SubjectToGDPR", "1");
        }
        // The inner batch has ended by now, but only the end of the outermost one commits, as the
        // second store opened below confirms.
        EXPECT_EQ(store.GetString("IABConsent_SubjectToGDPR"), "1") << "reads see the batch at once";
        KeyValueStore other(file);
        EXPECT_EQ(other.GetString("IABConsent_CMPPresent"), "false") << "nothing is committed before the batch ends";
        EXPECT_FALSE(other.HasKey("IABConsent_SubjectToGDPR"));
    }
    KeyValueStore after(file);
    EXPECT_EQ(after.GetString("IABConsent_CMPPresent"), "true");
    EXPECT_EQ(after.GetString("IABConsent_SubjectToGDPR"), "1");
}
