#pragma once
// The outcome of a file operation: ok, or an error text naming the file and the cause.
// File helpers return one of these instead of throwing through their callers.
#include <string>
#include <utility>

namespace engine {

struct FileResult {
    bool ok = true;
    std::string error;

    static FileResult Ok() { return {}; }
    static FileResult Fail(std::string text) { return {false, std::move(text)}; }
    explicit operator bool() const { return ok; }
};

// A whole file read as text, or why it could not be read.
struct FileReadResult {
    bool ok = false;
    std::string text;
    std::string error;
    explicit operator bool() const { return ok; }
};

}  // namespace engine
