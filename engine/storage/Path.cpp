/*
 * Finds path parts by the position of '/' alone: no other separator counts, and "." or ".." parts
 * and doubled slashes are left as they stand.
 */
#include "engine/storage/Path.h"

namespace engine {

std::string Path::Combine(std::string_view first, std::string_view second) {
    if (first.empty() || (!second.empty() && second.front() == '/')) return std::string(second);
    if (second.empty()) return std::string(first);
    std::string joined(first);
    // back() needs a non-empty string, which the early return for an empty first part ensures.
    if (joined.back() != '/') joined.push_back('/');
    joined.append(second);
    return joined;
}

std::string Path::GetFileName(std::string_view path) {
    std::size_t slash = path.find_last_of('/');
    // A path ending in '/' gives an empty name.
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string Path::GetFileNameWithoutExtension(std::string_view path) {
    std::string name = GetFileName(path);
    std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

std::string Path::GetDirectoryName(std::string_view path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string_view::npos) return ".";
    // For "/c.txt" the slash is at 0, so the substr below would give an empty string instead of
    // the root.
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

}  // namespace engine
