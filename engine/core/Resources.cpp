/*
 * Makes assets on demand from factories registered by path. Registrations sit in one process-wide
 * table, while the objects made from them sit in a cache owned as a service by the current world.
 * A load looks in the cache first, then in the registry, and compares type keys before it hands
 * out an untyped pointer. A failed load is logged, returns null and caches nothing.
 */
#include "engine/core/Resources.h"

#include <map>

#include "engine/core/CallbackGuard.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// The type key is an address distinct for each asset type; matching it is what makes the cast in
// Load valid. The name function is null for types not derived from Object.
struct Registration {
    const void* type;
    std::function<void*()> make;
    void (*destroy)(void*);
    void (*name)(void*, std::string_view);
};

// Built on first call, so static initialisers elsewhere may register assets in whatever order they
// run.
std::map<std::string, Registration, std::less<>>& Registry() {
    static std::map<std::string, Registration, std::less<>> registry;
    return registry;
}

// The assets loaded in one world.
class ResourceCache {
public:
    ~ResourceCache() {
        // Uses the deleter copied at load time, so an asset is freed correctly even if its path
        // was since unregistered or given another factory.
        for (auto& [path, a] : loaded_) a.destroy(a.object);
    }
    struct Asset {
        const void* type;
        void* object;
        void (*destroy)(void*);
    };
    std::map<std::string, Asset, std::less<>> loaded_;
};

std::string_view LastSegment(std::string_view path) {
    // "enemies/boss" gives "boss"; a path without a slash is returned whole, and one ending in a
    // slash gives an empty name.
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

void Resources::RegisterErased(std::string_view path, const void* type, Factory make, void (*destroy)(void*),
                               void (*name)(void*, std::string_view)) {
    // A repeated path replaces the registration, but a world that has already loaded the asset
    // keeps returning its cached object.
    Registry().insert_or_assign(std::string(path), Registration{type, std::move(make), destroy, name});
}

void Resources::Unregister(std::string_view path) {
    auto& r = Registry();
    if (auto it = r.find(path); it != r.end()) r.erase(it);
}

void* Resources::LoadErased(std::string_view path, const void* type) {
    World* world = World::Current();
    if (world == nullptr) {
        Debug::LogError("Resources.Load: no world for '" + std::string(path) + "'");
        return nullptr;
    }
    ResourceCache& cache = world->Service<ResourceCache>();
    if (auto it = cache.loaded_.find(path); it != cache.loaded_.end()) {
        if (it->second.type == type) return it->second.object;
        Debug::LogError("Resources.Load: '" + std::string(path) + "' is of another type");
        return nullptr;
    }
    auto& registry = Registry();
    auto reg = registry.find(path);
    if (reg == registry.end()) {
        Debug::LogError("Resources.Load: no asset at '" + std::string(path) + "'");
        return nullptr;
    }
    if (reg->second.type != type) {
        Debug::LogError("Resources.Load: '" + std::string(path) + "' is of another type");
        return nullptr;
    }
    Registration r = reg->second;  // the factory may register more
    void* object = nullptr;
    InvokeGuarded(nullptr, "making asset", path, [&] { object = r.make(); });
    if (object == nullptr) {
        Debug::LogError("Resources.Load: could not make '" + std::string(path) + "'");
        return nullptr;
    }
    if (r.name != nullptr) r.name(object, LastSegment(path));
    cache.loaded_.emplace(std::string(path), ResourceCache::Asset{type, object, r.destroy});
    return object;
}

Template Resources::LoadTemplate(std::string_view name) {
    Template t = Templates::Find(name);
    if (!t.valid()) Debug::LogError("Resources.Load: no template '" + std::string(name) + "'");
    return t;
}

}  // namespace engine
