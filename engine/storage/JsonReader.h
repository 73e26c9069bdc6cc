#pragma once
// The one way a loader reads a JSON document into typed values: strict types (1.0 is not an
// integer, "1" is not a number), ranges, enumerators by name, records and arrays of records,
// unknown members refused where asked, every problem reported with the member path where it
// was found. Every error reads "<file>: <member path>: <problem>", e.g.
//   content/shop.json: items[2].price: 250000 is out of range 0 to 100000
// ("<file>: <problem>" for the document itself, "<path>: <problem>" without a file name).
//
// The first problem sticks: every later call does nothing and returns false, so a loader
// reads straight through and looks once at the end. Text taken from the document (member
// names, refused names) is escaped and bounded before it goes into a message (LogEscape.h).
//
//   struct Item { std::string id; int price = 0; };
//   enum class Quality { Low, High };
//   constexpr std::array<std::string_view, 2> kQualityNames{"Low", "High"};  // by value
//
//   engine::JsonReader r("content/shop.json");
//   engine::Json doc;
//   if (r.Load("content/shop.json", {}, doc) && r.Object(doc, {"title", "volume", "quality", "items"})) {
//       r.Required(doc, "title", shop.title, engine::JsonLength{1, 64});
//       r.Optional(doc, "volume", shop.volume, {0.0f, 1.0f});           // kept when absent
//       r.Required(doc, "quality", shop.quality, {"a quality", kQualityNames});
//       r.RequiredArray(doc, "items", shop.items, [&](const engine::Json& j, Item& item) {
//           if (!r.Object(j, {"id", "price"})) return;                 // others refused
//           r.Required(j, "id", item.id);
//           r.Required(j, "price", item.price, {0, 100000});
//       }, {1, 64});                                                   // 1 to 64 items
//   }
//   if (!r) Debug::LogError(r.error());
//
// Replace-on-read: a member that is present replaces the target; an optional member that is
// absent keeps the target's current value (its default when reading into a fresh record).
// An array is read into fresh elements and replaces the target only when all of it read.
// Types with a JsonCodec (JsonCodec.h: records that list their Fields(), lists, maps...)
// read with Required/Optional too.
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/storage/JsonText.h"

namespace engine {

template <class T>
struct JsonCodec;

// Inclusive bounds of a number. A NaN is never in range.
template <class T>
struct JsonRange {
    T min;
    T max;
};

// Bounds of a text's length in bytes.
struct JsonLength {
    std::size_t min = 0;
    std::size_t max = std::numeric_limits<std::size_t>::max();
};

// Bounds of an array's number of elements.
struct JsonCount {
    std::size_t min = 0;
    std::size_t max = std::numeric_limits<std::size_t>::max();
};

// The names of an enumeration whose values run from 0: names[i] names the value i. The
// noun completes the refusal: "\"Sneak\" is not a behaviour (Idle, Patrol, Attack)".
template <class E>
struct JsonEnumNames {
    std::string_view noun;
    std::span<const std::string_view> names;
};

class JsonReader {
public:
    using Members = std::initializer_list<std::string_view>;

    // `file` names the document in errors; empty leaves messages as "<path>: <problem>".
    explicit JsonReader(std::string_view file = {});

    explicit operator bool() const { return problem_.empty(); }
    bool ok() const { return problem_.empty(); }
    // "<file>: <path>: <problem>" for the first problem; empty while all is well.
    const std::string& error() const { return error_; }
    // The first problem in parts: where ("" for the document itself) and what.
    const std::string& errorPath() const { return errorPath_; }
    const std::string& problem() const { return problem_; }

    // Records a problem at the current member path; only the first one is kept.
    void Fail(std::string_view what);
    void FailType(std::string_view expected, const Json& found);
    // Outside text in double quotes, escaped and bounded, for use in a problem's text.
    static std::string Quote(std::string_view text);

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

    // --- documents -------------------------------------------------------------------
    // Parses text within the limits into `out`; a failure is "not a valid JSON document: ...".
    bool Parse(std::string_view text, const JsonLimits& limits, Json& out);
    // Reads the file at `path` and parses it; a file that cannot be read is
    // "cannot be read: ...". `limits.maxBytes` bounds the file too.
    bool Load(const std::string& path, const JsonLimits& limits, Json& out);

