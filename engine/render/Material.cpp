/*
 * Keeps colours and floats in two separate lists of id and value, searched from the front. The
 * overloads taking a name turn it into an id through Shader::PropertyToID and call the id
 * overloads, so both ways reach the same entry. Even a read or HasProperty() by name gives a new
 * name an id.
 */
#include "engine/render/Material.h"

#include "engine/render/Shader.h"

namespace engine {

Material::Material(std::string_view name, std::string_view shaderName) : shaderName_(shaderName) {
    SetName(name);
    colors_.push_back({Shader::ColorId(), Color::white()});
}

std::shared_ptr<Material> Material::Clone(std::string_view name) const {
    auto copy = std::make_shared<Material>(name, shaderName_);
    // The constructor has already put a white "_Color" in the copy; assigning the whole list
    // replaces it, so no id appears twice. Fields are copied by hand, so a new one must be added
    // here as well.
    copy->colors_ = colors_;
    copy->floats_ = floats_;
    copy->renderQueue_ = renderQueue_;
    return copy;
}

namespace {
// Colours and floats are kept in small lists searched by id.
template <class List, class Value>
void Put(List& list, int id, Value value) {
    // Overwriting in place keeps one entry per id. A second entry would never be read, since Get
    // returns the first match.
    for (auto& p : list)
        if (p.id == id) {
            p.value = value;
            return;
        }
    list.push_back({id, value});
}
template <class List, class Value>
Value Get(const List& list, int id, Value fallback) {
    for (const auto& p : list)
        if (p.id == id) return p.value;
    return fallback;
}
}  // namespace

void Material::SetColor(int id, Color value) { Put(colors_, id, value); }
Color Material::GetColor(int id) const { return Get(colors_, id, Color::clear()); }
void Material::SetFloat(int id, float value) { Put(floats_, id, value); }
float Material::GetFloat(int id) const { return Get(floats_, id, 0.0f); }

// An id can be in both lists at once, as SetColor and SetFloat do not look at each other's list.
// True therefore does not tell which kind of value is set.
bool Material::HasProperty(int id) const {
    for (const ColorProperty& p : colors_)
        if (p.id == id) return true;
    for (const FloatProperty& p : floats_)
        if (p.id == id) return true;
    return false;
}

void Material::SetColor(std::string_view name, Color value) { SetColor(Shader::PropertyToID(name), value); }
Color Material::GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
void Material::SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
float Material::GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
bool Material::HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }
Color Material::color() const { return GetColor(Shader::ColorId()); }
void Material::SetColor(Color value) { SetColor(Shader::ColorId(), value); }

}  // namespace engine
