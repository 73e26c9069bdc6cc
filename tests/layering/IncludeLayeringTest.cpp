/*
 * Runs the include check on the real source tree with the table the build wrote, then on small
 * trees written to disk with a table given as text. The first test expects no violation and also
 * makes sure that the table and the scan were not empty. The second puts one file per case beside
 * a common base and expects silence or a single refusal. The last feeds Parse malformed text and
 * looks for the line number.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "IncludeLayering.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using layering::ModuleTable;

namespace {

std::string Report(const layering::CheckResult& r) {
    std::string s;
    for (const auto& v : r.violations) s += "  " + layering::Describe(v) + "\n";
    return s;
}

}  // namespace

// The real tree against the table the build wrote for it.
TEST(IncludeLayering, EveryIncludeOfTheSourceTreeFollowsTheModuleTable) {
    std::ifstream in(VELLMARK_MODULE_TABLE);
    ASSERT_TRUE(in) << "cannot read " << VELLMARK_MODULE_TABLE << "; configure again";
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const ModuleTable table = ModuleTable::Parse(text.str(), error);
    ASSERT_EQ(error, "");
    // A table that lost its modules would pass everything.
    ASSERT_EQ(table.OwnerOf("engine/core/World.h"), "engine_core");
    ASSERT_EQ(table.OwnerOf("engine/physics/PhysicsWorld.h"), "engine_physics");
    ASSERT_NE(table.OwnerOf("app/main.cpp"), "");
    ASSERT_NE(table.OwnerOf("content/GameScene.h"), "");
    EXPECT_TRUE(table.IsEngine("engine_render"));
    EXPECT_FALSE(table.IsEngine(table.OwnerOf("content/GameScene.h")));

    const layering::CheckResult result = layering::Check(VELLMARK_SOURCE_DIR, table);
    EXPECT_TRUE(result.violations.empty()) << "includes the module table does not allow (fix the include, or "
                                              "link the module in CMakeLists.txt if the layer really depends on it):\n"
                                           << Report(result);
    // Check skips a folder it does not find and would pass without reading it. So a module with a
    // folder on disk must have had at least one source file read.
    for (const auto& [module, folders] : table.folders) {
        for (const std::string& f : folders) {
            if (fs::is_directory(fs::path(VELLMARK_SOURCE_DIR) / f)) {
                EXPECT_TRUE(result.modulesRead.count(module)) << module << " owns " << f << " but none of it was read";
            }
        }
    }
}

// A small tree with a table shaped like ours: which edges pass and which are refused.
TEST(IncludeLayering, RefusesEdgesTheTableDoesNotAllow) {
    // engine has links but no module line: it owns nothing and only passes reachability on, so
    // game reaches eng_math through it. The bare "link eng_math" is valid and gives an empty list.
    const std::string kTable =
        "module eng_math engine/math\n"
        "module eng_core engine/core\n"
        "module eng_render engine/render\n"
        "module eng_physics engine/physics\n"
        "module game gameplay ui\n"
        "module app app\n"
        "link eng_math\n"
        "link eng_core eng_math\n"
        "link eng_render eng_core\n"
        "link eng_physics eng_core\n"
        "link engine eng_math eng_core eng_render eng_physics\n"
        "link game engine\n"
        "link app game\n";
    // Files for the cases to include. They must exist, because Check looks on disk to tell a file
    // of the tree from a library header. No module owns tests/, so the fixture is not scanned,
    // only reached by an include.
    const std::vector<std::pair<std::string, std::string>> kBase = {
        {"engine/math/Vector3.h", ""},      {"engine/core/World.h", ""}, {"engine/physics/Bounds.h", ""},
        {"gameplay/levels/Level.h", ""},    {"ui/Screen.h", ""},         {"app/Options.h", ""},
        {"tests/support/Fixture.h", ""},
    };
    struct Case {
        const char* what;
        const char* file;
        const char* text;
        const char* extraTable;
        const char* refusal;  // "" when the edge is allowed
    };
    // The engine-to-game case adds a second link line for eng_render, which appends game after
    // eng_core. The links then allow the include, so the refusal can come only from the engine
    // rule.
    const Case cases[] = {
        {"own module", "engine/core/World.cpp", "#include \"engine/core/World.h\"", "", ""},
        {"a module it links", "engine/core/World.cpp", "#include \"engine/math/Vector3.h\"", "", ""},
        {"through a link", "engine/render/Camera.h", "#include \"engine/math/Vector3.h\"", "", ""},
        {"through an aggregate", "gameplay/Player.cpp", "#include \"engine/physics/Bounds.h\"", "", ""},
        {"a folder of the same module", "gameplay/Player.cpp", "#include \"ui/Screen.h\"", "", ""},
        {"beside the file", "app/main.cpp", "#include \"Options.h\"", "", ""},
        {"library headers", "engine/physics/Body.cpp", "#include <btBulletDynamicsCommon.h>\n#include \"Recast.h\"", "",
         ""},
        {"a module it does not link", "engine/render/Renderer.h", "#include \"engine/physics/Bounds.h\"", "",
         "eng_render does not link eng_physics"},
        {"upwards", "engine/math/Vector3.cpp", "#include \"engine/core/World.h\"", "",
         "eng_math does not link eng_core"},
        {"by a relative path", "engine/render/Renderer.h", "#include \"../physics/Bounds.h\"", "",
         "eng_render does not link eng_physics"},
        {"spaced directive", "engine/render/Renderer.h", "  #  include   \"engine/physics/Bounds.h\" // box", "",
         "eng_render does not link eng_physics"},
        {"game code from the engine, even when linked", "engine/render/Hud.h", "#include \"gameplay/levels/Level.h\"",
         "link eng_render game\n", "engine code includes nothing outside engine/"},
        {"test code", "gameplay/Player.cpp", "#include \"tests/support/Fixture.h\"", "",
         "tests/support/Fixture.h belongs to no module"},
        {"a folder no module owns", "engine/audio/Mixer.h", "", "", "the file belongs to no module"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, since a refused file left over would add its violation to the
        // next case's count.
        TempFolder tree;
        auto write = [&](const std::string& path, const std::string& text) {
            fs::create_directories((fs::path(tree.path()) / path).parent_path());
            // The unnamed stream is destroyed at the semicolon, which flushes and closes the file
            // before Check reads it.
            std::ofstream(fs::path(tree.path()) / path) << text << "\n";
        };
        for (const auto& [path, text] : kBase) write(path, text);
        write(c.file, c.text);
        std::string error;
        const ModuleTable table = ModuleTable::Parse(kTable + c.extraTable, error);
        ASSERT_EQ(error, "");
        const layering::CheckResult result = layering::Check(tree.path(), table);
        if (*c.refusal == '\0') {
            EXPECT_TRUE(result.violations.empty()) << Report(result);
        } else {
            // An ASSERT, because the next lines index the first violation. The exact count also
            // catches an edge reported twice.
            ASSERT_EQ(result.violations.size(), 1u) << Report(result);
            EXPECT_EQ(result.violations[0].file, c.file);
            // refusal is a part of the message: the engine rule's text goes on with the module and
            // target names.
            EXPECT_NE(result.violations[0].why.find(c.refusal), std::string::npos) << Report(result);
        }
    }
}

TEST(IncludeLayering, AMalformedTableIsRefusedWithItsLine) {
    std::string error;
    ModuleTable::Parse("module eng_core engine/core\n\nmodule\n", error);
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
    // Parse does not reset error, so without this the first message would still be there.
    error.clear();
    ModuleTable::Parse("module eng_core engine/core\nlinks eng_core eng_math\n", error);
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}
