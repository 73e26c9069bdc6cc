#pragma once
// A country or region by its ISO 3166-1 two-letter code, with its English name.
//
// Names come from the system's iso-codes table (/usr/share/iso-codes/json/iso_3166-1.json,
// its "name" field), read once. Without that file an error is logged and a built-in table
// of the 27 EU members, the United Kingdom and the United States is used. For those 29 the
// built-in spelling always wins ("Czechia", "Netherlands", "United Kingdom", ...), so a
// later iso-codes release that renames one cannot change what a name comparison sees.
//
// The device region (CurrentRegion) is injectable; headless it comes from the environment
// variable VELLMARK_REGION, or there is none.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class RegionInfo {
public:
    static constexpr const char* kIsoCodesPath = "/usr/share/iso-codes/json/iso_3166-1.json";

    // Accepts a known two-letter code in any case; throws std::invalid_argument with a
    // message naming the text otherwise (also for blanks around a valid code).
    explicit RegionInfo(std::string_view name);
    // The same check without throwing: the message goes to `error` when given.
    static std::optional<RegionInfo> TryCreate(std::string_view name, std::string* error = nullptr);

    // The code in upper case ("DE").
    const std::string& name() const { return code_; }
    const std::string& twoLetterISORegionName() const { return code_; }
    const std::string& englishName() const { return englishName_; }

    bool operator==(const RegionInfo& other) const { return code_ == other.code_; }

    // The device's region, if it has one.
    static std::optional<RegionInfo> CurrentRegion();
    // Test and launcher hook: fixes the device region (nullopt: none), overriding the
    // environment. ResetCurrentRegion goes back to the environment.
    static void SetCurrentRegion(std::optional<std::string> code);
    static void ResetCurrentRegion();

    // Test hook: reads the names from another file at next use (empty: the system file).
    static void SetTablePathForTesting(std::string path);

private:
    RegionInfo(std::string code, std::string englishName);

    std::string code_;
    std::string englishName_;
};

}  // namespace engine
