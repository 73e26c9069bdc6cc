#pragma once
// The BadGuy body's variants: one of its heads shown, one of its materials on
// the body.
#include <memory>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Material;
class Renderer;
}  // namespace engine

namespace Vellmark {

class BadGuy : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> badGuyHeads;
    engine::Ref<engine::Renderer> badGuyBodyRenderer;
    std::vector<std::shared_ptr<engine::Material>> badGuyBodyMaterials;

    // An index out of range is logged and leaves that part as it is.
    void SetBadGuy(int headIndex, int bodyIndex);
    void DisableBadGuy();
};

}  // namespace Vellmark
