/*
 * Checks JsonText in both directions: Parse turns text into a result that converts to true and
 * holds a Json value, or to false and holds an error, and Write turns a value back into compact or
 * indented text. The parsing tests cover the limits and what an error may reveal; the writing
 * tests pin member order and layout character by character.
 */
#include <gtest/gtest.h>

#include "engine/storage/JsonText.h"

using engine::Json;
using engine::JsonLimits;
using engine::JsonStyle;
using engine::JsonText;

TEST(JsonText, BoundedReadingRefusesWhatIsOutOfBounds) {
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        const char* errorPart;
    };
    JsonLimits limits;
    limits.maxBytes = 64;
    // Objects count towards depth as arrays do: three arrays around one object make 4 and pass,
    // while five arrays fail.
    limits.maxDepth = 4;
    const Case cases[] = {
        {"within depth", "[[[{\"a\":1}]]]", true, ""},
        {"too deep", "[[[[[1]]]]]", false, "deeper than the limit of 4"},
        {"brackets inside strings do not count", "[\"[[[[[[[[\"]", true, ""},
        {"an escaped quote keeps the string open", "[\"\\\"[[[[[[[[\"]", true, ""},
        {"an escaped backslash ends the string", "[\"\\\\\",[[[[1]]]]]", false, "deeper than the limit of 4"},
        {"deep nesting after closed brackets", "[[]][[[[[1]]]]]", false, "deeper than the limit of 4"},
        {"too large", "[" + std::string(70, ' ') + "]", false, "over the limit of 64 bytes"},
        {"valid UTF-8", "\"caf\xc3\xa9\"", true, ""},
        {"truncated UTF-8", "\"caf\xc3\"", false, "UTF-8"},
        {"overlong UTF-8", "\"\xc0\xaf\"", false, "UTF-8"},
        {"lone surrogate escape", "\"\\ud800\"", false, "surrogate"},
        {"trailing garbage", "{} x", false, "syntax error"},
        {"empty", "", false, "unexpected end of input"},
    };
    for (const Case& c : cases) {
        auto result = JsonText::Parse(c.text, limits);
        EXPECT_EQ(static_cast<bool>(result), c.ok) << c.name << ": " << result.error();
        if (!c.ok) {
            EXPECT_NE(result.error().find(c.errorPart), std::string::npos) << c.name << ": " << result.error();
        }
        // Runs for good text too, so error() has to be callable on a successful result.
        EXPECT_EQ(result.error().find("json.exception"), std::string::npos) << result.error();
    }
}

TEST(JsonText, DuplicateMemberKeepsLastValueAtFirstPlace) {
    auto result = JsonText::Parse(R"({"b":1,"a":2,"b":3})");
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(JsonText::Write(result.value()), R"({"b":3,"a":2})");
}

TEST(JsonText, RewriteKeepsMemberOrder) {
    const std::string text = R"({"zeta":1,"alpha":{"9":true,"10":false,"2":true},"mid":[3,2,1]})";
    auto result = JsonText::Parse(text);
    ASSERT_TRUE(result) << result.error();
    // Assigning to an existing member keeps its place between "9" and "2"; a new one goes to the
    // end. Names that look like numbers are not sorted.
    result.value()["alpha"]["10"] = true;
    result.value()["new"] = nullptr;
    EXPECT_EQ(JsonText::Write(result.value()),
              R"({"zeta":1,"alpha":{"9":true,"10":true,"2":true},"mid":[3,2,1],"new":null})");
}

TEST(JsonText, IndentedFormIsOneMemberPerLineWithTwoSpaces) {
    Json doc = Json::object();
    doc["name"] = "a\"b";
    doc["list"] = Json::array({1, 2});
    doc["none"] = nullptr;
    EXPECT_EQ(JsonText::Write(doc, JsonStyle::Indented),
              "{\n  \"name\": \"a\\\"b\",\n  \"list\": [\n    1,\n    2\n  ],\n  \"none\": null\n}");
    EXPECT_EQ(JsonText::Write(doc), "{\"name\":\"a\\\"b\",\"list\":[1,2],\"none\":null}");
}

TEST(JsonText, ParseErrorsSayWhereAndWhatKindButQuoteNothingOfTheText) {
    // A damaged save holding a token that must not reach the log.
    struct Case {
        const char* what;
        std::string text;
        const char* kind;
    };
    const Case cases[] = {
        {"bad literal", "{\"a\": tokSECRET1}", "invalid literal"},
        {"broken string", "{\"a\": \"SECRET2\n\"}", "control character"},
        {"bad number", "[1, -SECRET3]", "invalid number"},
        {"number too large", "[1e99999999]", "too large"},
        {"bad key", "{SECRET4: 1}", "object key"},
        {"unterminated", "{\"SECRET5\": [1, 2", "unexpected end of input"},
    };
    for (const Case& c : cases) {
        auto result = JsonText::Parse(c.text);
        ASSERT_FALSE(result) << c.what;
        EXPECT_EQ(result.error().find("SECRET"), std::string::npos) << c.what << ": " << result.error();
        // The JSON library's own messages quote the input after "last read", so that phrase must
        // be gone as well.
        EXPECT_EQ(result.error().find("last read"), std::string::npos) << c.what << ": " << result.error();
        EXPECT_NE(result.error().find(c.kind), std::string::npos) << c.what << ": " << result.error();
        // The string_view makes this a comparison of characters; two const char pointers would be
        // compared by address.
        if (std::string_view(c.what) != "number too large") {
            EXPECT_NE(result.error().find(" at line "), std::string::npos) << c.what << ": " << result.error();
        }
    }
}
