#pragma once
// A linked GL shader program from vertex and fragment source, owned (RAII).
// Uniform locations are looked up once, at set-up, never per frame.
#include <string>

#include "engine/platform/Result.h"

namespace engine::gl {

class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Compiles and links; the error names the stage and quotes the driver's log.
    Result<> Build(const char* name, const char* vertexSource, const char* fragmentSource);
    unsigned id() const { return id_; }
    int Uniform(const char* name) const;

private:
    unsigned id_ = 0;
};

}  // namespace engine::gl
