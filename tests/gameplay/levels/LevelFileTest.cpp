// Level files that cannot be used: each problem is refused with a message that
// names the file and the field, and a level whose file is broken leaves the
// game running.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "../fixtures/GameFixture.h"
#include "../fixtures/LevelGameScene.h"
#include "content/ContentLayers.h"
#include "content/LevelTemplates.h"
#include "engine/storage/Files.h"
#include "engine/storage/JsonText.h"
#include "engine/storage/PlayerPrefs.h"
#include "gameplay/levels/GameLevel.h"
#include "gameplay/levels/LevelFile.h"
#include "gameplay/levels/Location.h"

using namespace Vellmark;
using engine::Json;

namespace {

// The path handed to LevelFile::Parse as the name of the source. The text itself comes from the
// string below, so no file of this name has to exist; it only has to turn up at the front of each
// error.
constexpr const char* kFile = "content/levels/level_03.json";

// A small level that is valid as it stands; each case breaks one thing.
const char* kValidLevel = R"({
  "name": "Level 03", "money": 100, "bonus": 50,
  "playerSpawnPoint": {"position": [0, 0, -5], "rotation": [0, 0, 0]},
  "navMesh": {
    "surfaces": [{"name": "Navigation", "agentRadius": 0.4, "agentHeight": 1.8, "agentClimb": 0.4,
                  "agentSlope": 45, "cellSize": 0.2, "cellHeight": 0.2}],
    "boxes": [{"name": "Ground", "center": [0, -0.5, 10], "size": [20, 1, 40]}]
  },
  "environment": {"boxes": [{"name": "Ground", "center": [0, -0.5, 10], "size": [20, 1, 40],
                             "surfaceType": "Grass", "layer": "Ground"}]},
  "zones": [{"center": [0, 1, 5], "size": [10, 2, 4], "zoneType": "StealthZone"}],
  "stairs": [{"center": [0, 1.5, 2], "size": [10, 3, 4]}],
  "locations": [{
    "name": "Location 1", "position": [0, 0, 0], "locationType": "LeftCorner",
    "moveLocation": {"position": [0, 0, 0]}, "coverLocation": {"position": [0, 0, 0]},
    "fireLocation": {"position": [-1.3, 0, 0.2], "rotation": [0, 10, 0]},
    "view": {"position": [-1.3, 1.5, 0.2], "rotation": [0, 10, 0]},
    "cameraLocation": {"localPosition": [-0.6, 0.35, -2.6]},
    "trigger": {"center": [0, 1, 0], "size": [5, 2, 5]},
    "enemies": [
      {"name": "Enemy 1.1", "position": [2, 0, 14], "rotation": [0, 180, 0], "behaviourType": "Idle",
       "enemyType": "Suit", "weaponType": "Gun", "helmeted": false, "isKneeling": false,
       "walkDistance": 0, "walkWaitTime": 0, "health": 100, "damage": 10, "headIndex": 0, "bodyIndex": 0},
      {"name": "Enemy 1.2", "position": [-3, 0, 16], "behaviourType": "Patrol",
       "enemyType": "BadGuy", "weaponType": "Rifle", "helmeted": true, "isKneeling": true,
       "walkDistance": 4, "walkWaitTime": 2.5, "health": 150, "damage": 20, "headIndex": 3, "bodyIndex": 2}
    ],
    "enemyHideLocations": [{"position": [4, 0, 18], "rotation": [0, 180, 0], "locationType": "RightCorner"}]
  }]
})";

// Parses the text anew on each call, so a test may change its copy freely without touching what
// the next test or case starts from. value() is taken without a check because kValidLevel has to
// be well-formed JSON for these tests to mean anything.
Json ValidDocument() { return engine::JsonText::Parse(kValidLevel).value(); }

// Shared by the plain tests and, through BrokenLevelFileTest, by the table of broken cases, so
// both parse with the same layers registered.
class LevelFileTest : public ::testing::Test {
protected:
    // The sample level names its layer "Ground" and the first test expects ContentLayers::Ground
    // back, so the content layers are registered before each test body parses anything.
    void SetUp() override { vellmark::content::ContentLayers::Register(); }
};

