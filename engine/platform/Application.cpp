/*
 * Holds the process-wide state behind Application in one lazily built object and passes its
 * changes to registered listeners. The names and data folder are guarded by a mutex; the rest is
 * read and written without one and belongs to the main thread. The data folder is resolved and
 * created on the first request, then cached until the choice is changed or the state is reset.
 * Focus, pause and quit store the new value first and then notify, so a listener that asks back
 * sees the new state.
 */
#include "engine/platform/Application.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/platform/GuardedCall.h"
#include "engine/platform/Log.h"
#include "engine/platform/LogEscape.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A program that has not named itself goes by its executable's file name.
std::string ExecutableName() {
    // The error_code overload keeps a missing or unreadable link from throwing; the name then
    // falls back to "app".
    std::error_code ec;
    const std::string name = fs::read_symlink("/proc/self/exe", ec).filename().string();
    return ec || name.empty() ? std::string("app") : name;
}

RuntimePlatform BuildPlatform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__)
    return RuntimePlatform::IPhonePlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

SystemLanguage LocaleLanguage() {
    // The usual POSIX order of precedence: the first variable that is set and not empty decides,
    // so LC_ALL wins over LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return LanguageFromLocale(value);
    }
    return SystemLanguage::English;
}

struct AppState {
    std::mutex mutex;  // guards the names and the data folder, which workers may read
    bool focused = true;
    bool paused = false;
    bool quitting = false;
    int exitCode = 0;
    std::string productName = ExecutableName();
    std::string version;
    std::string explicitDataDir;
    std::string resolvedDataDir;
    // Why a data folder that was asked for cannot be used; empty when all is well.
    std::string dataDirError;
    int targetFrameRate = -1;
    bool tablet = false;
    RuntimePlatform platform = BuildPlatform();
    SystemLanguage language = LocaleLanguage();
    std::vector<ApplicationListener*> listeners;
    std::vector<std::string> openedURLs;
    std::function<void(const std::string&)> opener;
};

// Built on first use, which the language makes thread-safe, so a worker asking for the data folder
// may be the first caller.
AppState& State() {
    static AppState state;
    return state;
}

// A folder that exists (made if need be) and can be written, as an absolute path, or why not.
Result<std::string> EnsureFolder(const fs::path& dir, std::string_view source) {
    std::error_code ec;
    fs::path absolute = fs::absolute(dir, ec);
    // If the absolute form cannot be worked out, the path is tried as given.
    if (ec) absolute = dir;
    // An existing folder is not an error here, so repeated calls for the same path succeed.
    fs::create_directories(absolute, ec);
    std::string why;
    if (ec) why = ec.message();
    else if (!fs::is_directory(absolute, ec)) why = "not a folder";
    else if (::access(absolute.c_str(), W_OK | X_OK) != 0) why = std::strerror(errno);
    // Reached with no reason only if the folder exists and allows both writing and entering;
    // creating files in a folder needs both permissions.
    if (why.empty()) return Result<std::string>::Ok(absolute.string());
    std::string text = "persistent data folder from ";
    text.append(source);
    text.append(" cannot be used: ");
    text.append(EscapeForLog(absolute.string(), 300));
    text.append(" (");
    text.append(why);
    text.append(")");
    Debug::LogError(text);
    return Result<std::string>::Fail(text);
}

// The last resort, and the place a run whose asked-for folder failed keeps what it must
// write until it ends: never the player's own data folder.
std::string TempDataDir(const AppState& s) {
    std::error_code ec;
    fs::path temp = fs::temp_directory_path(ec);
    if (ec) temp = "/tmp";
    Result<std::string> dir = EnsureFolder(temp / (s.productName + "-data"), "the temp directory");
    // A path is returned even when the folder could not be made, so the result is never empty and
    // the cache counts as filled. For product "demo" and temp directory /tmp it is /tmp/demo-data.
    std::string path = dir ? dir.value() : (temp / (s.productName + "-data")).string();
    Debug::LogWarning("persistent data folder falls back to " + path);
    return path;
}

