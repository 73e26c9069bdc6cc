// The scene save system over real files: states come back before the first frame of the
// next run, states of objects not in the scene survive a write, and a damaged file or a
// refused state is kept beside the slot instead of being written over.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SaveSystem.h"
#include "engine/core/Saveable.h"
#include "engine/platform/Application.h"
#include "engine/storage/Files.h"
#include "support/TempFolder.h"
#include "support/WorldFixture.h"

namespace {

using engine::SaveSystem;

// Keeps one text; records what it held when its first frame came.
class Note : public engine::MonoBehaviour, public engine::ISaveable {
public:
    std::string text;
    // Differs from any text the tests store, so a Start that did not run is not mistaken for one
    // that saw an empty text.
    std::string atStart = "(no first frame)";
    // When false, OnLoad turns the stored state down.
    bool accept = true;
    bool wantsSaving = true;
    int loads = 0;

    std::string_view SaveKey() const override { return "Note"; }
    std::string OnSave() override { return text; }
    bool OnLoad(std::string_view data) override {
        // Counted before the refusal, so loads tells whether a state was offered, not whether it
        // was taken. A refused state leaves text as it was.
        ++loads;
        if (!accept) return false;
        text = std::string(data);
        return true;
    }
    bool OnSaveCondition() override { return wantsSaving; }
    void Start() override { atStart = text; }
};

class SaveSystemTest : public engine::testing::WorldFixture {
protected:
    SaveSystemTest() { UseFolder(); }
    void UseFolder() { world().Service<SaveSystem>().SetFolder(folder_.path()); }
    // Stands for quitting and starting again: the world is replaced while folder_ and its files
    // stay. The save system is a service of the world, so the folder has to be set again.
    // References to objects of the earlier run must not be used afterwards.
    void NextRun() {
        ResetWorld();
        UseFolder();
    }
    // The text is set before the Saveable is added. A stored state is back by the time this method
    // returns, and setting the text after that would write over it.
    Note& Make(const std::string& id, const std::string& text = "") {
        engine::GameObject& go = Create(id.empty() ? "Anonymous" : id);
        Note& note = go.AddComponent<Note>();
        note.text = text;
        go.AddComponent<engine::Saveable>().saveIdentifier = id;
        return note;
    }
    std::string SlotFile() const { return folder_.File("SaveGame0.json"); }
    std::string FileText(const std::string& path) const { return engine::Files::ReadAllText(path).value(); }

