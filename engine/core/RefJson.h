#pragma once
// Object references in JSON records, as the engine's JSON utility writes them: an object
// holding the target's instance id ({"instanceID":0} for none). An id names an object of one
// run only, so reading one back gives no target: the reader restores what it refers to from
// the record's other fields.
#include "engine/core/Ref.h"
#include "engine/storage/JsonCodec.h"

namespace engine {

template <class T>
struct JsonCodec<Ref<T>> {
    static Json Write(const Ref<T>& ref) {
        Json out = Json::object();
        const T* target = ref.get();
        out["instanceID"] = target != nullptr ? target->GetInstanceID() : 0;
        return out;
    }
    static bool Read(const Json& j, Ref<T>& out, JsonReader& r) {
        if (!r.ExpectObject(j)) return false;
        std::int32_t id = 0;
        if (!r.Optional(j, "instanceID", id)) return false;
        out = nullptr;
        return true;
    }
};

}  // namespace engine
