#pragma once
// The field list a plain record declares once, so it can be written to and read from JSON:
//
//   struct Card {
//       int id = 0;
//       std::string name;
//       static constexpr auto Fields() {
//           return std::tuple{engine::Field("id", &Card::id), engine::Field("name", &Card::name)};
//       }
//   };
//
// Members are written in the order listed. A write-only field is written but never taken
// from a document (a value fixed by construction).
#include <string_view>
#include <tuple>

namespace engine {

enum class JsonFieldMode { ReadWrite, WriteOnly };

template <class Record, class Member>
struct JsonField {
    using Type = Member;
    std::string_view name;
    Member Record::*member;
    JsonFieldMode mode = JsonFieldMode::ReadWrite;
};

template <class Record, class Member>
constexpr JsonField<Record, Member> Field(std::string_view name, Member Record::*member,
                                          JsonFieldMode mode = JsonFieldMode::ReadWrite) {
    return {name, member, mode};
}

template <class T>
concept JsonRecord = requires { std::tuple_size<decltype(T::Fields())>::value; };

}  // namespace engine
