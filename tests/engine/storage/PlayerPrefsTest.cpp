/*
 * Tests the static PlayerPrefs, which opens prefs.db in the persistent data folder on first use
 * and can be moved to another folder. Its state outlives a single test, so the fixture closes it
 * and resets Application after each one.
 */
#include <gtest/gtest.h>

#include "support/TempFolder.h"
#include "engine/platform/Application.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"

using engine::Application;
using engine::Files;
using engine::PlayerPrefs;

class PlayerPrefsTest : public ::testing::Test {
protected:
    void TearDown() override {
        PlayerPrefs::Close();
        Application::Reset();
    }
    TempFolder dir;
};

TEST_F(PlayerPrefsTest, OpensLazilyInTheDataFolderAndKeepsWrites) {
    Application::SetPersistentDataPath(dir.path());
    // Drops a store that may still be open, so that the read below has to open one in the folder
    // just set.
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetInt("currentLevel"), 0);
    EXPECT_TRUE(Files::Exists(dir.File("prefs.db")));

    PlayerPrefs::SetInt("currentLevel", 4);
    PlayerPrefs::SetFloat("sessionNumber", 2.0f);
    PlayerPrefs::SetString("IABConsent_SubjectToGDPR", "1");
    PlayerPrefs::Close();

    // The first read after Close opens the file again, so these values come from disk.
    EXPECT_EQ(PlayerPrefs::GetInt("currentLevel"), 4);
    EXPECT_EQ(PlayerPrefs::GetFloat("sessionNumber"), 2.0f);
    EXPECT_EQ(PlayerPrefs::GetString("IABConsent_SubjectToGDPR"), "1");
    EXPECT_TRUE(PlayerPrefs::HasKey("currentLevel"));
    PlayerPrefs::DeleteKey("currentLevel");
    EXPECT_FALSE(PlayerPrefs::HasKey("currentLevel"));
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    EXPECT_FALSE(PlayerPrefs::HasKey("sessionNumber"));
}

TEST_F(PlayerPrefsTest, ReopenInSwitchesToAnotherFolder) {
    TempFolder other;
    PlayerPrefs::ReopenIn(dir.path());
    PlayerPrefs::SetInt("tutorial1", 1);
    PlayerPrefs::ReopenIn(other.path());
    EXPECT_FALSE(PlayerPrefs::HasKey("tutorial1"));
    EXPECT_EQ(PlayerPrefs::GetInt("tutorial1", 9), 9);
    // Going back to the first folder finds its value again: switching leaves the old file as it
    // was.
    PlayerPrefs::ReopenIn(dir.path());
    EXPECT_EQ(PlayerPrefs::GetInt("tutorial1"), 1);
}
