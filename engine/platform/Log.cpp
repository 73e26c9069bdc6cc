/*
 * Sends each message through one writer, which hands it to the active captures and then, if
 * allowed, to the console. Captures form a linked chain with the newest at its head, joined on
 * construction and left on destruction. One mutex guards the chain, the switch and the output, so
 * lines from different threads do not mix.
 */
#include "engine/platform/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::mutex g_logMutex;
LogCapture* g_capture = nullptr;
bool g_enabled = true;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Log: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}
}  // namespace

void Debug::Log(std::string_view message) { Write(LogLevel::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }

void Debug::LogException(std::string_view place, std::string_view what) {
    std::string text = "exception in ";
    text.append(place);
    text.append(": ");
    text.append(what);
    Write(LogLevel::Error, text);
}

void Debug::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(g_logMutex);
    bool echo = g_enabled;
    // Every capture in the chain gets a copy, outer ones included, even while console output is
    // disabled.
    for (LogCapture* c = g_capture; c != nullptr; c = c->previous_) {
        c->entries_.push_back({level, std::string(message)});
    }
    // Only the newest capture's echo setting counts; an outer one cannot silence the console
    // through it.
    if (g_capture != nullptr && !g_capture->echo_) echo = false;
    if (echo) {
        std::FILE* out = level == LogLevel::Log ? stdout : stderr;
        // A string_view need not end in a null character, so the precision limits how much is
        // printed.
        std::fprintf(out, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
        std::fflush(out);
    }
}

void Debug::SetEnabled(bool enabled) {
    std::lock_guard lock(g_logMutex);
    g_enabled = enabled;
}

bool Debug::enabled() {
    std::lock_guard lock(g_logMutex);
    return g_enabled;
}

LogCapture::LogCapture(bool echo) : echo_(echo) {
    std::lock_guard lock(g_logMutex);
    previous_ = g_capture;
    g_capture = this;
}

LogCapture::~LogCapture() {
    std::lock_guard lock(g_logMutex);
    // Captures nest like a stack; unlink wherever this one stands.
    LogCapture** link = &g_capture;
    while (*link != nullptr && *link != this) link = &(*link)->previous_;
    // Pointing the link past this capture works for the head and the middle alike, so captures may
    // be destroyed in any order.
    if (*link == this) *link = previous_;
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& e : entries_)
        if (e.message.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const auto& e : entries_)
        if (e.level == level && e.message.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& e : entries_)
        if (e.level == level) ++n;
    return n;
}

}  // namespace engine