    TempFolder folder_;
};

TEST_F(SaveSystemTest, AStateWrittenInOneRunIsBackBeforeTheFirstFrameOfTheNext) {
    Make("Board", "first run");
    ASSERT_TRUE(SaveSystem::Current().WriteActiveSlotToDisk());
    // Compares the whole file, so member order and the lack of spaces are part of what is checked.
    EXPECT_EQ(FileText(SlotFile()), R"({"version":1,"objects":{"Board":{"Note":"first run"}}})");
    NextRun();
    Note& again = Make("Board");
    // Read before any frame is stepped, which shows that the state arrives while the object is
    // being set up.
    EXPECT_EQ(again.text, "first run");
    StepFrames(1);
    EXPECT_EQ(again.atStart, "first run");
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(SaveSystemTest, ObjectsNotInTheSceneKeepTheirStatesAndOnesThatWentLeaveTheirLast) {
    Make("A", "a1");
    Note& b = Make("B", "b1");
    SaveSystem::Current().WriteActiveSlotToDisk();
    NextRun();
    Note& a = Make("A");
    a.text = "a2";
    SaveSystem::Current().WriteActiveSlotToDisk();
    // B was not made in this run, so its "b1" can only come from the file read earlier. Writing
    // just the living objects would lose it.
    EXPECT_EQ(FileText(SlotFile()), R"({"version":1,"objects":{"A":{"Note":"a2"},"B":{"Note":"b1"}}})");
    // An object that goes leaves its last state; it is written when the application pauses.
    a.text = "a3";
    engine::Destroy(&a.gameObject());
    // Lets the destruction take effect, so that "a3" is handed over before the pause asks for a
    // write.
    StepFrames(1);
    // The pause causes the write; the second call returns the application to its running state.
    engine::Application::SetPaused(true);
    engine::Application::SetPaused(false);
    EXPECT_EQ(FileText(SlotFile()), R"({"version":1,"objects":{"A":{"Note":"a3"},"B":{"Note":"b1"}}})");
    (void)b;
}

TEST_F(SaveSystemTest, AComponentThatDoesNotWantSavingKeepsItsStoredState) {
    Make("A", "kept");
    SaveSystem::Current().WriteActiveSlotToDisk();
    NextRun();
    Note& a = Make("A");
    a.wantsSaving = false;
    // Making the object brought "kept" back. The text is changed so that a write which ignored
    // OnSaveCondition would show up in the file.
    a.text = "not this";
    SaveSystem::Current().WriteActiveSlotToDisk();
    EXPECT_EQ(FileText(SlotFile()), R"({"version":1,"objects":{"A":{"Note":"kept"}}})");
}

TEST_F(SaveSystemTest, ADamagedSlotFileIsLoggedKeptAsideAndTheSlotStartsEmpty) {
    std::string deep(50, '[');
    struct Case {
        const char* what;
        std::string text;
    };
    // The first and last texts end before their JSON is complete. The six between them parse as
    // JSON but break the save format, so they test the checks on its members and version.
    const std::vector<Case> cases{
        {"truncated", R"({"version":1,"objects":{"A":{"Note":"x)"},
        {"not an object", "[1,2]"},
        {"a state that is not text", R"({"version":1,"objects":{"A":{"Note":5}}})"},
        {"an object that is not a table", R"({"version":1,"objects":{"A":"x"}})"},
        {"a later version", R"({"version":2,"objects":{}})"},
        {"no version", R"({"objects":{}})"},
        {"an unknown member", R"({"version":1,"objects":{},"extra":0})"},
        {"nested too deep", deep},
    };
    for (const Case& c : cases) {
        // Starts each case with an empty folder, so that its kept copy gets the number 1 again.
        std::filesystem::remove_all(folder_.path());
        std::filesystem::create_directories(folder_.path());
        ASSERT_TRUE(engine::Files::WriteAllTextAtomic(SlotFile(), c.text));
        NextRun();
        // Clears errors of the case before, so the count of 1 below belongs to this one alone.
        log().Clear();
        Note& a = Make("A", "fresh");
        EXPECT_EQ(a.text, "fresh") << c.what;
        // Nothing from a damaged file is offered to the object, not even as an attempt that it
        // could refuse.
        EXPECT_EQ(a.loads, 0) << c.what;
        EXPECT_EQ(errorCount(), 1) << c.what;
        EXPECT_EQ(FileText(SlotFile() + ".corrupt-1"), c.text) << c.what;
        EXPECT_TRUE(SaveSystem::Current().WriteActiveSlotToDisk()) << c.what;
        // Read again after the write, to show that saving the slot leaves the kept copy alone.
        EXPECT_EQ(FileText(SlotFile() + ".corrupt-1"), c.text) << c.what;
    }
}

TEST_F(SaveSystemTest, ARefusedStateIsKeptBesideTheSlotBeforeItIsWrittenOver) {
    Make("A", "old state");
    SaveSystem::Current().WriteActiveSlotToDisk();
    const std::string before = FileText(SlotFile());
    NextRun();
    // Built by hand instead of with Make, because accept must be false before the Saveable offers
    // the stored state.
    engine::GameObject& go = Create("A");
    Note& a = go.AddComponent<Note>();
    a.accept = false;
    a.text = "new state";
    go.AddComponent<engine::Saveable>().saveIdentifier = "A";
    EXPECT_EQ(a.loads, 1);
    // The refusal alone changes nothing on disk. The old file is copied aside only when the write
    // below is about to replace it.
    EXPECT_EQ(FileText(SlotFile()), before);
    ASSERT_TRUE(SaveSystem::Current().WriteActiveSlotToDisk());
    EXPECT_EQ(FileText(SlotFile() + ".corrupt-1"), before);
    EXPECT_EQ(FileText(SlotFile()), R"({"version":1,"objects":{"A":{"Note":"new state"}}})");
    // Only once: the next write has nothing to keep.
    ASSERT_TRUE(SaveSystem::Current().WriteActiveSlotToDisk());
    EXPECT_FALSE(engine::Files::Exists(SlotFile() + ".corrupt-2"));
}

TEST_F(SaveSystemTest, TwoObjectsSavedUnderOneIdentifierAreRefusedAndTheFirstKeepsIt) {
    Make("Same", "one");
    Note& second = Make("Same", "two");
    // The second object is reported when it is set up, before any write is asked for.
    EXPECT_EQ(errorCount(), 1);
    SaveSystem::Current().WriteActiveSlotToDisk();
    EXPECT_EQ(FileText(SlotFile()), R"({"version":1,"objects":{"Same":{"Note":"one"}}})");
    (void)second;
}

TEST_F(SaveSystemTest, WithoutAnIdentifierTheObjectsPathNamesItAndSlotsAreApart) {
    engine::GameObject& canvas = Create("Canvas");
    engine::GameObject& board = Create("Board", &canvas.transform());
    board.AddComponent<Note>().text = "in slot 0";
    // No saveIdentifier is given, so the key is built from the names along the hierarchy, joined
    // with a slash.
    auto& saveable = board.AddComponent<engine::Saveable>();
    EXPECT_EQ(saveable.identifier(), "Canvas/Board");
    SaveSystem::Current().WriteActiveSlotToDisk();
    SaveSystem::Current().SetActiveSlot(1);
    // Changed after the switch of slots, so the two files must differ: slot 0 keeps the earlier
    // text and slot 1 gets this one.
    board.GetComponent<Note>()->text = "in slot 1";
    SaveSystem::Current().WriteActiveSlotToDisk();
    EXPECT_EQ(FileText(SlotFile()), R"({"version":1,"objects":{"Canvas/Board":{"Note":"in slot 0"}}})");
    EXPECT_EQ(FileText(folder_.File("SaveGame1.json")), R"({"version":1,"objects":{"Canvas/Board":{"Note":"in slot 1"}}})");
    SaveSystem::Current().SetActiveSlot(0);
    // The component still holds "in slot 1" from above. Reloading gives the stored state to an
    // object that already exists, without making it anew.
    SaveSystem::Current().ReloadActiveSlotFromDisk();
    EXPECT_EQ(board.GetComponent<Note>()->text, "in slot 0");
}

}  // namespace