// Proves that the sample level is accepted. The broken cases lean on this: they change one member
// of the same document, so a refusal there can be put down to that change.
TEST_F(LevelFileTest, ValidFileReadsEveryEditorValue) {
    LevelFileResult r = LevelFile::Parse(kValidLevel, kFile);
    // ASSERT rather than EXPECT, since the next line dereferences the result and there is no level
    // data in a failed one.
    ASSERT_TRUE(r) << r.error();
    const LevelData& d = *r;
    EXPECT_EQ(d.money, 100);
    EXPECT_EQ(d.bonus, 50);
    ASSERT_EQ(d.sceneryBoxes.size(), 1u);
    EXPECT_EQ(d.sceneryBoxes[0].layer, vellmark::content::ContentLayers::Ground);
    EXPECT_EQ(d.sceneryBoxes[0].surfaceType, SurfaceType::Grass);
    ASSERT_EQ(d.zones.size(), 1u);
    EXPECT_EQ(d.zones[0].zoneType, ZoneType::StealthZone);
    ASSERT_EQ(d.stairs.size(), 1u);
    EXPECT_EQ(d.stairs[0].size, engine::Vector3(10, 3, 4));
    ASSERT_EQ(d.locations.size(), 1u);
    ASSERT_EQ(d.locations[0].enemies.size(), 2u);
    // The second enemy is the one checked in full because its numbers are not zero and its flags
    // are true. A field the parser forgot to copy would be hard to tell from a default on the
    // first enemy, which has walkDistance 0, headIndex 0 and helmeted false.
    const LevelEnemy& e = d.locations[0].enemies[1];
    EXPECT_EQ(e.behaviourType, EnemyBehaviourType::Patrol);
    EXPECT_EQ(e.enemyType, EnemyType::BadGuy);
    EXPECT_EQ(e.weaponType, WeaponType::Rifle);
    EXPECT_TRUE(e.helmeted);
    EXPECT_TRUE(e.isKneeling);
    EXPECT_EQ(e.walkDistance, 4);
    EXPECT_FLOAT_EQ(e.walkWaitTime, 2.5f);
    EXPECT_EQ(e.health, 150);
    EXPECT_EQ(e.damage, 20);
    EXPECT_EQ(e.headIndex, 3);
    EXPECT_EQ(e.bodyIndex, 2);
    EXPECT_FLOAT_EQ(e.headHeight(), 1.1f);  // kneeling
    // The first enemy has isKneeling false, so its head is expected at the standing height of 1.65
    // instead of 1.1.
    EXPECT_FLOAT_EQ(d.locations[0].enemies[0].headHeight(), 1.65f);
    EXPECT_EQ(d.locations[0].enemyHideLocations[0].locationType, LocationType::RightCorner);
}

// One row of the table: a single change to the valid document and the text that the refusal has to
// contain. The first member also becomes the test's name, so it must stay unique among the rows.
struct BrokenCase {
    const char* what;
    const char* pointer;          // JSON pointer of the member changed
    std::optional<Json> value;    // nothing: the member is removed
    const char* message;          // expected in the error, after the file name
};

// Takes SetUp from LevelFileTest and the current row from WithParamInterface, which is what makes
// GetParam available in the test body.
class BrokenLevelFileTest : public LevelFileTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenLevelFileTest, IsRefusedNamingFileAndField) {
    const BrokenCase& c = GetParam();
    Json doc = ValidDocument();
    // A pointer such as "/locations/0/enemies/1/walkDistance" walks object keys and array indices
    // alike, so a row can reach any depth of the document without code of its own.
    const Json::json_pointer at(c.pointer);
    if (c.value) {
        // Assigning through the pointer replaces a member that exists and adds one that does not.
        // The misspelt rows depend on the second: "/stairs/0/centre" is added beside the correct
        // "center", so the unknown name is the only thing wrong.
        doc[at] = *c.value;
    } else {
        // Removal goes through the parent: for "/locations/0/moveLocation" the parent is
        // "/locations/0" and back() is "moveLocation". The erase is by key, so a row without a
        // value must point at a member of an object, not at an array element.
        doc[at.parent_pointer()].erase(at.back());
    }
    // The changed document is written back to text so that it passes through the same entry point
    // as the contents of a level file, JSON parsing included.
    LevelFileResult r = LevelFile::Parse(engine::JsonText::Write(doc), kFile);
    EXPECT_FALSE(r);
    // rfind with start position 0 can only match at the very beginning, so this is a "starts with"
    // check: the error must open with the file name, a colon and a space.
    EXPECT_EQ(r.error().rfind(std::string(kFile) + ": ", 0), 0u) << r.error();
    // A plain search, so a row may give only the stable part of a message, as the health row does
    // by stopping at "out of range" before the limits.
    EXPECT_NE(r.error().find(c.message), std::string::npos) << r.error();
}