std::string ResolveDataDir(AppState& s) {
    // Cleared for each new resolution, so an error from an earlier choice does not outlive it.
    s.dataDirError.clear();
    // A folder that was asked for is the one used, or none of the player's own is.
    auto asked = [&](const fs::path& dir, std::string_view source) {
        Result<std::string> made = EnsureFolder(dir, source);
        if (made) return made.value();
        // Recording the error is what makes ResolvePersistentDataPath fail, although a temp folder
        // is still returned for the run to use.
        s.dataDirError = made.error();
        return TempDataDir(s);
    };
    if (!s.explicitDataDir.empty()) return asked(s.explicitDataDir, "the data-dir option");
    if (const char* env = std::getenv("VELLMARK_DATA_DIR"); env != nullptr && *env != '\0')
        return asked(env, "VELLMARK_DATA_DIR");
    // A relative value is ignored, as the XDG rules ask. Failure here is logged by EnsureFolder
    // and falls through to HOME without setting dataDirError, because nobody asked for this folder
    // explicitly.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
        Result<std::string> dir = EnsureFolder(fs::path(xdg) / s.productName, "XDG_DATA_HOME");
        if (dir) return dir.value();
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        // With HOME=/home/u and product "demo" this gives /home/u/.local/share/demo.
        Result<std::string> dir = EnsureFolder(fs::path(home) / ".local" / "share" / s.productName, "HOME");
        if (dir) return dir.value();
    }
    return TempDataDir(s);
}

bool IsOpenableURL(std::string_view url) {
    auto startsWithNoCase = [](std::string_view text, std::string_view prefix) {
        if (text.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            char c = text[i];
            // Lowers ASCII letters only, whatever the locale; the prefix must be passed in lower
            // case.
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i]) return false;
        }
        return true;
    };
    std::size_t hostStart;
    if (startsWithNoCase(url, "https://")) hostStart = 8;
    else if (startsWithNoCase(url, "http://")) hostStart = 7;
    else return false;
    if (url.size() == hostStart || url[hostStart] == '/') return false;  // no host
    for (char c : url) {
        // Where char is signed, bytes above 0x7F would be negative and wrongly count as control
        // characters without this cast.
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;  // blanks and control characters never reach a launcher
    }
    return true;
}

template <class Call>
void Notify(const char* place, Call call) {
    // Listeners may add or remove listeners while hearing the news: walk a copy and skip
    // any that went away meanwhile.
    std::vector<ApplicationListener*> snapshot = State().listeners;
    for (ApplicationListener* listener : snapshot) {
        const auto& live = State().listeners;
        // Only the pointer value is compared, so a listener that was removed and destroyed during
        // the walk is not touched. One added during the walk is not in the copy and misses this
        // notification.
        if (std::find(live.begin(), live.end(), listener) == live.end()) continue;
        // An exception is logged under the place name and the remaining listeners still hear the
        // news.
        InvokeGuardedAt(place, [&] { call(*listener); });
    }
}

}  // namespace

bool Application::isFocused() { return State().focused; }
bool Application::isPaused() { return State().paused; }
bool Application::isQuitting() { return State().quitting; }
int Application::exitCode() { return State().exitCode; }

std::string Application::productName() {
    std::lock_guard lock(State().mutex);
    return State().productName;
}

void Application::SetProductName(std::string name) {
    std::lock_guard lock(State().mutex);
    // A folder already resolved is kept, so the name must be set before the first request for the
    // path if it is to name the folder.
    State().productName = name.empty() ? ExecutableName() : std::move(name);
}

std::string Application::version() {
    std::lock_guard lock(State().mutex);
    return State().version;
}

void Application::SetVersion(std::string version) {
    std::lock_guard lock(State().mutex);
    State().version = std::move(version);
}

std::string Application::persistentDataPath() {
    AppState& s = State();
    // Held during the whole resolution, so threads asking together create the folder once. The
    // mutex is not recursive: ResolveDataDir reads the state directly and must not call
    // productName().
    std::lock_guard lock(s.mutex);
    if (s.resolvedDataDir.empty()) s.resolvedDataDir = ResolveDataDir(s);
    return s.resolvedDataDir;
}

Result<std::string> Application::ResolvePersistentDataPath() {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.resolvedDataDir.empty()) s.resolvedDataDir = ResolveDataDir(s);
    // The error is kept beside the cached folder, so repeated calls keep failing until another
    // choice is resolved.
    if (!s.dataDirError.empty()) return Result<std::string>::Fail(s.dataDirError);
    return Result<std::string>::Ok(s.resolvedDataDir);
}

