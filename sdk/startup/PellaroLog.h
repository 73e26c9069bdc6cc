#pragma once
// The SDK's own log class: lines tagged "Tarsk SDK" with the local date and time. Nothing
// in the program calls it; it stands ready. Enable/Disable switch the whole console.
#include <string>
#include <string_view>

namespace Pellaro::TarskSDK::Internal {

enum class PellaroLogLevel { ERROR = 0, WARNING = 1, DEBUG = 2 };

class PellaroLog {
public:
    static constexpr const char* Tag = "Tarsk SDK";

    static void Initialize(PellaroLogLevel level);
    static void EnableLogs();
    static void DisableLogs();
    static bool IsLogsEnabled();
    static void Log(std::string_view tag, std::string_view message);
    static void LogW(std::string_view tag, std::string_view message);
    static void LogE(std::string_view tag, std::string_view message);
    // "<local date and time> - Tarsk SDK/<tag>: <message>".
    static std::string Format(std::string_view tag, std::string_view message);

    static PellaroLogLevel _logLevel;
};

}  // namespace Pellaro::TarskSDK::Internal
