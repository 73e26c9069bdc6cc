/*
 * Builds one rich-text line per message and hands it to the engine log at the level of the call.
 * The overloads that take a CallSite unpack it and forward to the explicit ones, which end in
 * Write; there the caller tag is made first and then wrapped together with colour and message. Log
 * alone asks the stored mode whether to write. No mode is kept here: it is read from PlayerPrefs
 * on each Log call, so a change counts from the next message.
 */
#include "gameplay/debug/CorvatDebug.h"

#include "engine/platform/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "gameplay/debug/DebugManager.h"

namespace CorvatGames {
namespace {

void Write(engine::LogLevel level, CorvatDebug::Color color, std::string_view message, std::string_view member,
           std::string_view file, int line) {
    engine::Debug::Write(level, CorvatDebug::ApplyStyles(color, CorvatDebug::FormatCallerAttributes(file, member, line),
                                                         message));
}

// Compares the raw stored number instead of casting it to DEBUGMODE, so a stray value such as 2
// matches neither test and silences both levels.
bool Allowed(DEBUGMODE level) {
    const int stored = engine::PlayerPrefs::GetInt(DebugManager::kDebugModeKey);
    if (level == DEBUGMODE::RELEASE) return stored == 0 || stored == 1;
    if (level == DEBUGMODE::VERBOSE) return stored == 1;
    return false;
}

}  // namespace

void CorvatDebug::Log(std::string_view message, Color color, DEBUGMODE debugmode, CallSite caller) {
    Log(message, color, debugmode, MemberName(caller.function_name()), caller.file_name(),
        static_cast<int>(caller.line()));
}

void CorvatDebug::Log(std::string_view message, Color color, DEBUGMODE debugmode, std::string_view memberName,
                      std::string_view sourceFilePath, int sourceLineNumber) {
    if (!color) color = CorvatColors::COLOR_BLUE;
    // Tested before Write, so a suppressed message costs no string building.
    if (!Allowed(debugmode)) return;
    Write(engine::LogLevel::Log, color, message, memberName, sourceFilePath, sourceLineNumber);
}

void CorvatDebug::Warn(std::string_view message, Color color, CallSite caller) {
    Warn(message, color, MemberName(caller.function_name()), caller.file_name(), static_cast<int>(caller.line()));
}

void CorvatDebug::Warn(std::string_view message, Color color, std::string_view memberName,
                       std::string_view sourceFilePath, int sourceLineNumber) {
    Write(engine::LogLevel::Warning, color, message, memberName, sourceFilePath, sourceLineNumber);
}

void CorvatDebug::Error(std::string_view message, Color color, CallSite caller) {
    Error(message, color, MemberName(caller.function_name()), caller.file_name(), static_cast<int>(caller.line()));
}

void CorvatDebug::Error(std::string_view message, Color color, std::string_view memberName,
                        std::string_view sourceFilePath, int sourceLineNumber) {
    Write(engine::LogLevel::Error, color, message, memberName, sourceFilePath, sourceLineNumber);
}

void CorvatDebug::Break(std::string_view message, Color color, CallSite caller) {
    Break(message, color, MemberName(caller.function_name()), caller.file_name(), static_cast<int>(caller.line()));
}

void CorvatDebug::Break(std::string_view message, Color color, std::string_view memberName,
                        std::string_view sourceFilePath, int sourceLineNumber) {
    // Also an error in the log: a build has no editor to pause.
    Write(engine::LogLevel::Error, color, message, memberName, sourceFilePath, sourceLineNumber);
}

std::string CorvatDebug::ApplyStyles(Color color, std::string_view context, std::string_view message) {
    std::string text;
    // An absent colour becomes an empty view, which gives "<color=>" in the text.
    const std::string_view c = color.value_or(std::string_view{});
    // The fixed markup with a two-digit size takes 43 characters, so 48 covers it and the text is
    // built in one allocation.
    text.reserve(48 + c.size() + context.size() + message.size());
    text += "<size=";
    text += std::to_string(FontSize);
    text += "><color=";
    text += c;
    text += "><b>[";
    text += context;
    text += "]</b>: ";
    text += message;
    text += "</color></size>";
    return text;
}

std::string CorvatDebug::FormatCallerAttributes(std::string_view path, std::string_view member, int line) {
    // Either separator: a caller's path may come from another system's build.
    std::string_view name = path;
    // Runs before the extension is cut, so a dot in a folder name does not count: "v1.2/Weapon"
    // gives "Weapon".
    if (const auto slash = name.find_last_of("/\\"); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    // Drops the last extension only ("a.b.cpp" gives "a.b"); a name that begins with its sole dot
    // stays whole.
    if (const auto dot = name.rfind('.'); dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    std::string tag;
    tag.reserve(name.size() + member.size() + 16);
    tag += name;
    tag += ':';
    tag += member;
    tag += ':';
    tag += std::to_string(line);
    return tag;
}

std::string_view CorvatDebug::MemberName(std::string_view function) {
    // Up to the parameter list; a lambda's signature starts with its member's.
    std::string_view head = function.substr(0, function.find('('));
    // The scope goes first, then a return type that is still in front: "int main" has no "::" and
    // is cut at the blank. The result is a view into the argument, whose text must outlive it.
    if (const auto scope = head.rfind("::"); scope != std::string_view::npos) head.remove_prefix(scope + 2);
    if (const auto blank = head.rfind(' '); blank != std::string_view::npos) head.remove_prefix(blank + 1);
    return head;
}

}  // namespace CorvatGames