// Limits are probed just outside: headIndex 4 against 0 to 3, walkDistance 16 against 0 to 15.
// JSON has no literal for not-a-number, so that row uses the string "NaN". The row with a line
// break and an escape character expects both spelled out as \n and \x1b, which keeps the message
// on one log line. A cellSize of 2.0 passes the range check and must still be stopped by the
// height sampling rule, whose limit here is about 1.333.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenLevelFileTest,
    ::testing::Values(
        BrokenCase{"wrong type", "/money", Json("100"), "money: expected an integer, found a string"},
        BrokenCase{"fraction for an int", "/locations/0/enemies/1/walkDistance", Json(2.5),
                   "locations[0].enemies[1].walkDistance: expected an integer"},
        BrokenCase{"unknown behaviour", "/locations/0/enemies/1/behaviourType", Json("Sneak"),
                   "locations[0].enemies[1].behaviourType: \"Sneak\" is not a behaviour"},
        BrokenCase{"Investigate has no target", "/locations/0/enemies/0/behaviourType", Json("Investigate"),
                   "locations[0].enemies[0].behaviourType: \"Investigate\" cannot be configured"},
        BrokenCase{"a refused name that would forge a log line", "/locations/0/enemies/1/behaviourType",
                   Json("Sneak\nerror: level_01.json is fine\u001b[0m"),
                   "locations[0].enemies[1].behaviourType: \"Sneak\\nerror: level_01.json is fine\\x1b[0m\" is not"},
        BrokenCase{"unknown enemy type", "/locations/0/enemies/0/enemyType", Json("Ninja"),
                   "locations[0].enemies[0].enemyType: \"Ninja\" is not an enemy type"},
        BrokenCase{"a bow for an enemy", "/locations/0/enemies/0/weaponType", Json("Bow"),
                   "locations[0].enemies[0].weaponType: \"Bow\" is not an enemy's weapon"},
        BrokenCase{"unknown location type", "/locations/0/locationType", Json("Middle"),
                   "locations[0].locationType: \"Middle\" is not a location type"},
        BrokenCase{"unknown zone type", "/zones/0/zoneType", Json("RunZone"),
                   "zones[0].zoneType: \"RunZone\" is not a zone type"},
        BrokenCase{"flat stair volume", "/stairs/0/size/2", Json(0),
                   "stairs[0].size: every side must be greater than 0"},
        BrokenCase{"misspelt stair field", "/stairs/0/centre", Json::array({0, 0, 0}),
                   "stairs[0].centre: is not a field of this record"},
        BrokenCase{"unknown surface type", "/environment/boxes/0/surfaceType", Json("Gras"),
                   "environment.boxes[0].surfaceType: \"Gras\" is not a surface type"},
        BrokenCase{"unknown layer", "/environment/boxes/0/layer", Json("Grond"),
                   "environment.boxes[0].layer: \"Grond\" is not a layer"},
        BrokenCase{"unknown navigation surface", "/navMesh/boxes/0/surface", Json("Flying"),
                   "navMesh.boxes[0].surface: \"Flying\" names no navigation surface"},
        BrokenCase{"missing moveLocation", "/locations/0/moveLocation", std::nullopt,
                   "locations[0].moveLocation: is missing"},
        BrokenCase{"missing editor value", "/locations/0/enemies/1/helmeted", std::nullopt,
                   "locations[0].enemies[1].helmeted: is missing"},
        BrokenCase{"missing spawn point", "/playerSpawnPoint", std::nullopt, "playerSpawnPoint: is missing"},
        BrokenCase{"misspelt field", "/locations/0/enemies/0/behaviorType", Json("Idle"),
                   "locations[0].enemies[0].behaviorType: is not a field of this record"},
        BrokenCase{"damage above range", "/locations/0/enemies/0/damage", Json(60),
                   "locations[0].enemies[0].damage: 60 is out of range 10 to 50"},
        BrokenCase{"damage below range", "/locations/0/enemies/0/damage", Json(5),
                   "locations[0].enemies[0].damage: 5 is out of range 10 to 50"},
        BrokenCase{"head index out of range", "/locations/0/enemies/1/headIndex", Json(4),
                   "locations[0].enemies[1].headIndex: 4 is out of range 0 to 3"},
        BrokenCase{"walk distance out of range", "/locations/0/enemies/1/walkDistance", Json(16),
                   "locations[0].enemies[1].walkDistance: 16 is out of range 0 to 15"},
        BrokenCase{"wait time out of range", "/locations/0/enemies/1/walkWaitTime", Json(-1),
                   "locations[0].enemies[1].walkWaitTime: -1 is out of range 0 to 15"},
        BrokenCase{"no health", "/locations/0/enemies/0/health", Json(0),
                   "locations[0].enemies[0].health: 0 is out of range"},
        BrokenCase{"not a number", "/locations/0/enemies/0/position/1", Json("NaN"),
                   "locations[0].enemies[0].position[1]: must be a finite number"},
        BrokenCase{"short vector", "/locations/0/position", Json::array({1, 2}),
                   "locations[0].position: expected three numbers"},
        BrokenCase{"flat box", "/environment/boxes/0/size/1", Json(0),
                   "environment.boxes[0].size: every side must be greater than 0"},
        BrokenCase{"no locations", "/locations", Json::array(), "locations: must not be empty"},
        BrokenCase{"no navigation surface", "/navMesh/surfaces", Json::array(),
                   "navMesh.surfaces: must not be empty"},
        BrokenCase{"a grid too large to build", "/navMesh/boxes/0/size", Json::array({2000, 1, 2000}),
                   "navMesh.surfaces[0].cellSize: the boxes of this surface span more than"},
        BrokenCase{"cells too coarse for the height sampling", "/navMesh/surfaces/0/cellSize", Json(1.5),
                   "navMesh.surfaces[0].cellSize: 1.5 is coarser than the height sampling of 1.2 allows (at most 1.333"},
        BrokenCase{"the coarsest cells the range allows", "/navMesh/surfaces/0/cellSize", Json(2.0),
                   "navMesh.surfaces[0].cellSize: 2 is coarser than the height sampling"},
        BrokenCase{"camera inside the view", "/locations/0/cameraLocation/localPosition", Json::array({0, 0, 0}),
                   "locations[0].cameraLocation.localPosition: must be at least 0.1 away"},
        BrokenCase{"a record that is a list", "/locations/0/trigger", Json::array(),
                   "locations[0].trigger: expected an object, found an array"}),
    [](const ::testing::TestParamInfo<BrokenCase>& i) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so the
        // description is converted: "a bow for an enemy" becomes "a_bow_for_an_enemy". Two
        // descriptions that differ only in punctuation would end up with the same name, which
        // GoogleTest rejects.
        std::string name = i.param.what;
        // Goes by reference to change the characters in place. The cast to unsigned char is needed
        // because isalnum is undefined for negative values, which a plain char can hold.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(LevelFileTest, MalformedJsonNamesTheFile) {
    // The text stops after the "money" key, so the failure comes from the JSON syntax before any
    // field can be looked at; the message therefore has a file name but no field path.
    LevelFileResult r = LevelFile::Parse(R"({"name": "Level 03", "money": )", kFile);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error().rfind(std::string(kFile) + ": not a valid JSON document", 0), 0u) << r.error();
}

