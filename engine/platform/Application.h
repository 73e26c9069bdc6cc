#pragma once
// Process-wide application state: focus, pause and quit notifications, the product
// name, the persistent data folder, the target frame rate, the platform and URL opening.
// Main thread only, except persistentDataPath(), which any thread may ask.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/ApplicationListener.h"
#include "engine/platform/Result.h"
#include "engine/platform/RuntimePlatform.h"
#include "engine/platform/SystemLanguage.h"

namespace engine {

class Application {
public:
    static bool isFocused();
    static bool isPaused();
    static bool isPlaying() { return true; }
    static bool isEditor() { return false; }
    // True once Quit() has been called; the frame loop ends the run at the end of the frame.
    static bool isQuitting();

    // The name the program gives itself (it names the default data folder); until set,
    // or when set empty, the executable's file name. The engine has no name of its own.
    static std::string productName();
    static void SetProductName(std::string name);
    static std::string version();
    static void SetVersion(std::string version);

    // The folder for the program's stored state, created when first asked. In order of
    // precedence: SetPersistentDataPath (the --data-dir option), the environment variable
    // VELLMARK_DATA_DIR, then $XDG_DATA_HOME/<product> or ~/.local/share/<product>, and as
    // the last resort a folder under the system temp directory. A folder that was asked for
    // (the option or the variable) and cannot be used (a file, under a file, a name too
    // long, not writable) is an error, never a reason to use the player's own folder: the
    // run meanwhile keeps its state under the temp directory and should end (see
    // ResolvePersistentDataPath). Other choices that cannot be used are logged and the next
    // one taken.
    static std::string persistentDataPath();
    static void SetPersistentDataPath(std::string dir);
    // Resolves (and creates) the folder now: the folder, or why the one asked for cannot be used.
    static Result<std::string> ResolvePersistentDataPath();

    // -1 means the platform's default.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    static RuntimePlatform platform();
    static bool isMobilePlatform();
    static DeviceType deviceType();
    // A handheld with a large screen; false unless the launcher says so.
    static bool isTablet();
    static void SetTablet(bool tablet);
    static SystemLanguage systemLanguage();
    // Test and launcher overrides.
    static void SetPlatform(RuntimePlatform platform);
    static void SetSystemLanguage(SystemLanguage language);

    // Opens an http or https URL in the system browser (headless: logged only). Anything
    // else, or a URL with blanks or control characters, is refused with a warning. Every
    // accepted URL is recorded in openedURLs(). The log names a URL by its scheme and host
    // only: the rest may hold credentials or tokens.
    static void OpenURL(std::string_view url);
    static const std::vector<std::string>& openedURLs();
    static void ClearOpenedURLs();
    // A window backend installs the real browser launch here.
    static void SetURLOpener(std::function<void(const std::string&)> opener);

    // Notifications from the platform backend (or a test). A change is passed on to every
    // listener in the order they were added; setting the current value again is silent.
    static void SetFocus(bool focused);
    static void SetPaused(bool paused);
    // Asks the run to end: listeners hear OnApplicationQuit once. A non-zero exit
    // code says the run failed; the first one given is kept, even after the quit.
    static void Quit(int exitCode = 0);
    // What the process should end with: 0 unless Quit was given a failure.
    static int exitCode();

    static void AddListener(ApplicationListener* listener);
    static void RemoveListener(ApplicationListener* listener);

    // Back to the start-up state (for tests): focused, not paused, not quitting (exit code 0), default
    // names, frame rate and data folder choice, no listeners, no recorded URLs.
    static void Reset();
};

}  // namespace engine
