#pragma once
// Material property names as small integers, so per-frame code sets colours
// by id instead of by name: `static const int kFace = Shader::PropertyToID("_FaceColor");`
#include <string>
#include <string_view>

namespace engine {

class Shader {
public:
    // The same name always gives the same id within a run; ids start at 0.
    static int PropertyToID(std::string_view name);
    // The name of an id, "" for an unknown one.
    static std::string PropertyName(int id);

    // Ids of the properties the engine knows by default.
    static int ColorId();      // "_Color"
    static int MainTexId();    // "_MainTex"
};

}  // namespace engine
