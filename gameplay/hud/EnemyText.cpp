/*
 * Switches a hidden label object on before writing its text; without a text mesh the object still
 * becomes active.
 */
#include "gameplay/hud/EnemyText.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/render/TextMesh.h"

void EnemyText::SetText(std::string_view text) {
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
    if (engine::TextMesh* mesh = textMesh.get()) {
        mesh->SetText(text);
    } else {
        engine::Debug::LogError("EnemyText '" + gameObject().name() + "' has no text mesh");
    }
}
