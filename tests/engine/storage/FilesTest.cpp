/*
 * Writes, reads, deletes and sets aside real files in a temporary folder made new for each test,
 * then checks the results and what is left in the folder. Failures are expected back as values
 * whose error text names the path or the limit, not as exceptions. The path checks at the end work
 * on strings alone and touch no disk.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/Path.h"

using engine::Files;
using engine::Path;

namespace {

// Counts files and folders directly inside the folder, so a temp file left by a write would show
// as one more.
int EntriesIn(const std::string& folder) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

}  // namespace

TEST(Files, AtomicWriteReplacesWholeFileAndLeavesNoTempBehind) {
    TempFolder dir;
    std::string file = dir.File("save.json");
    // The first text is the longer one, so writing over it in place without cutting it would leave
    // a tail behind "second".
    ASSERT_TRUE(Files::WriteAllTextAtomic(file, "first version, longer than the second"));
    ASSERT_TRUE(Files::WriteAllTextAtomic(file, "second"));
    auto read = Files::ReadAllText(file);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read.value(), "second");
    EXPECT_EQ(EntriesIn(dir.path()), 1);
}

TEST(Files, FailuresComeBackAsErrorsNamingTheFile) {
    TempFolder dir;
    // The write does not create missing folders: it fails and leaves nothing at the path.
    std::string missingFolder = dir.File("no-such-folder/save.json");
    auto write = Files::WriteAllTextAtomic(missingFolder, "x");
    EXPECT_FALSE(write);
    EXPECT_NE(write.error().find("no-such-folder"), std::string::npos) << write.error();
    EXPECT_FALSE(Files::Exists(missingFolder));

    auto read = Files::ReadAllText(dir.File("absent"));
    EXPECT_FALSE(read);
    EXPECT_NE(read.error().find("absent"), std::string::npos) << read.error();

    ASSERT_TRUE(Files::WriteAllTextAtomic(dir.File("big"), std::string(100, 'a')));
    // 100 bytes against a limit of 99: one byte too many gives an error, not a shortened text.
    auto tooBig = Files::ReadAllText(dir.File("big"), 99);
    EXPECT_FALSE(tooBig);
    EXPECT_NE(tooBig.error().find("over the limit"), std::string::npos) << tooBig.error();

    // Deleting a file that is not there counts as success, since the result is the same.
    EXPECT_TRUE(Files::Delete(dir.File("absent")));
    EXPECT_FALSE(Files::Exists(dir.path())) << "a folder is not a file";
}

TEST(Files, KeepAsideNeverOverwritesAnEarlierKeptCopy) {
    TempFolder dir;
    std::string file = dir.File("data");
    std::string moved;
    ASSERT_TRUE(Files::WriteAllTextAtomic(file, "one"));
    ASSERT_TRUE(Files::KeepAside(file, &moved));
    EXPECT_EQ(moved, file + ".corrupt-1");
    ASSERT_TRUE(Files::WriteAllTextAtomic(file, "two"));
    // The name ending in 1 is taken by the first copy, so this one gets 2.
    ASSERT_TRUE(Files::KeepAside(file, &moved));
    EXPECT_EQ(moved, file + ".corrupt-2");
    EXPECT_FALSE(Files::Exists(file));
    EXPECT_EQ(Files::ReadAllText(file + ".corrupt-1").value(), "one");
    EXPECT_EQ(Files::ReadAllText(file + ".corrupt-2").value(), "two");
    // The file itself was moved away above, so a further call has nothing to move and reports
    // failure.
    EXPECT_FALSE(Files::KeepAside(file)) << "nothing to keep aside";
}

TEST(Path, CombineAndSplit) {
    struct Case {
        const char* first;
        const char* second;
        const char* joined;
    };
    const Case cases[] = {
        {"/data", "prefs.db", "/data/prefs.db"},
        {"/data/", "prefs.db", "/data/prefs.db"},
        {"", "prefs.db", "prefs.db"},
        {"/data", "", "/data"},
        {"/data", "/abs/file", "/abs/file"},
    };
    // An empty part adds no separator, a trailing slash is not doubled, and an absolute second
    // path replaces the first.
    for (const Case& c : cases) EXPECT_EQ(Path::Combine(c.first, c.second), c.joined) << c.first << " + " << c.second;
    EXPECT_EQ(Path::GetFileName("/a/b/c.txt"), "c.txt");
    EXPECT_EQ(Path::GetFileNameWithoutExtension("/a/b/GameManager.cpp"), "GameManager");
    // The last dot alone starts the extension. A dot that opens the name, or one in a folder's
    // name, does not count.
    EXPECT_EQ(Path::GetFileNameWithoutExtension("c.tar.gz"), "c.tar");
    EXPECT_EQ(Path::GetFileNameWithoutExtension("/a/.profile"), ".profile");
    EXPECT_EQ(Path::GetFileNameWithoutExtension("/a.b/file"), "file");
    EXPECT_EQ(Path::GetDirectoryName("/a/b/c.txt"), "/a/b");
    // A bare name lies in the current folder, so the answer is "." and not an empty string.
    EXPECT_EQ(Path::GetDirectoryName("c.txt"), ".");
    EXPECT_EQ(Path::GetDirectoryName("/c.txt"), "/");
}
