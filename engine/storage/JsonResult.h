#pragma once
// The outcome of reading a JSON document into a value: ok, or the first problem found.
#include <string>

namespace engine {

struct JsonResult {
    bool ok = true;
    std::string error;
    explicit operator bool() const { return ok; }
};

}  // namespace engine