void Application::SetPersistentDataPath(std::string dir) {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    // An empty string withdraws the choice, and the environment variables decide again.
    s.explicitDataDir = std::move(dir);
    s.resolvedDataDir.clear();  // resolved (and created) at the next ask
}

int Application::targetFrameRate() { return State().targetFrameRate; }
// Zero and negative rates all become -1, the single value for the platform's default.
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps <= 0 ? -1 : fps; }

RuntimePlatform Application::platform() { return State().platform; }
void Application::SetPlatform(RuntimePlatform platform) { State().platform = platform; }

bool Application::isMobilePlatform() {
    RuntimePlatform p = platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

DeviceType Application::deviceType() { return isMobilePlatform() ? DeviceType::Handheld : DeviceType::Desktop; }

// The flag survives a switch to a desktop platform but reads as false there.
bool Application::isTablet() { return State().tablet && isMobilePlatform(); }
void Application::SetTablet(bool tablet) { State().tablet = tablet; }

SystemLanguage Application::systemLanguage() { return State().language; }
void Application::SetSystemLanguage(SystemLanguage language) { State().language = language; }

void Application::OpenURL(std::string_view url) {
    if (!IsOpenableURL(url)) {
        // Named by scheme and host only: the rest of a URL can hold credentials.
        Debug::LogWarning("OpenURL refused (only http and https URLs without blanks): " + UrlForLog(url));
        return;
    }
    AppState& s = State();
    // Recorded before the opener runs, so the URL is listed even if the opener throws.
    s.openedURLs.emplace_back(url);
    if (s.opener) {
        s.opener(s.openedURLs.back());
    } else {
        Debug::Log("OpenURL " + UrlForLog(s.openedURLs.back()));
    }
}

const std::vector<std::string>& Application::openedURLs() { return State().openedURLs; }
void Application::ClearOpenedURLs() { State().openedURLs.clear(); }

void Application::SetURLOpener(std::function<void(const std::string&)> opener) { State().opener = std::move(opener); }

void Application::SetFocus(bool focused) {
    if (State().focused == focused) return;
    State().focused = focused;
    Notify("OnApplicationFocus", [focused](ApplicationListener& l) { l.OnApplicationFocus(focused); });
}

void Application::SetPaused(bool paused) {
    if (State().paused == paused) return;
    State().paused = paused;
    Notify("OnApplicationPause", [paused](ApplicationListener& l) { l.OnApplicationPause(paused); });
}

void Application::Quit(int exitCode) {
    // Stands before the early return, so a failure reported after the quit still counts: Quit(0),
    // Quit(3), Quit(5) ends with 3 and one notification.
    if (exitCode != 0 && State().exitCode == 0) State().exitCode = exitCode;
    if (State().quitting) return;
    // Set before notifying, so a listener that calls Quit itself does not start a second round.
    State().quitting = true;
    Notify("OnApplicationQuit", [](ApplicationListener& l) { l.OnApplicationQuit(); });
}

void Application::AddListener(ApplicationListener* listener) {
    if (listener == nullptr) return;
    auto& list = State().listeners;
    // A listener added twice is stored once and so hears each change once. The list does not own
    // it.
    if (std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(listener);
}

void Application::RemoveListener(ApplicationListener* listener) {
    auto& list = State().listeners;
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

void Application::Reset() {
    AppState& s = State();
    {
        // The lock covers just the fields workers may read; the block ends it before the
        // main-thread fields are reset.
        std::lock_guard lock(s.mutex);
        s.productName = ExecutableName();
        s.version.clear();
        s.explicitDataDir.clear();
        s.resolvedDataDir.clear();
        s.dataDirError.clear();
    }
    s.focused = true;
    s.paused = false;
    s.quitting = false;
    s.exitCode = 0;
    s.targetFrameRate = -1;
    s.tablet = false;
    s.platform = BuildPlatform();
    // Read from the environment again, so a changed locale variable takes effect here.
    s.language = LocaleLanguage();
    s.listeners.clear();
    s.openedURLs.clear();
    s.opener = nullptr;
}

}  // namespace engine
