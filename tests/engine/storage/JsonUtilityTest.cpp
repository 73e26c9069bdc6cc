/*
 * Converts records to JSON text and back through JsonUtility, which learns a type's members from
 * its static Fields() tuple of names and member pointers. FromJson comes in two forms: one fills a
 * given target and returns a result, leaving the target alone on failure, and the other returns a
 * new record, giving defaults and logging an error when the text is wrong. The tests fix the exact
 * text written, what missing, null and unknown members do, and how errors name the place.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/storage/JsonUtility.h"

using engine::Field;
using engine::JsonFieldMode;
using engine::JsonUtility;
using engine::LogCapture;
using engine::LogLevel;
using engine::Vector3;

namespace {

// Written as its number, so Hindu becomes 3 in the text; changing a value would change the meaning
// of stored text.
enum class Region { Germanic = 0, Hispanic = 1, Anglican = 2, Hindu = 3 };

struct Card {
    int id = -1;
    Region region = Region::Germanic;
    std::string name = "nobody";
    bool isPlayer = false;
    float score = 0.0f;

    static constexpr auto Fields() {
        return std::tuple{Field("id", &Card::id), Field("region", &Card::region), Field("name", &Card::name),
                          Field("isPlayer", &Card::isPlayer), Field("score", &Card::score)};
    }
};

struct Board {
    // Two default cards let the tests tell apart a list that was replaced, size 1, from a fallback
    // to defaults, size 2.
    std::vector<Card> cardsJSON{Card{}, Card{}};
    Vector3 spawn{1.0f, 2.0f, 3.0f};
    std::vector<int> levels;

    static constexpr auto Fields() {
        return std::tuple{Field("cardsJSON", &Board::cardsJSON), Field("spawn", &Board::spawn),
                          Field("levels", &Board::levels)};
    }
};

class Consent {
public:
    int version() const { return version_; }
    std::optional<std::string> status;
    // Pairs with an integer first are written as an object whose member names are the integers;
    // the vector keeps them in text order, so 10 can stand before 2.
    std::vector<std::pair<std::int32_t, bool>> consents{{2, false}, {3, false}};

    static constexpr auto Fields() {
        // The order here decides the order in the text: version comes first although version_ is
        // declared last. WriteOnly means a version of 7 in the text is passed over and 4 stays.
        return std::tuple{Field("version", &Consent::version_, JsonFieldMode::WriteOnly),
                          Field("status", &Consent::status), Field("consents", &Consent::consents)};
    }

private:
    int version_ = 4;
};

}  // namespace

TEST(JsonUtility, RecordRoundTripsCompactInDeclarationOrder) {
    Board board;
    board.cardsJSON = {Card{0, Region::Hindu, "Asha", false, 0.1f}, Card{1, Region::Anglican, "You", true, 12.0f}};
    board.spawn = {-0.5f, 0.0f, 1e-7f};
    board.levels = {3, 1, 2};
    std::string text = JsonUtility::ToJson(board);
    EXPECT_EQ(text,
              R"({"cardsJSON":[{"id":0,"region":3,"name":"Asha","isPlayer":false,"score":0.1},)"
              R"({"id":1,"region":2,"name":"You","isPlayer":true,"score":12.0}],)"
              R"("spawn":{"x":-0.5,"y":0.0,"z":1e-07},"levels":[3,1,2]})");

    Board back;
    ASSERT_TRUE(JsonUtility::FromJson(text, back));
    EXPECT_EQ(JsonUtility::ToJson(back), text);
    EXPECT_EQ(back.cardsJSON[0].score, 0.1f);
    EXPECT_EQ(back.cardsJSON[1].region, Region::Anglican);
}

TEST(JsonUtility, MissingKeepsDefaultsUnknownIgnoredListsReplaced) {
    Board board = JsonUtility::FromJson<Board>(R"({"cardsJSON":[{"name":"Lone","extra":[1,{"deep":true}]}],"other":5})");
    ASSERT_EQ(board.cardsJSON.size(), 1u) << "a list read from the text replaces the default list";
    EXPECT_EQ(board.cardsJSON[0].name, "Lone");
    EXPECT_EQ(board.cardsJSON[0].id, -1);
    EXPECT_EQ(board.spawn, Vector3(1.0f, 2.0f, 3.0f));

    Board fromNull;
    // Set to something other than the default, so that null is seen to reset it and not just be
    // skipped.
    fromNull.levels = {9};
    ASSERT_TRUE(JsonUtility::FromJson("null", fromNull));
    EXPECT_TRUE(fromNull.levels.empty()) << "the document null gives a default record";
}

TEST(JsonUtility, WrongContentNamesTheMemberAndGivesDefaults) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The two large integers lie one step beyond the 32-bit range of -2147483648 to 2147483647,
    // and 1e39 is above the largest float, about 3.4e38.
    const Case cases[] = {
        {R"({"cardsJSON":[{},{"id":"7"}]})", R"(cardsJSON[1].id: expected an integer, found a string)"},
        {R"({"cardsJSON":[{"id":2147483648}]})", R"(cardsJSON[0].id: integer 2147483648 is out of the 32-bit range)"},
        {R"({"cardsJSON":[{"id":-2147483649}]})", "out of the 32-bit range"},
        {R"({"cardsJSON":[{"id":1.5}]})", "expected an integer, found a fractional number"},
        {R"({"cardsJSON":[{"isPlayer":1}]})", R"(cardsJSON[0].isPlayer: expected true or false, found an integer)"},
        {R"({"spawn":{"x":"up"}})", R"(spawn.x: expected a number, found a string)"},
        {R"({"spawn":{"x":1e39}})", "out of the float range"},
        {R"({"levels":{}})", R"(levels: expected an array, found an object)"},
        {R"([])", "expected an object, found an array"},
        {R"({"cardsJSON":[{"name":null}]})", "expected a string, found null"},
    };
    for (const Case& c : cases) {
        Board board;
        board.levels = {42};
        auto result = JsonUtility::FromJson(c.text, board);
        EXPECT_FALSE(result) << c.text;
        EXPECT_NE(result.error().find(c.error), std::string::npos) << c.text << " -> " << result.error();
        EXPECT_EQ(board.levels, std::vector<int>{42}) << "a failed read leaves the target alone";
    }
    // The capture has to exist before the call, since this form reports its failure through the
    // log.
    LogCapture log;
    Board fallback = JsonUtility::FromJson<Board>(R"({"levels":[1,"two"]})");
    EXPECT_EQ(fallback.cardsJSON.size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "levels[1]: expected an integer"));
}

TEST(JsonUtility, FixedFieldsAreWrittenButNeverReadAndIntMapsKeepOrder) {
    Consent consent;
    consent.consents[1].second = true;
    EXPECT_EQ(JsonUtility::ToJson(consent), R"({"version":4,"status":null,"consents":{"2":false,"3":true}})");

    Consent back;
    ASSERT_TRUE(JsonUtility::FromJson(R"({"version":7,"status":"tcloaded","consents":{"10":true,"2":false}})", back));
    EXPECT_EQ(back.version(), 4);
    EXPECT_EQ(back.status, "tcloaded");
    ASSERT_EQ(back.consents.size(), 2u);
    EXPECT_EQ(back.consents[0], (std::pair<std::int32_t, bool>{10, true}));
    EXPECT_EQ(back.consents[1], (std::pair<std::int32_t, bool>{2, false}));

    // A leading zero is refused: read as 2, the name would be written back as "2".
    auto badKey = JsonUtility::FromJson(R"({"consents":{"02":true}})", back);
    EXPECT_NE(badKey.error().find(R"(consents.02: member name is not a 32-bit integer)"), std::string::npos)
        << badKey.error();
}

TEST(JsonUtility, FloatsWriteShortestTextAndSurviveNonFiniteValues) {
    struct Case {
        float value;
        const char* text;
    };
    // Widened to double, 0.1f would print as 0.10000000149011612; the shortest text that reads
    // back to the same float is wanted. JSON has no infinity literal, so infinity is written as a
    // string.
    const Case cases[] = {{0.1f, "0.1"}, {1.0f, "1.0"}, {-2.5f, "-2.5"}, {3.4028235e38f, "3.4028235e+38"},
                          {std::numeric_limits<float>::infinity(), "\"Infinity\""}};
    for (const Case& c : cases) {
        Card card;
        card.score = c.value;
        std::string text = JsonUtility::ToJson(card);
        EXPECT_NE(text.find(std::string("\"score\":") + c.text), std::string::npos) << text;
        Card back;
        ASSERT_TRUE(JsonUtility::FromJson(text, back)) << text;
        EXPECT_EQ(back.score, c.value) << text;
    }
    Card nan;
    // NaN is tested apart because it is unequal to itself, so the EXPECT_EQ in the loop would
    // fail.
    nan.score = std::numeric_limits<float>::quiet_NaN();
    Card back;
    ASSERT_TRUE(JsonUtility::FromJson(JsonUtility::ToJson(nan), back));
    EXPECT_TRUE(std::isnan(back.score));
}
