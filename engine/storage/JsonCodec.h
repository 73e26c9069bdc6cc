#pragma once
// How each field type is written to and read from JSON. Built in: bool, int32, int64,
// float, double, text, nullable text (std::optional<std::string>), enums (as their int
// value), lists (std::vector), int-keyed ordered maps (a vector of pairs, written as an
// object with decimal member names), Vector3 ({"x","y","z"}) and records that declare
// Fields(). Another type gets a specialization of JsonCodec<T> with
//   static Json Write(const T&);
//   static bool Read(const Json&, T& out, JsonReader&);
//
// Reading a list or a record replaces the target with a fresh one built from the document:
// a list is never appended to, a record's missing members take the type's defaults.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/storage/JsonField.h"
#include "engine/storage/JsonReader.h"

namespace engine {

template <>
struct JsonCodec<bool> {
    static Json Write(bool v) { return v; }
    static bool Read(const Json& j, bool& out, JsonReader& r) { return r.ReadBool(j, out); }
};

template <>
struct JsonCodec<std::int32_t> {
    static Json Write(std::int32_t v) { return v; }
    static bool Read(const Json& j, std::int32_t& out, JsonReader& r) { return r.ReadInt32(j, out); }
};

template <>
struct JsonCodec<std::int64_t> {
    static Json Write(std::int64_t v) { return v; }
    static bool Read(const Json& j, std::int64_t& out, JsonReader& r) { return r.ReadInt64(j, out); }
};

template <>
struct JsonCodec<double> {
    static Json Write(double v) {
        if (std::isnan(v)) return "NaN";
        if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
        return v;
    }
    static bool Read(const Json& j, double& out, JsonReader& r) { return r.ReadDouble(j, out); }
};

template <>
struct JsonCodec<float> {
    // The shortest text that reads back as the same float ("0.1", not 0.10000000149011612).
    static Json Write(float v) {
        if (!std::isfinite(v)) return JsonCodec<double>::Write(static_cast<double>(v));
        char buffer[32];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
        double shortest = static_cast<double>(v);
        // from_chars, unlike strtod, ignores the process locale.
        if (ec == std::errc()) std::from_chars(buffer, end, shortest);
        return shortest;
    }
    static bool Read(const Json& j, float& out, JsonReader& r) { return r.ReadFloat(j, out); }
};

template <>
struct JsonCodec<std::string> {
    static Json Write(const std::string& v) { return v; }
    static bool Read(const Json& j, std::string& out, JsonReader& r) { return r.ReadString(j, out); }
};

template <>
struct JsonCodec<std::optional<std::string>> {
    static Json Write(const std::optional<std::string>& v) { return v ? Json(*v) : Json(nullptr); }
    static bool Read(const Json& j, std::optional<std::string>& out, JsonReader& r) {
        return r.ReadNullableString(j, out);
    }
};

template <class E>
    requires std::is_enum_v<E>
struct JsonCodec<E> {
    using Underlying = std::conditional_t<sizeof(E) <= 4, std::int32_t, std::int64_t>;
    static Json Write(E v) { return static_cast<Underlying>(v); }
    static bool Read(const Json& j, E& out, JsonReader& r) {
        Underlying raw = 0;
        if (!JsonCodec<Underlying>::Read(j, raw, r)) return false;
        out = static_cast<E>(raw);
        return true;
    }
};

template <class T>
struct JsonCodec<std::vector<T>> {
    static Json Write(const std::vector<T>& list) {
        Json out = Json::array();
        for (const T& item : list) out.push_back(JsonCodec<T>::Write(item));
        return out;
    }
    static bool Read(const Json& j, std::vector<T>& out, JsonReader& r) {
        if (!r.ExpectArray(j)) return false;
        std::vector<T> fresh;
        fresh.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            JsonReader::Scope scope(r, i);
            T item{};
            if (!r.Read(j[i], item)) return false;
            fresh.push_back(std::move(item));
        }
        out = std::move(fresh);
        return true;
    }
};

// An ordered map with int32 keys, kept in insertion order.
template <class V>
struct JsonCodec<std::vector<std::pair<std::int32_t, V>>> {
    using Map = std::vector<std::pair<std::int32_t, V>>;
    static Json Write(const Map& map) {
        Json out = Json::object();
        for (const auto& [key, value] : map) out[std::to_string(key)] = JsonCodec<V>::Write(value);
        return out;
    }
    static bool Read(const Json& j, Map& out, JsonReader& r) {
        Map fresh;
        bool ok = r.ForEachIntKeyed(j, [&](std::int32_t key, const Json& value) {
            V item{};
            if (!r.Read(value, item)) return false;
            fresh.emplace_back(key, std::move(item));
            return true;
        });
        if (ok) out = std::move(fresh);
        return ok;
    }
};

template <>
struct JsonCodec<Vector3> {
    static Json Write(const Vector3& v) {
        Json out = Json::object();
        out["x"] = JsonCodec<float>::Write(v.x);
        out["y"] = JsonCodec<float>::Write(v.y);
        out["z"] = JsonCodec<float>::Write(v.z);
        return out;
    }
    static bool Read(const Json& j, Vector3& out, JsonReader& r) {
        if (!r.ExpectObject(j)) return false;
        Vector3 fresh;
        r.Optional(j, "x", fresh.x);
        r.Optional(j, "y", fresh.y);
        r.Optional(j, "z", fresh.z);
        if (!r.ok()) return false;
        out = fresh;
        return true;
    }
};

template <JsonRecord T>
struct JsonCodec<T> {
    static Json Write(const T& record) {
        Json out = Json::object();
        std::apply([&](const auto&... field) { ((out[std::string(field.name)] = WriteField(record, field)), ...); },
                   T::Fields());
        return out;
    }
    static bool Read(const Json& j, T& out, JsonReader& r) {
        if (!r.ExpectObject(j)) return false;
        T fresh{};
        std::apply(
            [&](const auto&... field) {
                ((field.mode == JsonFieldMode::WriteOnly || r.Optional(j, field.name, fresh.*(field.member))), ...);
            },
            T::Fields());
        if (!r.ok()) return false;
        out = std::move(fresh);
        return true;
    }

private:
    template <class F>
    static Json WriteField(const T& record, const F& field) {
        using M = typename F::Type;
        return JsonCodec<M>::Write(record.*(field.member));
    }
};

}  // namespace engine
