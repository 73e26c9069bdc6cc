#pragma once
// Path text helpers for stored files. Plain string work: nothing touches the disk.
#include <string>
#include <string_view>

namespace engine {

class Path {
public:
    // Joins two parts with one '/'. An absolute second part replaces the first; an empty
    // part leaves the other as it is.
    static std::string Combine(std::string_view first, std::string_view second);
    // The last part of the path ("a/b/c.txt" -> "c.txt").
    static std::string GetFileName(std::string_view path);
    // The last part without its extension ("a/b/c.tar.gz" -> "c.tar", ".profile" stays).
    static std::string GetFileNameWithoutExtension(std::string_view path);
    // Everything before the last part ("a/b/c.txt" -> "a/b"; "c.txt" -> ".").
    static std::string GetDirectoryName(std::string_view path);
};

}  // namespace engine