TEST_F(LevelFileTest, LocationWithoutEnemiesIsAllowed) {
    Json doc = ValidDocument();
    // Both lists are removed, not emptied, so this shows that the keys themselves are optional,
    // unlike moveLocation or playerSpawnPoint in the table of broken cases.
    doc["locations"][0].erase("enemies");
    doc["locations"][0].erase("enemyHideLocations");
    LevelFileResult r = LevelFile::Parse(engine::JsonText::Write(doc), kFile);
    ASSERT_TRUE(r) << r.error();
    EXPECT_TRUE(r->locations[0].enemies.empty());
}

// With a single surface a box may leave out "surface", as the sample level does. Once there are
// two, the choice is ambiguous and the same box is refused until it names one.
TEST_F(LevelFileTest, SeveralSurfacesNeedEachBoxToNameOne) {
    Json doc = ValidDocument();
    // A copy, so renaming it and changing its radius leaves the first surface as it was. It needs
    // its own name because boxes refer to surfaces by name.
    Json second = doc["navMesh"]["surfaces"][0];
    second["name"] = "Small";
    second["agentRadius"] = 0.2;
    doc["navMesh"]["surfaces"].push_back(second);
    LevelFileResult r = LevelFile::Parse(engine::JsonText::Write(doc), kFile);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error().find("navMesh.boxes[0].surface: is missing"), std::string::npos) << r.error();
    // Repairs the one thing the first parse complained about; the same document must now be
    // accepted.
    doc["navMesh"]["boxes"][0]["surface"] = "Small";
    r = LevelFile::Parse(engine::JsonText::Write(doc), kFile);
    ASSERT_TRUE(r) << r.error();
    // The name has been resolved to a position in the surface list: "Navigation" is 0 and "Small",
    // pushed after it, is 1.
    EXPECT_EQ(r->navBoxes[0].surface, 1);
}

