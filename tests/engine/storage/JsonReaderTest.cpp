/*
 * Drives JsonReader with JSON text and checks both what lands in the target and the exact wording
 * of the error. Read parses the text, ReadShop pulls the members out, and the Outcome carries back
 * the reader's state with the record. The reader remembers its first problem, so ReadShop can make
 * its calls in a row without testing each result. The later tests use a reader directly to check
 * that a failed read leaves its targets as they were, and that outside text is escaped and cut in
 * messages.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/JsonReader.h"

using engine::Json;
using engine::JsonCount;
using engine::JsonEnumNames;
using engine::JsonLength;
using engine::JsonReader;

namespace {

// A record of the kind the shop, consent and settings files hold.
enum class Quality { Low, Medium, High };
// Names stand in enumerator order, so "High" at index 2 is Quality::High; reordering one without
// the other would read a name as the wrong value.
constexpr std::array<std::string_view, 3> kQualityNames{"Low", "Medium", "High"};
constexpr JsonEnumNames<Quality> kQuality{"a quality", kQualityNames};

struct Item {
    std::string id;
    int price = 0;
};

struct Shop {
    std::string title = "untitled";
    float volume = 0.5f;
    Quality quality = Quality::Medium;
    // Starts with one element so that a read that appended would show: two items in the text must
    // give a size of 2, not 3.
    std::vector<Item> items{{"kept", 1}};
};

void ReadShop(JsonReader& r, const Json& doc, Shop& shop) {
    // Checks the kind of the value and its member names before a member is read, so text with both
    // an unknown "colour" and an empty "items" reports colour.
    if (!r.Object(doc, {"title", "volume", "quality", "items"})) return;
    // The bounds count bytes: "a title much too long" has 21 and is refused at the limit of 16.
    r.Required(doc, "title", shop.title, JsonLength{1, 16});
    r.Optional(doc, "volume", shop.volume, {0.0f, 1.0f});
    r.Optional(doc, "quality", shop.quality, kQuality);
    r.RequiredArray(
        doc, "items", shop.items,
        [&](const Json& j, Item& item) {
            // This callback returns nothing; a failure inside it reaches the array read through
            // the state of the shared reader r.
            if (!r.Object(j, {"id", "price"})) return;
            r.Required(j, "id", item.id);
            r.Required(j, "price", item.price, {0, 100000});
        },
        JsonCount{1, 3});
}

struct Outcome {
    bool ok;
    std::string error;
    Shop shop;
};

Outcome Read(std::string_view text) {
    JsonReader r("shop.json");
    Json doc;
    Shop shop;
    if (r.Parse(text, {}, doc)) ReadShop(r, doc, shop);
    return {r.ok(), r.error(), shop};
}

}  // namespace

TEST(JsonReader, AWholeRecordReadsAndOptionalMembersKeepTheirDefaults) {
    Outcome o = Read(R"({"title": "Bows", "quality": "High", "items": [{"id": "a", "price": 5}, {"id": "b", "price": 0}]})");
    ASSERT_TRUE(o.ok) << o.error;
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.shop.title, "Bows");
    EXPECT_EQ(o.shop.volume, 0.5f) << "absent optional member keeps the default";
    EXPECT_EQ(o.shop.quality, Quality::High);
    ASSERT_EQ(o.shop.items.size(), 2u);
    EXPECT_EQ(o.shop.items[1].id, "b");
    EXPECT_EQ(o.shop.items[0].price, 5);
}

TEST(JsonReader, EveryProblemIsReportedAsFilePathAndProblem) {
    struct Case {
        const char* what;
        const char* text;
        const char* error;  // the whole message
    };
    // Paths join members with dots and count elements from zero, so the second item's price is
    // items[1].price. A problem with the document itself has no path, and the message goes
    // straight from file name to problem.
    const Case cases[] = {
        {"missing", R"({"items": [{"id": "a", "price": 1}]})", "shop.json: title: is missing"},
        {"unknown member", R"({"title": "t", "colour": 1, "items": []})", "shop.json: colour: is not a field of this record"},
        {"unknown nested member", R"({"title": "t", "items": [{"id": "a", "price": 1, "cost": 2}]})",
         "shop.json: items[0].cost: is not a field of this record"},
        {"int above range", R"({"title": "t", "items": [{"id": "a", "price": 1}, {"id": "b", "price": 250000}]})",
         "shop.json: items[1].price: 250000 is out of range 0 to 100000"},
        {"fraction for an int", R"({"title": "t", "items": [{"id": "a", "price": 1.5}]})",
         "shop.json: items[0].price: expected an integer, found a fractional number"},
        {"float below range", R"({"title": "t", "volume": -0.25, "items": [{"id": "a", "price": 1}]})",
         "shop.json: volume: -0.25 is out of range 0 to 1"},
        {"NaN is never in range", R"({"title": "t", "volume": "NaN", "items": [{"id": "a", "price": 1}]})",
         "shop.json: volume: NaN is out of range 0 to 1"},
        {"enumerator by name", R"({"title": "t", "quality": "Ultra", "items": [{"id": "a", "price": 1}]})",
         "shop.json: quality: \"Ultra\" is not a quality (Low, Medium, High)"},
        {"enumerator as a number", R"({"title": "t", "quality": 2, "items": [{"id": "a", "price": 1}]})",
         "shop.json: quality: expected a string, found an integer"},
        {"empty array", R"({"title": "t", "items": []})", "shop.json: items: must not be empty"},
        {"too many elements", R"({"title": "t", "items": [{"id": "a", "price": 1}, {"id": "b", "price": 1},
          {"id": "c", "price": 1}, {"id": "d", "price": 1}]})",
         "shop.json: items: has 4 elements, more than the limit of 3"},
        {"empty text", R"({"title": "", "items": [{"id": "a", "price": 1}]})", "shop.json: title: must not be empty"},
        {"long text", R"({"title": "a title much too long", "items": [{"id": "a", "price": 1}]})",
         "shop.json: title: is longer than 16 bytes"},
        {"record that is a list", R"({"title": "t", "items": [[]]})",
         "shop.json: items[0]: expected an object, found an array"},
        {"document itself", R"([1, 2])", "shop.json: expected an object, found an array"},
    };
    for (const Case& c : cases) {
        Outcome o = Read(c.text);
        EXPECT_FALSE(o.ok) << c.what;
        EXPECT_EQ(o.error, c.error) << c.what;
    }
}

TEST(JsonReader, TheFirstProblemSticksAndNothingAfterItIsRead) {
    JsonReader r("settings.json");
    Json doc = Json::parse(R"({"a": "x", "b": 7, "c": [1, 2]})");
    // The starting values differ from those in the text, so an overwrite would show: b would
    // become 7 and c would become {1, 2}.
    int a = 1, b = 2;
    std::vector<int> c{9};
    EXPECT_FALSE(r.Required(doc, "a", a));
    EXPECT_FALSE(r.Required(doc, "b", b)) << "a later read of a good member does nothing";
    EXPECT_FALSE(r.Optional(doc, "missing", b));
    EXPECT_FALSE(r.RequiredArray(doc, "c", c, [](const Json& j, int& out) { out = j.get<int>(); }));
    EXPECT_EQ(r.error(), "settings.json: a: expected an integer, found a string");
    EXPECT_EQ(r.errorPath(), "a");
    EXPECT_EQ(r.problem(), "expected an integer, found a string");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, std::vector<int>{9});
}

TEST(JsonReader, AnArrayReplacesItsTargetOnlyWhenAllOfItRead) {
    JsonReader r;
    Json doc = Json::parse(R"({"ids": [1, 2, "three"]})");
    std::vector<int> ids{7};
    // Elements 0 and 1 read well before "three" fails, yet ids still holds 7: the target is
    // replaced once the last element has been read, not one by one.
    r.RequiredArray(doc, "ids", ids, [&](const Json& j, int& out) { return r.Read(j, out); });
    EXPECT_EQ(ids, std::vector<int>{7});
    EXPECT_EQ(r.error(), "ids[2]: expected an integer, found a string") << "no file: path and problem";
}

TEST(JsonReader, OutsideTextInMessagesIsEscapedAndBounded) {
    // A member name and a refused name that try to end the log line and drive the terminal.
    Outcome member = Read("{\"title\": \"t\", \"x\\nerror: forged\\u001b[2J\": 1, \"items\": []}");
    EXPECT_EQ(member.error, "shop.json: \"x\\nerror: forged\\x1b[2J\": is not a field of this record");
    Outcome value = Read("{\"title\": \"t\", \"quality\": \"Hi\\r\\nerror: forged\", \"items\": [{\"id\": \"a\", \"price\": 1}]}");
    EXPECT_EQ(value.error, "shop.json: quality: \"Hi\\r\\nerror: forged\" is not a quality (Low, Medium, High)");

    Outcome huge = Read("{\"title\": \"t\", \"quality\": \"" + std::string(100000, 'Q') + "\", \"items\": []}");
    EXPECT_FALSE(huge.ok);
    EXPECT_LT(huge.error.size(), 300u) << "a long refused value is cut";
    // The cast matters where char is signed: a byte of 0x80 or more would turn negative and fail
    // the comparison.
    for (const Outcome* o : {&member, &value, &huge})
        for (char ch : o->error) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << o->error;
}

TEST(JsonReader, LoadNamesAFileThatCannotBeRead) {
    JsonReader r("/nonexistent/shop.json");
    Json doc;
    EXPECT_FALSE(r.Load("/nonexistent/shop.json", {}, doc));
    // rfind from position 0 tests for a prefix; the rest of the message is left open.
    EXPECT_EQ(r.error().rfind("/nonexistent/shop.json: cannot be read: ", 0), 0u) << r.error();

    JsonReader broken("shop.json");
    EXPECT_FALSE(broken.Parse("{\"title\": ", {}, doc));
    EXPECT_EQ(broken.error().rfind("shop.json: not a valid JSON document: ", 0), 0u) << broken.error();
}
