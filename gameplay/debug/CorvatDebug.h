#pragma once
// The studio's console logger. Each message is wrapped in rich-text tags: a
// size, a colour and a bold caller tag "File:Member:Line", e.g.
//   <size=12><color=#41a392><b>[Weapon:Fire:42]</b>: reloaded</color></size>
// Log is gated by the stored key "DebugMode" (absent reads 0): a RELEASE
// message is written when it is 0 or 1, a VERBOSE one only when it is 1, and
// any other value writes neither. Warn, Error and Break always write.
//
// The caller is taken from the call site (CallSite::current()); the overloads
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

#if defined(__cpp_lib_source_location)
using CallSite = std::source_location;
#else
// clang before 15 cannot use libstdc++'s std::source_location (the fuzz build
// compiles with it); the compiler's builtins give the same three facts.
struct CallSite {
    static constexpr CallSite current(const char* file = __builtin_FILE(), const char* function = __builtin_FUNCTION(),
                                      unsigned line = __builtin_LINE()) noexcept {
        CallSite site;
        site.file_ = file;
        site.function_ = function;
        site.line_ = line;
        return site;
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr const char* function_name() const noexcept { return function_; }
    constexpr unsigned line() const noexcept { return line_; }

private:
    const char* file_ = "";
    const char* function_ = "";
    unsigned line_ = 0;
};
#endif

class CorvatDebug {
public:
    using Color = std::optional<std::string_view>;

    static constexpr int FontSize = 12;

    static void Log(std::string_view message, Color color = CorvatColors::COLOR_BLUE,
                    DEBUGMODE debugmode = DEBUGMODE::RELEASE,
                    CallSite caller = CallSite::current());
    static void Log(std::string_view message, Color color, DEBUGMODE debugmode, std::string_view memberName,
                    std::string_view sourceFilePath, int sourceLineNumber);

    static void Warn(std::string_view message, Color color = CorvatColors::COLOR_WARN,
                     CallSite caller = CallSite::current());
    static void Warn(std::string_view message, Color color, std::string_view memberName,
                     std::string_view sourceFilePath, int sourceLineNumber);

    static void Error(std::string_view message, Color color = CorvatColors::COLOR_ERROR,
                      CallSite caller = CallSite::current());
    static void Error(std::string_view message, Color color, std::string_view memberName,
                      std::string_view sourceFilePath, int sourceLineNumber);

    static void Break(std::string_view message, Color color = CorvatColors::COLOR_ERROR,
                      CallSite caller = CallSite::current());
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