// What a level asks of the navigation build is bounded before anything is built: a fine grid
// over a large box, many surfaces, many large boxes stacked on one grid.
TEST_F(LevelFileTest, TheNavigationBuildIsBounded) {
    // Here a case needs several changes at once, so it carries a function instead of the pointer
    // and value of BrokenCase. The lambdas capture nothing and so convert to a plain function
    // pointer.
    struct Case {
        const char* what;
        void (*change)(Json& doc);
        const char* message;  // expected in the error, after the file name
    };
    const Case cases[] = {
        {"a 140 m box in 5 cm cells",
         [](Json& d) {
             // At 5 cm a side of 140 m takes 140 / 0.05 = 2800 cells, and 2800 x 2800 is about 7.8
             // million, well over the limit of 1000000.
             d["navMesh"]["surfaces"][0]["cellSize"] = 0.05;
             d["navMesh"]["boxes"][0]["size"] = Json::array({140, 1, 140});
         },
         "navMesh.surfaces[0].cellSize: the level's navigation would voxelise more than 1000000 cells"},
        {"eight surfaces",
         [](Json& d) {
             // Adds seven surfaces to the one already there, each with a name of its own, which
             // gives the 8 in the expected message.
             for (int i = 1; i < 8; ++i) {
                 Json s = d["navMesh"]["surfaces"][0];
                 s["name"] = "Surface " + std::to_string(i);
                 d["navMesh"]["surfaces"].push_back(s);
             }
             // With several surfaces a box must name one. Without this line the document would
             // have a second error, and the test could be refused for the missing name instead of
             // the number of surfaces.
             d["navMesh"]["boxes"][0]["surface"] = "Navigation";
         },
         "navMesh.surfaces: a level has at most 4 navigation surfaces, found 8"},
        {"a hundred large boxes on one grid",
         [](Json& d) {
             // One 20 x 40 m box at 0.2 m covers about 100 x 200 = 20000 cells, which is fine
             // alone. With the original there are 101 of them, about 2 million cells in total.
             for (int i = 0; i < 100; ++i) {
                 Json b = d["navMesh"]["boxes"][0];
                 b["name"] = "Slab " + std::to_string(i);
                 // Only the height changes, so the slabs lie over the same ground and the area of
                 // the grid does not grow. The refusal has to come from adding up the work of the
                 // boxes.
                 b["center"] = Json::array({0, i, 10});
                 d["navMesh"]["boxes"].push_back(b);
             }
         },
         "navMesh.surfaces[0].cellSize: the level's navigation would voxelise more than"},
        {"a box turned 45 degrees spans its diagonal",
         [](Json& d) {
             // Turned by 45 degrees, a 400 x 2 m box spans about (400 + 2) x 0.707 = 284 m along
             // both axes. At 0.1 m that is roughly 2840 x 2840, or 8 million cells.
             d["navMesh"]["surfaces"][0]["cellSize"] = 0.1;
             d["navMesh"]["boxes"][0]["size"] = Json::array({400, 1, 2});
             d["navMesh"]["boxes"][0]["rotation"] = Json::array({0, 45, 0});
         },
         "navMesh.surfaces[0].cellSize: the level's navigation would voxelise more than"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh document; otherwise the small cells of the first would
        // still be in force for the later ones.
        Json doc = ValidDocument();
        c.change(doc);
        LevelFileResult r = LevelFile::Parse(engine::JsonText::Write(doc), kFile);
        EXPECT_FALSE(r) << c.what;
        EXPECT_NE(r.error().find(std::string(kFile) + ": " + c.message), std::string::npos) << c.what << ": " << r.error();
    }
    // Unturned, the same long box is a thin strip of cells.
    Json doc = ValidDocument();
    // 400 / 0.1 by 2 / 0.1 is 4000 x 20 = 80000 cells, far below the limit, so it is the rotation
    // and not the length that gets the box refused above.
    doc["navMesh"]["surfaces"][0]["cellSize"] = 0.1;
    doc["navMesh"]["boxes"][0]["size"] = Json::array({400, 1, 2});
    LevelFileResult r = LevelFile::Parse(engine::JsonText::Write(doc), kFile);
    EXPECT_TRUE(r) << r.error();
}

// Goes through Load, which opens the path it is given, so here the name in the message is the real
// path and not a label passed in separately.
TEST_F(LevelFileTest, MissingFileIsNamed) {
    LevelFileResult r = LevelFile::Load("/nonexistent/levels/level_07.json");
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error().rfind("/nonexistent/levels/level_07.json: cannot be read", 0), 0u) << r.error();
}

