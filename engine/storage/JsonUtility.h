#pragma once
// Plain records to and from JSON text, members in declaration order (see JsonField.h for
// how a record lists its fields and JsonCodec.h for the field types).
//
// FromJson: members missing from the text keep the record's defaults, unknown members
// are ignored, the document null gives a default record. Text that is not valid JSON or
// holds a member of the wrong type gives an error naming the member; FromJson<T>(text)
// then logs it and returns a default record.
#include <string>
#include <string_view>

#include "engine/platform/Log.h"
#include "engine/storage/JsonCodec.h"
#include "engine/storage/JsonText.h"

namespace engine {

class JsonUtility {
public:
    template <class T>
    static std::string ToJson(const T& value, bool prettyPrint = false) {
        return JsonText::Write(JsonCodec<T>::Write(value), prettyPrint ? JsonStyle::Indented : JsonStyle::Compact);
    }

    template <class T>
    static Json ToDocument(const T& value) {
        return JsonCodec<T>::Write(value);
    }

    // Leaves `out` untouched unless the whole document reads cleanly.
    template <class T>
    static Result<> FromDocument(const Json& document, T& out) {
        if (document.is_null()) {
            out = T{};
            return Result<>::Ok();
        }
        JsonReader reader;
        T fresh{};
        if (!reader.Read(document, fresh)) return Result<>::Fail(reader.error());
        out = std::move(fresh);
        return Result<>::Ok();
    }

    template <class T>
    static Result<> FromJson(std::string_view text, T& out, const JsonLimits& limits = {}) {
        Result<Json> parsed = JsonText::Parse(text, limits);
        if (!parsed) return Result<>::Fail(parsed.error());
        return FromDocument(parsed.value(), out);
    }

    template <class T>
    static T FromJson(std::string_view text) {
        T out{};
        Result<> result = FromJson(text, out);
        if (!result) {
            Debug::LogError("JSON text could not be read, using defaults: " + result.error());
            return T{};
        }
        return out;
    }
};

}  // namespace engine
