#pragma once
// The user's interface language, from the locale the program was started with.
#include <string_view>

namespace engine {

enum class SystemLanguage {
    Unknown,
    Arabic,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
};

// Language of a POSIX locale name such as "de_DE.UTF-8" or "pt-BR"; Unknown when the
// code is not one of the above ("C" and "POSIX" are English).
SystemLanguage LanguageFromLocale(std::string_view locale);

}  // namespace engine
