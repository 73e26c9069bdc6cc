/*
 * Turns the module table's text into two maps, then scans the source folders and holds each quoted
 * include against them. Parse builds the table; Check takes from it the folders to walk and the
 * modules each one reaches, then asks OwnerOf who owns the including and the included file. Paths
 * are compared as root-relative strings. Broken rules are gathered and the scan goes on, so one
 * run reports them together.
 */
#include "IncludeLayering.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace layering {
namespace {

// The slash test keeps engine/core from holding engine/core2/A.h. The size test comes first so
// that the index is in range; a folder is not within itself.
bool Within(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

bool IsSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".inl";
}

// The quoted name of an `#include "..."` line, or "" for any other line.
std::string QuotedInclude(std::string_view line) {
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string_view::npos || line[i] != '#') return {};
    i = line.find_first_not_of(" \t", i + 1);
    constexpr std::string_view kInclude = "include";
    if (i == std::string_view::npos || line.substr(i, kInclude.size()) != kInclude) return {};
    i = line.find_first_not_of(" \t", i + kInclude.size());
    if (i == std::string_view::npos || line[i] != '"') return {};
    const std::size_t end = line.find('"', i + 1);
    if (end == std::string_view::npos) return {};
    return std::string(line.substr(i + 1, end - i - 1));
}

}  // namespace

// error is written only on failure and never cleared, so the caller passes it in empty and tests
// it afterwards.
ModuleTable ModuleTable::Parse(std::string_view text, std::string& error) {
    ModuleTable table;
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        std::string kind, name, word;
        if (!(words >> kind)) continue;
        if (!(words >> name) || (kind != "module" && kind != "link")) {
            error = "line " + std::to_string(number) + ": expected 'module <target> <folder>...' or "
                    "'link <target> <target>...', got '" + line + "'";
            return {};
        }
        // operator[] makes the entry even when no words follow, so a bare "link x" leaves an empty
        // list. A second line for the same name appends to the first.
        auto& into = kind == "module" ? table.folders[name] : table.links[name];
        while (words >> word) into.push_back(word);
    }
    return table;
}

// Walks the links with a stack. A name is pushed only when first seen, which ends the walk on a
// cycle. Targets that own no folder are in the result too.
std::set<std::string> ModuleTable::Reachable(const std::string& target) const {
    std::set<std::string> seen;
    std::vector<std::string> pending{target};
    while (!pending.empty()) {
        const std::string t = pending.back();
        pending.pop_back();
        const auto it = links.find(t);
        if (it == links.end()) continue;
        for (const std::string& l : it->second) {
            if (l != target && seen.insert(l).second) pending.push_back(l);
        }
    }
    return seen;
}

// The longest match wins whatever the map's order: for engine/core/World.h, the folder engine/core
// (11 characters) beats engine (6).
std::string ModuleTable::OwnerOf(const std::string& path) const {
    std::string owner;
    std::size_t best = 0;
    for (const auto& [module, owned] : folders) {
        for (const std::string& f : owned) {
            if (f.size() > best && Within(path, f)) {
                best = f.size();
                owner = module;
            }
        }
    }
    return owner;
}

bool ModuleTable::IsEngine(const std::string& module) const {
    const auto it = folders.find(module);
    // all_of is true for an empty list, so a module without folders is turned away first.
    if (it == folders.end() || it->second.empty()) return false;
    return std::all_of(it->second.begin(), it->second.end(),
                       [](const std::string& f) { return f == "engine" || Within(f, "engine"); });
}

CheckResult Check(const fs::path& root, const ModuleTable& table) {
    CheckResult result;
    std::set<std::string> tops;
    for (const auto& [module, owned] : table.folders) {
        // engine/core gives engine; without a slash, find returns npos and the whole name is kept.
        for (const std::string& f : owned) tops.insert(f.substr(0, f.find('/')));
    }
    std::map<std::string, std::set<std::string>> reachable;
    for (const auto& [module, owned] : table.folders) reachable[module] = table.Reachable(module);

    std::vector<fs::path> files;
    for (const std::string& top : tops) {
        std::error_code ec;
        if (!fs::is_directory(root / top, ec)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order; sorting keeps the report's order stable.
    std::sort(files.begin(), files.end());

    for (const fs::path& file : files) {
        const std::string rel = file.lexically_relative(root).generic_string();
        const std::string owner = table.OwnerOf(rel);
        if (owner.empty()) {
            result.violations.push_back({rel, 0, "", "the file belongs to no module"});
            continue;
        }
        result.modulesRead.insert(owner);
        std::ifstream in(file);
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            const std::string written = QuotedInclude(line);
            if (written.empty()) continue;
            // Normalizing folds the dots: ../physics/Bounds.h in engine/render/Renderer.h becomes
            // engine/physics/Bounds.h, which OwnerOf can match.
            std::string target = (fs::path(rel).parent_path() / written).lexically_normal().generic_string();
            if (!fs::exists(root / target)) target = fs::path(written).lexically_normal().generic_string();
            const std::string targetOwner = table.OwnerOf(target);
            // A path that still starts with ../ has left the root, so a file found there is not
            // one of the tree.
            const bool inTree = target.rfind("../", 0) != 0 && fs::exists(root / target);
            if (targetOwner.empty() && !inTree) continue;  // a library's header
            const auto fail = [&](std::string why) { result.violations.push_back({rel, number, written, why}); };
            // Tested before the links, so a link from an engine module to game code does not
            // excuse the include. The chain gives at most one violation per include.
            if (table.IsEngine(owner) && !Within(target, "engine")) {
                fail("engine code includes nothing outside engine/ (" + owner + " includes " + target + ")");
            } else if (targetOwner.empty()) {
                fail(target + " belongs to no module");
            } else if (targetOwner != owner && reachable[owner].count(targetOwner) == 0) {
                fail(owner + " does not link " + targetOwner);
            }
        }
    }
    return result;
}

std::string Describe(const Violation& v) {
    std::string s = v.file;
    if (v.line > 0) s += ":" + std::to_string(v.line) + ": includes \"" + v.include + "\"";
    return s + ": " + v.why;
}

}  // namespace layering