    // --- single values ---------------------------------------------------------------
    bool ReadBool(const Json& v, bool& out);
    // Integers only (1.0 is refused), within the range of the target.
    bool ReadInt32(const Json& v, std::int32_t& out);
    bool ReadInt64(const Json& v, std::int64_t& out);
    // Numbers, and the texts "NaN", "Infinity" and "-Infinity" that the writer uses for
    // values JSON cannot hold (give a range to refuse those).
    bool ReadFloat(const Json& v, float& out);
    bool ReadDouble(const Json& v, double& out);
    bool ReadString(const Json& v, std::string& out);
    bool ReadString(const Json& v, std::string& out, JsonLength length);
    // Text or null.
    bool ReadNullableString(const Json& v, std::optional<std::string>& out);
    bool ExpectObject(const Json& v);
    bool ExpectArray(const Json& v);
    // A member name that is an int32 in plain decimal ("12", "-3"; not "012" or "+3").
    bool ReadIntKey(std::string_view name, std::int32_t& out);

    // A number of type T within the range; out is left as it was on a refusal.
    template <class T>
        requires std::is_arithmetic_v<T>
    bool ReadInRange(const Json& v, T& out, std::type_identity_t<JsonRange<T>> range) {
        T value{};
        if (!Read(v, value)) return false;
        if (!(value >= range.min && value <= range.max)) {
            FailRange(Number(value), Number(range.min), Number(range.max));
            return false;
        }
        out = value;
        return true;
    }
    template <class E>
        requires std::is_enum_v<E>
    bool ReadEnum(const Json& v, E& out, const JsonEnumNames<E>& names) {
        std::size_t index = 0;
        if (!ReadName(v, names.noun, names.names, index)) return false;
        out = static_cast<E>(index);
        return true;
    }

    // The built-in value types above, or any type with a JsonCodec (include JsonCodec.h).
    template <class T>
    bool Read(const Json& v, T& out) {
        if (!ok()) return false;
        if constexpr (std::is_same_v<T, bool>) return ReadBool(v, out);
        else if constexpr (std::is_same_v<T, std::int32_t>) return ReadInt32(v, out);
        else if constexpr (std::is_same_v<T, std::int64_t>) return ReadInt64(v, out);
        else if constexpr (std::is_same_v<T, float>) return ReadFloat(v, out);
        else if constexpr (std::is_same_v<T, double>) return ReadDouble(v, out);
        else if constexpr (std::is_same_v<T, std::string>) return ReadString(v, out);
        else if constexpr (std::is_same_v<T, std::optional<std::string>>) return ReadNullableString(v, out);
        else return JsonCodec<T>::Read(v, out, *this) && ok();
    }

    // --- members of an object ---------------------------------------------------------
    // An object whose members are all among `allowed`; any other is refused by name.
    bool Object(const Json& v, Members allowed);
    // The member, or null: RequiredMember fails with "is missing" when it is absent.
    const Json* RequiredMember(const Json& object, std::string_view name);
    const Json* OptionalMember(const Json& object, std::string_view name);

    template <class T>
    bool Required(const Json& object, std::string_view name, T& out) {
        return RequiredWith(object, name, [&](const Json& v) { return Read(v, out); });
    }
    template <class T>
    bool Optional(const Json& object, std::string_view name, T& out) {
        return OptionalWith(object, name, [&](const Json& v) { return Read(v, out); });
    }
    template <class T>
        requires std::is_arithmetic_v<T>
    bool Required(const Json& object, std::string_view name, T& out, std::type_identity_t<JsonRange<T>> range) {
        return RequiredWith(object, name, [&](const Json& v) { return ReadInRange(v, out, range); });
    }
    template <class T>
        requires std::is_arithmetic_v<T>
    bool Optional(const Json& object, std::string_view name, T& out, std::type_identity_t<JsonRange<T>> range) {
        return OptionalWith(object, name, [&](const Json& v) { return ReadInRange(v, out, range); });
    }
    template <class E>
        requires std::is_enum_v<E>
    bool Required(const Json& object, std::string_view name, E& out, const JsonEnumNames<E>& names) {
        return RequiredWith(object, name, [&](const Json& v) { return ReadEnum(v, out, names); });
    }
    template <class E>
        requires std::is_enum_v<E>
    bool Optional(const Json& object, std::string_view name, E& out, const JsonEnumNames<E>& names) {
        return OptionalWith(object, name, [&](const Json& v) { return ReadEnum(v, out, names); });
    }
    bool Required(const Json& object, std::string_view name, std::string& out, JsonLength length) {
        return RequiredWith(object, name, [&](const Json& v) { return ReadString(v, out, length); });
    }
    bool Optional(const Json& object, std::string_view name, std::string& out, JsonLength length) {
        return OptionalWith(object, name, [&](const Json& v) { return ReadString(v, out, length); });
    }

