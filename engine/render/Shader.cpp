/*
 * Hands out ids in the order names are first asked for. One table holds both directions, a map
 * from name to id and a list indexed by id, and it only grows, so an id stays valid.
 */
#include "engine/render/Shader.h"

#include <map>
#include <vector>

namespace engine {

namespace {
struct PropertyTable {
    // std::less<> lets find() take a string_view without building a string.
    std::map<std::string, int, std::less<>> ids;
    std::vector<std::string> names;
};
PropertyTable& Table() {
    static PropertyTable* table = new PropertyTable();  // lives for the whole run; statics may use it late
    return *table;
}
}  // namespace

int Shader::PropertyToID(std::string_view name) {
    PropertyTable& t = Table();
    if (auto it = t.ids.find(name); it != t.ids.end()) return it->second;
    // Taken before the push, so it is the new name's index: the third name gets 2.
    const int id = static_cast<int>(t.names.size());
    t.names.emplace_back(name);
    t.ids.emplace(std::string(name), id);
    return id;
}

std::string Shader::PropertyName(int id) {
    const PropertyTable& t = Table();
    if (id < 0 || id >= static_cast<int>(t.names.size())) return {};
    return t.names[static_cast<std::size_t>(id)];
}

int Shader::ColorId() {
    static const int id = PropertyToID("_Color");
    return id;
}

int Shader::MainTexId() {
    static const int id = PropertyToID("_MainTex");
    return id;
}

}  // namespace engine
