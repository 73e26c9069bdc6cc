/*
 * Turns a tag and a message into one dated line and hands it to the engine's debug log at the
 * matching severity. Initialize sets the shared level and switches the engine's log on; Allowed
 * then consults that level in the editor only.
 */
#include "sdk/startup/PellaroLog.h"

#include <ctime>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

namespace Pellaro::TarskSDK::Internal {

// Until Initialize changes this, only LogE gets through in the editor.
PellaroLogLevel PellaroLog::_logLevel = PellaroLogLevel::ERROR;

void PellaroLog::Initialize(PellaroLogLevel level) {
    _logLevel = level;
    EnableLogs();
}

void PellaroLog::EnableLogs() { engine::Debug::SetEnabled(true); }
void PellaroLog::DisableLogs() { engine::Debug::SetEnabled(false); }
bool PellaroLog::IsLogsEnabled() { return engine::Debug::enabled(); }

std::string PellaroLog::Format(std::string_view tag, std::string_view message) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char when[32];
    // With a four-digit year this pattern fills 19 characters and a terminator, well within the 32
    // of the buffer.
    std::strftime(when, sizeof when, "%d/%m/%Y %H:%M:%S", &local);
    return std::string(when) + " - " + Tag + "/" + std::string(tag) + ": " + std::string(message);
}

namespace {
// In the editor a line is written only at or above the set level; on a device always.
bool Allowed(PellaroLogLevel needed) {
    // A higher level lets more through: with WARNING (1) set, LogE needs 0 and LogW needs 1, so
    // both pass, while Log needs 2 and does not.
    return !engine::Application::isEditor() || static_cast<int>(PellaroLog::_logLevel) >= static_cast<int>(needed);
}
}  // namespace

void PellaroLog::Log(std::string_view tag, std::string_view message) {
    if (Allowed(PellaroLogLevel::DEBUG)) engine::Debug::Log(Format(tag, message));
}
void PellaroLog::LogW(std::string_view tag, std::string_view message) {
    if (Allowed(PellaroLogLevel::WARNING)) engine::Debug::LogWarning(Format(tag, message));
}
void PellaroLog::LogE(std::string_view tag, std::string_view message) {
    if (Allowed(PellaroLogLevel::ERROR)) engine::Debug::LogError(Format(tag, message));
}

}  // namespace Pellaro::TarskSDK::Internal
