/*
 * Picks a body's look by index, switching on one head and putting one shared material on the body
 * renderer. SetBadGuy hides nothing, so a head shown earlier stays visible unless DisableBadGuy
 * runs first.
 */
#include "gameplay/enemy/BadGuy.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"

namespace Vellmark {

void BadGuy::SetBadGuy(int headIndex, int bodyIndex) {
    if (headIndex >= 0 && headIndex < static_cast<int>(badGuyHeads.size())) {
        if (engine::GameObject* h = badGuyHeads[static_cast<std::size_t>(headIndex)].get()) h->SetActive(true);
    } else {
        engine::Debug::LogError("BadGuy: no head " + std::to_string(headIndex));
    }
    // Checked apart from the head, so a bad index for one does not stop the other.
    if (bodyIndex >= 0 && bodyIndex < static_cast<int>(badGuyBodyMaterials.size())) {
        if (engine::Renderer* r = badGuyBodyRenderer.get())
            r->SetSharedMaterial(badGuyBodyMaterials[static_cast<std::size_t>(bodyIndex)]);
    } else {
        engine::Debug::LogError("BadGuy: no body material " + std::to_string(bodyIndex));
    }
}

void BadGuy::DisableBadGuy() {
    for (const auto& h : badGuyHeads)
        if (engine::GameObject* go = h.get()) go->SetActive(false);
}

}  // namespace Vellmark
