/*
 * Finds a language by cutting a locale name down to its leading code, lower-casing that and
 * searching a fixed table. It keeps no state and allocates nothing.
 */
#include "engine/platform/SystemLanguage.h"

namespace engine {
namespace {

struct LanguageCode {
    std::string_view code;
    SystemLanguage language;
};

// Norwegian is listed under both nb and no; the codes are all different, so their order does not
// matter.
constexpr LanguageCode kCodes[] = {
    {"ar", SystemLanguage::Arabic},     {"zh", SystemLanguage::Chinese},    {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},     {"nl", SystemLanguage::Dutch},      {"en", SystemLanguage::English},
    {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},      {"he", SystemLanguage::Hebrew},     {"hu", SystemLanguage::Hungarian},
    {"id", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},    {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},     {"nb", SystemLanguage::Norwegian},  {"no", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},    {"es", SystemLanguage::Spanish},    {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},       {"tr", SystemLanguage::Turkish},    {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
};

}  // namespace

SystemLanguage LanguageFromLocale(std::string_view locale) {
    // Must come before the length check, which would turn the one-letter "C" into Unknown; the
    // prefix covers names such as "C.UTF-8".
    if (locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return SystemLanguage::English;
    std::size_t end = locale.find_first_of("_-.@");
    // "de_DE.UTF-8" leaves "de"; with no separator end is npos and the whole name is kept.
    std::string_view code = locale.substr(0, end);
    // The upper bound also keeps the loop inside lower, and an empty name ends here.
    if (code.size() < 2 || code.size() > 3) return SystemLanguage::Unknown;
    char lower[3] = {};
    for (std::size_t i = 0; i < code.size(); ++i) {
        char c = code[i];
        lower[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    // The length is passed because a three-letter code fills lower and leaves no terminator.
    std::string_view key(lower, code.size());
    for (const LanguageCode& entry : kCodes)
        if (entry.code == key) return entry.language;
    return SystemLanguage::Unknown;
}

}  // namespace engine
