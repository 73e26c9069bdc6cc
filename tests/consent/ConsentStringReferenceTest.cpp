// The default consent string read back by the IAB's own reference library (the npm package
// @iabtcf/core, under node): it must say what the string was made from. The package is
// installed at test time into the build folder; the test is skipped, with the reason, where
// node, npm or the package cannot be had.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "consent/record/TcfString.h"
#include "support/TempFolder.h"

#ifndef VELLMARK_NPM_FOLDER
// Applies only where the build has not defined the folder itself.
#define VELLMARK_NPM_FOLDER ""
#endif

namespace Pellaro::CMP {
namespace {

// Under node, argv[0] is the program and argv[1] the script, so the consent string is argv[2]. ids
// turns a vector of flags into the list of ids that are on, and the result is printed as JSON for
// the test to parse.
constexpr const char* kReader = R"js(
const { TCString } = require('@iabtcf/core');
const m = TCString.decode(process.argv[2]);
const ids = (v) => { const a = []; v.forEach((on, id) => { if (on) a.push(id); }); return a; };
console.log(JSON.stringify({
  version: m.version, created: m.created.getTime(), lastUpdated: m.lastUpdated.getTime(),
  cmpId: m.cmpId, cmpVersion: m.cmpVersion, consentScreen: m.consentScreen,
  consentLanguage: m.consentLanguage, vendorListVersion: m.vendorListVersion,
  policyVersion: m.policyVersion, isServiceSpecific: m.isServiceSpecific,
  useNonStandardStacks: m.useNonStandardStacks, purposeOneTreatment: m.purposeOneTreatment,
  publisherCountryCode: m.publisherCountryCode,
  specialFeatureOptins: ids(m.specialFeatureOptins), purposeConsents: ids(m.purposeConsents),
  purposeLegitimateInterests: ids(m.purposeLegitimateInterests),
  vendorConsents: ids(m.vendorConsents), vendorConsentsMax: m.vendorConsents.maxId,
  vendorLegitimateInterests: ids(m.vendorLegitimateInterests),
  publisherRestrictions: m.publisherRestrictions.numRestrictions,
  vendorsDisclosed: ids(m.vendorsDisclosed), vendorsDisclosedMax: m.vendorsDisclosed.maxId,
}));
)js";

// The shell's own lookup sets the exit status, 0 when the tool is found; its output is thrown
// away.
bool Has(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes the script to a temporary folder, runs it on the default string and compares the JSON it
// prints with the values the string was built from. A missing tool or package skips the test; a
// script that fails to run fails it.
TEST(ConsentStringReferenceTest, TheIabReferenceLibraryReadsTheDefaultStringAsItsFieldValues) {
    if (!Has("node") || !Has("npm")) GTEST_SKIP() << "node or npm is not installed";
    const std::filesystem::path folder = VELLMARK_NPM_FOLDER;
    if (folder.empty()) GTEST_SKIP() << "no folder for the npm package";
    // The installed package.json marks the work as done, so later runs with the same folder do not
    // call npm again.
    if (!std::filesystem::exists(folder / "node_modules/@iabtcf/core/package.json")) {
        std::filesystem::create_directories(folder);
        const std::string install = "npm install --prefix '" + folder.string() +
                                    "' --no-audit --no-fund --no-save --silent @iabtcf/core@1 >/dev/null 2>&1";
        // A failed install, for instance with no network, says nothing about the consent string,
        // so it skips rather than fails.
        if (std::system(install.c_str()) != 0) GTEST_SKIP() << "npm could not install @iabtcf/core";
    }
    // Must outlive the last Read of out.json, since the script and its output both live in it.
    TempFolder temp;
    const std::filesystem::path script = std::filesystem::path(temp.path()) / "read.js";
    const std::filesystem::path out = std::filesystem::path(temp.path()) / "out.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before node opens it.
    std::ofstream(script) << kReader;
    // The script lies outside the package folder, so require would not find the library without
    // NODE_PATH. Error output goes to the same file, which lets the assertion below print what
    // node complained about.
    const std::string run = "NODE_PATH='" + (folder / "node_modules").string() + "' node '" + script.string() + "' '" +
                            DefaultConsentString() + "' > '" + out.string() + "' 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0) << Read(out);
    const nlohmann::json m = nlohmann::json::parse(Read(out));

    const TcfCoreSegment core = DefaultCoreSegment();
    EXPECT_EQ(m["version"], 2);
    // One decisecond is 100 ms: the time in the message is 16981415532 deciseconds, or
    // 1698141553200 ms.
    EXPECT_EQ(m["created"], core.createdDeciseconds * 100) << "2023-10-24 09:59:13.2 UTC, in ms";
    EXPECT_EQ(m["lastUpdated"], core.lastUpdatedDeciseconds * 100);
    EXPECT_EQ(m["cmpId"], 177);
    EXPECT_EQ(m["cmpVersion"], 1);
    EXPECT_EQ(m["consentScreen"], 1);
    EXPECT_EQ(m["consentLanguage"], "EN");
    EXPECT_EQ(m["vendorListVersion"], 153);
    EXPECT_EQ(m["policyVersion"], 2);
    EXPECT_EQ(m["isServiceSpecific"], false);
    EXPECT_EQ(m["useNonStandardStacks"], false);
    EXPECT_EQ(m["purposeOneTreatment"], false);
    EXPECT_EQ(m["publisherCountryCode"], "IS");
    // The default string grants nothing, so each of these lists must come back empty.
    for (const char* none : {"specialFeatureOptins", "purposeConsents", "purposeLegitimateInterests", "vendorConsents",
                             "vendorLegitimateInterests"})
        EXPECT_TRUE(m[none].empty()) << none;
    EXPECT_EQ(m["vendorConsentsMax"], 0);
    EXPECT_EQ(m["publisherRestrictions"], 0);
    const TcfDisclosedVendors disclosed = DefaultDisclosedVendors();
    // The library reports the highest id marked (the segment's own maximum, 1142, it keeps to itself).
    ASSERT_FALSE(disclosed.vendors.empty());
    // back() is the highest id only while the vendors are in ascending order, and it may not be
    // called on an empty list, hence the assertion before it.
    EXPECT_EQ(m["vendorsDisclosedMax"], disclosed.vendors.back());
    EXPECT_EQ(m["vendorsDisclosed"].size(), 792u);
    // Compares the ids one by one and in order, so a wrong id is caught even when the count of 792
    // is right.
    EXPECT_EQ(m["vendorsDisclosed"].get<std::vector<int>>(), disclosed.vendors);
}

}  // namespace
}  // namespace Pellaro::CMP
