#pragma once
// Checks every #include of the source tree against the module table the build
// writes (cmake/Modules.cmake, vellmark_write_module_table), so the layers are
// the ones CMake links and not a second list kept by hand.
//
// Rules, for a file owned by module M (the module with the longest folder that
// holds it):
// - a quoted include names a file of M, or of a module M links, directly or
//   through the targets it links;
// - code of an engine module (all its folders under engine/) includes nothing
//   outside engine/, whatever it links;
// - every source file under a top folder the table knows belongs to a module,
//   and no include reaches a file of the tree that belongs to none (tests/, bench/).
// A quoted include is looked up beside the including file first, then from the
// root; one that is neither in the tree nor under a module folder is a library
// header, as are all angle-bracket includes.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace layering {

struct ModuleTable {
    std::map<std::string, std::vector<std::string>> folders;  // module -> folders it owns
    std::map<std::string, std::vector<std::string>> links;    // target -> targets it links

    // Lines "module <target> <folder>..." and "link <target> <target>...".
    // A malformed line leaves `error` naming its number.
    static ModuleTable Parse(std::string_view text, std::string& error);

    // Targets reached from `target` through its links, not counting itself.
    std::set<std::string> Reachable(const std::string& target) const;
    // The module owning a root-relative path, or "" for none.
    std::string OwnerOf(const std::string& path) const;
    bool IsEngine(const std::string& module) const;
};

struct Violation {
    std::string file;     // root-relative
    int line = 0;         // 0: the file itself
    std::string include;  // as written
    std::string why;
};

struct CheckResult {
    std::vector<Violation> violations;
    std::set<std::string> modulesRead;  // modules with at least one file read
};

CheckResult Check(const std::filesystem::path& root, const ModuleTable& table);

// "file:line: includes "x": why"
std::string Describe(const Violation& v);

}  // namespace layering
