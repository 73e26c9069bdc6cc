/*
 * Checks how a region code is validated, how its English name is chosen, and how the device's
 * current region is found. Names can come from a built-in table or from a JSON table whose path a
 * test can replace, and the built-in names win where both have an entry. The current region comes
 * from an injected value or, without one, from an environment variable. The table path, the
 * injected region and the variable are process-wide state, so the fixture puts them back after
 * each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/platform/Log.h"
#include "engine/platform/RegionInfo.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::RegionInfo;

namespace {

// The English names a consent check compares against, by code.
const std::pair<const char*, const char*> kConsentNames[] = {
    {"AT", "Austria"},   {"BE", "Belgium"},     {"BG", "Bulgaria"},   {"HR", "Croatia"},  {"CY", "Cyprus"},
    {"CZ", "Czechia"},   {"DK", "Denmark"},     {"EE", "Estonia"},    {"FI", "Finland"},  {"FR", "France"},
    {"DE", "Germany"},   {"GR", "Greece"},      {"HU", "Hungary"},    {"IE", "Ireland"},  {"IT", "Italy"},
    {"LV", "Latvia"},    {"LT", "Lithuania"},   {"LU", "Luxembourg"}, {"MT", "Malta"},    {"NL", "Netherlands"},
    {"PL", "Poland"},    {"PT", "Portugal"},    {"RO", "Romania"},    {"SK", "Slovakia"}, {"SI", "Slovenia"},
    {"ES", "Spain"},     {"SE", "Sweden"},      {"GB", "United Kingdom"}, {"US", "United States"},
};

class RegionInfoTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT has ended the test early, so a replaced table or injected region
    // cannot leak into the next test.
    void TearDown() override {
        RegionInfo::SetTablePathForTesting("");
        RegionInfo::ResetCurrentRegion();
        ::unsetenv("VELLMARK_REGION");
    }
};

}  // namespace

TEST_F(RegionInfoTest, EnglishNamesMatchTheConsentList) {
    for (const auto& [code, name] : kConsentNames) {
        auto region = RegionInfo::TryCreate(code);
        ASSERT_TRUE(region) << code;
        EXPECT_EQ(region->englishName(), name) << code;
    }
}

TEST_F(RegionInfoTest, CodesAreCheckedAndCaseFolded) {
    EXPECT_EQ(RegionInfo("de").name(), "DE");
    EXPECT_EQ(RegionInfo("Ch").englishName(), "Switzerland") << "names beyond the built-in table come from iso-codes";
    EXPECT_EQ(RegionInfo("NO").englishName(), "Norway");
    // "XX" has the right shape but names no region; "DE\n" and " DE" show that input is matched
    // whole and not trimmed.
    const char* rejected[] = {"XX", "", "D", "DEU", "DE\n", " DE", "1A", "<html>"};
    for (const char* text : rejected) {
        std::string error;
        EXPECT_FALSE(RegionInfo::TryCreate(text, &error)) << text;
        EXPECT_NE(error.find("is not supported"), std::string::npos) << error;
        EXPECT_THROW(RegionInfo{text}, std::invalid_argument) << text;
    }
    std::string error;
    RegionInfo::TryCreate("X\r\nY", &error);
    // Carriage return and line feed come out as \x0D and \x0A, so a hostile-looking code cannot
    // break the message over several lines.
    EXPECT_EQ(error, "Region name 'X\\x0D\\x0AY' is not supported.");
}

TEST_F(RegionInfoTest, MissingTableFallsBackToBuiltInNames) {
    RegionInfo::SetTablePathForTesting("/nonexistent/iso_3166-1.json");
    LogCapture log;
    EXPECT_EQ(RegionInfo("CZ").englishName(), "Czechia");
    EXPECT_EQ(RegionInfo("US").englishName(), "United States");
    EXPECT_FALSE(RegionInfo::TryCreate("CH")) << "outside the built-in table";
    // Three lookups ran, one of them failing, yet the missing file is reported a single time.
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "the table is loaded once";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent/iso_3166-1.json"));
}

TEST_F(RegionInfoTest, PinnedNamesWinOverARenamingTable) {
    std::string path = (std::filesystem::temp_directory_path() / "vellmark-regions-test.json").string();
    {
        // The inner scope closes the stream, which flushes the JSON to disk before a lookup reads
        // it.
        std::ofstream out(path);
        out << R"({"3166-1":[{"alpha_2":"NL","name":"Netherlands, Kingdom of the"},{"alpha_2":"NO","name":"Norway"}]})";
    }
    RegionInfo::SetTablePathForTesting(path);
    EXPECT_EQ(RegionInfo("NL").englishName(), "Netherlands");
    // NO is not in the consent list above, so this shows that the replaced table really was read.
    EXPECT_EQ(RegionInfo("NO").englishName(), "Norway");
    std::filesystem::remove(path);
}

TEST_F(RegionInfoTest, DeviceRegionIsInjectableOrFromTheEnvironment) {
    ::unsetenv("VELLMARK_REGION");
    EXPECT_FALSE(RegionInfo::CurrentRegion());
    ::setenv("VELLMARK_REGION", "fr", 1);
    ASSERT_TRUE(RegionInfo::CurrentRegion());
    EXPECT_EQ(RegionInfo::CurrentRegion()->englishName(), "France");

    RegionInfo::SetCurrentRegion("CH");
    EXPECT_EQ(RegionInfo::CurrentRegion()->name(), "CH");
    RegionInfo::SetCurrentRegion(std::nullopt);
    EXPECT_FALSE(RegionInfo::CurrentRegion()) << "injected none overrides the environment";

    // Drops the injected "none", so that the variable is consulted again; ZZ then gives no region
    // and a warning that names the variable.
    RegionInfo::ResetCurrentRegion();
    ::setenv("VELLMARK_REGION", "ZZ", 1);
    LogCapture log;
    EXPECT_FALSE(RegionInfo::CurrentRegion());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "VELLMARK_REGION"));
}
