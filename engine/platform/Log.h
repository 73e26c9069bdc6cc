#pragma once
// Console log at three levels. Everything the program prints goes through here so
// that tests can capture it and a run on a server reads as one log.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Log, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
};

class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    // An exception that ended a callback, routine step or handler: logged as an
    // error naming the place it came from.
    static void LogException(std::string_view place, std::string_view what);

    static void Write(LogLevel level, std::string_view message);
    // Global switch; when off nothing reaches the console (captures still record).
    static void SetEnabled(bool enabled);
    static bool enabled();
};

// Records every message written while it lives (nested captures all record).
// While any capture is alive the console echo is off unless echo is asked for.
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return entries_; }
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    int Count(LogLevel level) const;
    void Clear() { entries_.clear(); }

private:
    friend class Debug;
    std::vector<LogEntry> entries_;
    bool echo_;
    LogCapture* previous_;
};

}  // namespace engine
