#pragma once
// A material asset: a shader name and named colour and float properties.
// Shared by every renderer that uses it (a change shows on all of them);
// Renderer::material() makes a renderer its own copy. A new material has
// "_Color" white; any other colour not set reads as (0, 0, 0, 0) and any float
// as 0.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace engine {

class Material : public Object {
public:
    explicit Material(std::string_view name = "New Material", std::string_view shaderName = "Standard");
    static std::shared_ptr<Material> Create(std::string_view name = "New Material",
                                            std::string_view shaderName = "Standard") {
        return std::make_shared<Material>(name, shaderName);
    }
    // A copy with every property; named after this one.
    std::shared_ptr<Material> Clone(std::string_view name) const;

    const std::string& shaderName() const { return shaderName_; }

    void SetColor(int id, Color value);
    void SetColor(std::string_view name, Color value);
    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const;
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value);
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const;
    bool HasProperty(int id) const;
    bool HasProperty(std::string_view name) const;

    // "_Color".
    Color color() const;
    void SetColor(Color value);

    int renderQueue() const { return renderQueue_; }
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

private:
    struct ColorProperty {
        int id;
        Color value;
    };
    struct FloatProperty {
        int id;
        float value;
    };

    std::string shaderName_;
    std::vector<ColorProperty> colors_;
    std::vector<FloatProperty> floats_;
    int renderQueue_ = 2000;
};

}  // namespace engine