    // A member read by a reader of the caller's, read(const Json&) -> bool (or void: then
    // the reader's state decides), called with the member's name in the path.
    template <class ReadFn>
    bool RequiredWith(const Json& object, std::string_view name, ReadFn&& read) {
        const Json* v = RequiredMember(object, name);
        return v != nullptr && Call(name, *v, read);
    }
    template <class ReadFn>
    bool OptionalWith(const Json& object, std::string_view name, ReadFn&& read) {
        const Json* v = OptionalMember(object, name);
        if (v == nullptr) return ok();
        return Call(name, *v, read);
    }

    // --- arrays ----------------------------------------------------------------------
    // An array read element by element into fresh T: each(const Json&, T&) -> bool or void.
    template <class T, class Each>
    bool Array(const Json& v, std::vector<T>& out, Each&& each, JsonCount count = {}) {
        if (!ok() || !ExpectArray(v) || !CheckCount(v.size(), count)) return false;
        std::vector<T> fresh;
        fresh.reserve(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            Scope item(*this, i);
            fresh.emplace_back();
            if (!Invoke(each, v[i], fresh.back())) return false;
        }
        out = std::move(fresh);
        return true;
    }
    template <class T, class Each>
    bool RequiredArray(const Json& object, std::string_view name, std::vector<T>& out, Each&& each,
                       JsonCount count = {}) {
        return RequiredWith(object, name, [&](const Json& v) { return Array(v, out, each, count); });
    }
    // Absent: `out` is left as it is.
    template <class T, class Each>
    bool OptionalArray(const Json& object, std::string_view name, std::vector<T>& out, Each&& each,
                       JsonCount count = {}) {
        return OptionalWith(object, name, [&](const Json& v) { return Array(v, out, each, count); });
    }

    // Calls each(key, value) for every member of an object whose names are int32 keys.
    template <class Each>
    bool ForEachIntKeyed(const Json& object, Each&& each) {
        if (!ok() || !ExpectObject(object)) return false;
        for (auto it = object.begin(); it != object.end(); ++it) {
            Scope scope(*this, std::string_view(it.key()));
            std::int32_t key = 0;
            if (!ReadIntKey(it.key(), key)) return false;
            if (!each(key, it.value()) || !ok()) return false;
        }
        return true;
    }

    // A number as messages show it: the shortest text that reads back the same.
    static std::string Number(double v);
    static std::string Number(float v);
    static std::string Number(std::int64_t v);
    template <class T>
        requires std::is_integral_v<T>
    static std::string Number(T v) {
        return Number(static_cast<std::int64_t>(v));
    }

private:
    bool ReadName(const Json& v, std::string_view noun, std::span<const std::string_view> names, std::size_t& index);
    bool CheckCount(std::size_t size, JsonCount count);
    void FailRange(const std::string& value, const std::string& min, const std::string& max);

    template <class F, class... Args>
    bool Invoke(F& f, Args&&... args) {
        if constexpr (std::is_void_v<std::invoke_result_t<F&, Args&&...>>) {
            f(std::forward<Args>(args)...);
            return ok();
        } else {
            return static_cast<bool>(f(std::forward<Args>(args)...)) && ok();
        }
    }
    template <class ReadFn>
    bool Call(std::string_view name, const Json& v, ReadFn& read) {
        Scope scope(*this, name);
        return Invoke(read, v);
    }

    std::string file_;
    std::string path_;
    std::string errorPath_;
    std::string problem_;
    std::string error_;
};

}  // namespace engine
