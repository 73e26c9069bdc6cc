// What an atomic write replaces keeps what it was: its mode, and a link stays a link to the
// file that gets the new content. Temp files that interrupted writes left behind go.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/TempFolder.h"
#include "engine/storage/Files.h"

using engine::Files;
namespace fs = std::filesystem;

namespace {

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// The pid of a process that has ended.
pid_t GonePid() {
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

}  // namespace

TEST(AtomicWrite, TheReplacedFileKeepsItsMode) {
    for (mode_t mode : {0600, 0640, 0644, 0755, 0400}) {
        TempFolder dir;
        const std::string file = dir.File("save.json");
        ASSERT_TRUE(Files::WriteAllTextAtomic(file, "old"));
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        ASSERT_TRUE(Files::WriteAllTextAtomic(file, "new")) << std::oct << mode;
        EXPECT_EQ(ModeOf(file), mode) << std::oct << mode;
        EXPECT_EQ(Files::ReadAllText(file).value(), "new");
    }
}

TEST(AtomicWrite, ALinkStaysALinkAndItsTargetGetsTheNewText) {
    struct Case {
        const char* what;
        const char* link;    // written through
        const char* target;  // what the link names, relative to the folder or absolute
    };
    const Case cases[] = {
        {"relative link", "save.json", "real/save.json"},
        {"link to a link", "save.json", "middle.json"},
        {"absolute link", "save.json", nullptr},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        fs::create_directories(dir.File("real"));
        const std::string real = dir.File("real/save.json");
        ASSERT_TRUE(Files::WriteAllTextAtomic(real, "old"));
        ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
        if (std::string(c.what) == "link to a link") fs::create_symlink("real/save.json", dir.File("middle.json"));
        fs::create_symlink(c.target != nullptr ? std::string(c.target) : real, dir.File(c.link));

        ASSERT_TRUE(Files::WriteAllTextAtomic(dir.File(c.link), "new")) << c.what;
        EXPECT_TRUE(fs::is_symlink(dir.File(c.link))) << c.what;
        EXPECT_EQ(Files::ReadAllText(real).value(), "new") << c.what;
        EXPECT_EQ(ModeOf(real), 0600u) << c.what;
        EXPECT_EQ(Files::ReadAllText(dir.File(c.link)).value(), "new") << c.what;
    }
}

TEST(AtomicWrite, ALinkToAFileNotYetMadeMakesIt) {
    TempFolder dir;
    fs::create_directories(dir.File("real"));
    fs::create_symlink("real/save.json", dir.File("save.json"));
    ASSERT_TRUE(Files::WriteAllTextAtomic(dir.File("save.json"), "first"));
    EXPECT_TRUE(fs::is_symlink(dir.File("save.json")));
    EXPECT_EQ(Files::ReadAllText(dir.File("real/save.json")).value(), "first");
}

TEST(AtomicWrite, TempFilesOfWritersThatAreGoneAreRemovedAndNothingElse) {
    TempFolder dir;
    const std::string gone = std::to_string(GonePid());
    const std::string self = std::to_string(::getpid());
    struct Entry {
        std::string name;
        bool removed;
    };
    const Entry entries[] = {
        {"save.json.tmp-" + gone + "-3", true},
        {"prefs.db.tmp-" + gone + "-0", true},
        {"save.json.tmp-" + self + "-9", false},   // this run's own
        {"save.json.tmp-1-0", false},              // a writer still running
        {"save.json.tmp-" + gone + "-x", false},   // not a name of ours
        {".tmp-" + gone + "-1", false},            // no file it was for
        {"notes.tmp-" + gone, false},
        {"save.json", false},
    };
    for (const Entry& e : entries) ASSERT_TRUE(Files::WriteAllTextAtomic(dir.File(e.name), "x")) << e.name;
    auto removed = Files::RemoveStaleTemps(dir.path());
    ASSERT_TRUE(removed) << removed.error();
    EXPECT_EQ(removed.value(), 2);
    for (const Entry& e : entries) EXPECT_EQ(Files::Exists(dir.File(e.name)), !e.removed) << e.name;
}

TEST(AtomicWrite, TheFirstWriteIntoAFolderSweepsItsStaleTemps) {
    TempFolder dir;
    const std::string stale = dir.File("save.json.tmp-" + std::to_string(GonePid()) + "-0");
    {
        // Made behind the writer's back, as an interrupted earlier run would have left it.
        FILE* f = std::fopen(stale.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    ASSERT_TRUE(Files::WriteAllTextAtomic(dir.File("save.json"), "new"));
    EXPECT_FALSE(fs::exists(stale));
}
