#pragma once
// The studio logger's colours, as HTML colour strings for rich-text tags.
#include <string_view>

namespace CorvatGames {

struct CorvatColors {
    static constexpr std::string_view COLOR_BLUE = "#41a392";
    static constexpr std::string_view COLOR_INFO = "#FFFFFF";
    static constexpr std::string_view COLOR_WARN = "#ebbe0e";
    static constexpr std::string_view COLOR_ERROR = "#eb420e";
    static constexpr std::string_view COLOR_PURPLE = "#d1155d";
    static constexpr std::string_view COLOR_YELLOW = "#F0FF00";
    static constexpr std::string_view COLOR_GREEN = "#27FF00";
};

}  // namespace CorvatGames
