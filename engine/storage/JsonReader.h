#pragma once
// Reads JSON values into typed fields with strict types, range checks and the member path
// of the first problem ("member \"a.b[2]\": expected a boolean, found a string"). Reading
// stops at the first problem; the caller decides on the fallback.
//
// Replace-on-read: a member that is present replaces the field; a missing member keeps
// the field's current value (its default when reading into a fresh record).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/JsonText.h"

namespace engine {

template <class T>
struct JsonCodec;

class JsonReader {
public:
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Records a problem at the current member path; only the first one is kept.
    void Fail(std::string_view what);
    void FailType(std::string_view expected, const Json& found);

    // Names the member or element being read while it lives.
    class Scope {
    public:
        Scope(JsonReader& reader, std::string_view member);
        Scope(JsonReader& reader, std::size_t index);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        JsonReader& reader_;
        std::size_t mark_;
    };

    bool ReadBool(const Json& v, bool& out);
    // Integers only (1.0 is refused), within the range of the target.
    bool ReadInt32(const Json& v, std::int32_t& out);
    bool ReadInt64(const Json& v, std::int64_t& out);
    // Numbers, and the texts "NaN", "Infinity" and "-Infinity" that the writer uses for
    // values JSON cannot hold.
    bool ReadFloat(const Json& v, float& out);
    bool ReadDouble(const Json& v, double& out);
    bool ReadString(const Json& v, std::string& out);
    // Text or null.
    bool ReadNullableString(const Json& v, std::optional<std::string>& out);
    bool ExpectObject(const Json& v);
    bool ExpectArray(const Json& v);
    // A member name that is an int32 in plain decimal ("12", "-3"; not "012" or "+3").
    bool ReadIntKey(std::string_view name, std::int32_t& out);

    // Any type with a JsonCodec.
    template <class T>
    bool Read(const Json& v, T& out) {
        return JsonCodec<T>::Read(v, out, *this) && ok();
    }

    // Replace-on-read of one member of `object` (which must be an object).
    template <class T>
    bool Member(const Json& object, std::string_view name, T& out) {
        if (!ok()) return false;
        auto it = object.find(name);
        if (it == object.end()) return true;
        Scope scope(*this, name);
        return Read(*it, out);
    }

    // Calls each(key, value) for every member of an object whose names are int32 keys.
    template <class Each>
    bool ForEachIntKeyed(const Json& object, Each&& each) {
        if (!ExpectObject(object)) return false;
        for (auto it = object.begin(); it != object.end(); ++it) {
            Scope scope(*this, std::string_view(it.key()));
            std::int32_t key = 0;
            if (!ReadIntKey(it.key(), key)) return false;
            if (!each(key, it.value()) || !ok()) return false;
        }
        return true;
    }

private:
    std::string path_;
    std::string error_;
};

}  // namespace engine
