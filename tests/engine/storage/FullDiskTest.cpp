// Stored state over a small file system that fills up: every kind of write reports the
// failure and what was stored before stays, on disk and as read back. Mounting the file
// system needs root with mount permission; elsewhere the tests skip and say why.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/platform/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/JsonFileStore.h"
#include "engine/storage/KeyValueStore.h"

using engine::Field;
using engine::Files;
using engine::JsonFileStore;
using engine::JsonLoadStatus;
using engine::KeyValueStore;
using engine::LogCapture;

namespace {

// The defaults differ from the record that the test saves, so a load that fell back to them would
// show.
struct Progress {
    int level = 1;
    std::string name = "start";
    static constexpr auto Fields() { return std::tuple{Field("level", &Progress::level), Field("name", &Progress::name)}; }
};

class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the pattern has to be a string that can be written
        // to.
        std::string pattern = (std::filesystem::temp_directory_path() / "vellmark-full-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) GTEST_SKIP() << "cannot make a mount point: " << std::strerror(errno);
        // Set before the checks that may skip: TearDown runs after a skip as well and removes the
        // folder by this name.
        dir_ = pattern;
        if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root; the full-disk tests are skipped";
        // 512k has room for kLarge while the disk is fresh, so it takes Fill to make the large
        // writes fail.
        if (::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=512k") != 0)
            GTEST_SKIP() << "cannot mount a small tmpfs (" << std::strerror(errno) << "); the full-disk tests are skipped";
        mounted_ = true;
    }
    void TearDown() override {
        // The unmount has to come before rmdir, which cannot remove a folder that is still a mount
        // point. A lazy detach also works while a file there is open.
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
        if (!dir_.empty()) ::rmdir(dir_.c_str());
    }

    std::string File(const char* name) const { return dir_ + "/" + name; }

    // Takes every free byte of the file system.
    void Fill() {
        // Opened for appending, so a second call would add to the filler and not write over it.
        int fd = ::open(File("filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'f');
        // Whole blocks go first for speed. A write may also be cut short and still return more
        // than 0, so the loop runs until one fails.
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        // Single bytes then use up what was too small for a block.
        while (::write(fd, block.data(), 1) > 0) {
        }
        // errno is from the write that ended the loop: it shows that the disk is full and that no
        // other error stopped the filling.
        EXPECT_EQ(errno, ENOSPC);
        ::close(fd);
    }

    std::string dir_;
    // Tells TearDown whether there is anything to unmount, since SetUp can skip before the mount.
    bool mounted_ = false;
    LogCapture log_;  // the failures are logged; the tests look at what callers see
};

const std::string kLarge(96 * 1024, 'L');

}  // namespace

TEST_F(FullDisk, ASingleKeyValueWriteReportsTheFailureAndKeepsTheStoredValue) {
    KeyValueStore store(File("prefs.db"));
    ASSERT_TRUE(store.SetString("progress", "level 3"));
    ASSERT_TRUE(store.SetInt("coins", 40));
    Fill();
    // One write replaces a stored value and the next adds a new key: both must fail, and neither
    // may leave a trace.
    EXPECT_FALSE(store.SetString("progress", kLarge));
    EXPECT_FALSE(store.SetString("fresh", kLarge));
    EXPECT_EQ(store.GetString("progress"), "level 3") << "reads give what the file holds";
    EXPECT_FALSE(store.HasKey("fresh"));
    // Closed first, so the values read below come from the file and not from this store's memory.
    store.Close();
    KeyValueStore reopened(File("prefs.db"));
    EXPECT_EQ(reopened.GetString("progress"), "level 3");
    EXPECT_EQ(reopened.GetInt("coins"), 40);
}

TEST_F(FullDisk, ABatchOfKeyValueWritesReportsTheFailedCommitAndKeepsNoneOfIt) {
    KeyValueStore store(File("prefs.db"));
    ASSERT_TRUE(store.SetInt("coins", 40));
    ASSERT_TRUE(store.SetString("progress", "level 3"));
    Fill();
    // Starts as true, so the false expected below can come from Commit alone.
    bool committed = true;
    {
        // The scope ends the batch before the reads, which then see the store outside of it.
        KeyValueStore::Batch batch(store);
        // A small write that is undone with the large ones. The results of the single calls are
        // not looked at here: the commit decides.
        store.SetInt("coins", 41);
        store.SetString("progress", kLarge);
        store.SetString("more", kLarge);
        committed = batch.Commit();
    }
    EXPECT_FALSE(committed);
    EXPECT_EQ(store.GetInt("coins"), 40) << "all or none: the small write went with the rest";
    EXPECT_EQ(store.GetString("progress"), "level 3");
    EXPECT_FALSE(store.HasKey("more"));
    store.Close();
    KeyValueStore reopened(File("prefs.db"));
    EXPECT_EQ(reopened.GetInt("coins"), 40);
    EXPECT_EQ(reopened.GetString("progress"), "level 3");
    EXPECT_FALSE(reopened.HasKey("more"));
}

TEST_F(FullDisk, AnAtomicWriteReportsTheFailureAndLeavesTheOldFileAndNoTemp) {
    const std::string file = File("save.json");
    ASSERT_TRUE(Files::WriteAllTextAtomic(file, "old"));
    Fill();
    auto written = Files::WriteAllTextAtomic(file, kLarge);
    EXPECT_FALSE(written);
    // The error names the file that was asked for, so a caller can tell which write failed.
    EXPECT_NE(written.error().find("save.json"), std::string::npos) << written.error();
    EXPECT_EQ(Files::ReadAllText(file).value(), "old");
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST_F(FullDisk, AJsonStoreSaveReportsTheFailureAndTheStoredRecordStillLoads) {
    JsonFileStore store(File("progress.json"));
    ASSERT_TRUE(store.Save(Progress{3, "bridge"}));
    Fill();
    // The new record differs in both fields, so the checks below would notice even a partly
    // replaced file.
    EXPECT_FALSE(store.Save(Progress{4, kLarge}));
    engine::JsonFileLoad info;
    Progress loaded = store.Load<Progress>(&info);
    // The status matters as well as the values: a damaged file would come back as Corrupt, with
    // defaults.
    EXPECT_EQ(info.status, JsonLoadStatus::Loaded);
    EXPECT_EQ(loaded.level, 3);
    EXPECT_EQ(loaded.name, "bridge");
}