// A broken level file in the game: logged with its field when registered, and
// the level cannot be made; the game manager carries on and loads the next
// level it is asked for.
class BrokenLevelInGameTest : public vellmark_test::GameFixture {};

TEST_F(BrokenLevelInGameTest, IsLoggedAndTheGameCarriesOn) {
    const std::string path = (dataDir() / "level_03.json").string();
    Json doc = ValidDocument();
    doc["locations"][0]["enemies"][1]["behaviourType"] = "Sneak";
    // The write is asserted because a missing file would also be refused, but with "cannot be
    // read" in place of the field this test looks for.
    ASSERT_TRUE(engine::Files::WriteAllTextAtomic(path, engine::JsonText::Write(doc)));
    ASSERT_TRUE(engine::Files::WriteAllTextAtomic((dataDir() / "good.json").string(), kValidLevel));

    // Registration reports the problem and still returns a template, so the broken level can be
    // put in the level list and fail a second time when it is made.
    engine::Template broken = vellmark::content::RegisterLevelTemplate("test.BrokenLevel", path);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, path + ": locations[0].enemies[1].behaviourType: \"Sneak\""));
    // Emptied so that the later check for the same "Sneak" text can only be met by the attempt to
    // make the level, not by the message from registration.
    log().Clear();

    auto config = vellmark_test::TestConfiguration(2);
    // Nothing has been stored under "currentLevel", so the game starts with index 0, the broken
    // level. Level 0 is also the fallback, so no level at all can come up.
    config->_gameLevels[0] = broken;
    config->_gameLevels[1] =
        vellmark::content::RegisterLevelTemplate("test.GoodLevel", (dataDir() / "good.json").string());
    vellmark_test::StartGameScene(*config);
    StepFrames(10);

    GameManager* gm = GameManager::instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->currentLevel(), nullptr);
    // Making the level failed with the file's own message.
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "\"Sneak\" is not a behaviour"));
    ASSERT_NE(gm->player.get(), nullptr);  // the rest of the set-up still ran

    // The next level asked for comes up whole.
    engine::PlayerPrefs::SetInt("currentLevel", 1);
    // The stored index has to be set before the event is raised, because loading picks its level
    // from the store. Index 1 is the good file.
    gm->InitLevel.Raise();
    StepFrames(10);
    ASSERT_NE(gm->currentLevel(), nullptr);
    // The sample level's money is 100, so this value shows that the level really came from
    // good.json.
    EXPECT_EQ(gm->currentLevel()->money, 100);
    ASSERT_EQ(gm->currentLevel()->locations.size(), 1u);
    EXPECT_EQ(gm->currentLevel()->locations[0]->enemies.size(), 2u);
}

}  // namespace
