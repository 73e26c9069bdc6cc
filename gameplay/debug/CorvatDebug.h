#pragma once
// The studio's console logger. Each message is wrapped in rich-text tags: a
// size, a colour and a bold caller tag "File:Member:Line", e.g.
//   <size=12><color=#41a392><b>[Weapon:Fire:42]</b>: reloaded</color></size>
// Log is gated by the stored key "DebugMode" (absent reads 0): a RELEASE
// message is written when it is 0 or 1, a VERBOSE one only when it is 1, and
// any other value writes neither. Warn, Error and Break always write.
//
// The caller is taken from the call site (std::source_location); the overloads
// with member, file and line say it explicitly. A colour of std::nullopt is an
// absent colour: Log puts its blue in its place, the others write an empty
// colour; an empty string is kept as it is.
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#include "gameplay/debug/CorvatColors.h"
#include "gameplay/debug/DebugMode.h"

namespace CorvatGames {

class CorvatDebug {
public:
    using Color = std::optional<std::string_view>;

    static constexpr int FontSize = 12;

    static void Log(std::string_view message, Color color = CorvatColors::COLOR_BLUE,
                    DEBUGMODE debugmode = DEBUGMODE::RELEASE,
                    std::source_location caller = std::source_location::current());
    static void Log(std::string_view message, Color color, DEBUGMODE debugmode, std::string_view memberName,
                    std::string_view sourceFilePath, int sourceLineNumber);

    static void Warn(std::string_view message, Color color = CorvatColors::COLOR_WARN,
                     std::source_location caller = std::source_location::current());
    static void Warn(std::string_view message, Color color, std::string_view memberName,
                     std::string_view sourceFilePath, int sourceLineNumber);

    static void Error(std::string_view message, Color color = CorvatColors::COLOR_ERROR,
                      std::source_location caller = std::source_location::current());
    static void Error(std::string_view message, Color color, std::string_view memberName,
                      std::string_view sourceFilePath, int sourceLineNumber);

    static void Break(std::string_view message, Color color = CorvatColors::COLOR_ERROR,
                      std::source_location caller = std::source_location::current());
    static void Break(std::string_view message, Color color, std::string_view memberName,
                      std::string_view sourceFilePath, int sourceLineNumber);

    // "<size=12><color=" color "><b>[" context "]</b>: " message "</color></size>".
    static std::string ApplyStyles(Color color, std::string_view context, std::string_view message);
    // The file name of `path` without folder and extension, ":", member, ":", line.
    static std::string FormatCallerAttributes(std::string_view path, std::string_view member, int line);
    // The bare member name in a compiler's function signature
    // ("void Vellmark::Weapon::Fire(int)" gives "Fire").
    static std::string_view MemberName(std::string_view function);
};

}  // namespace CorvatGames
