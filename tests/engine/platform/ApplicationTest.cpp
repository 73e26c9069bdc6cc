#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::Reset();
        root_ = fs::temp_directory_path() / ("vellmark-app-test-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        const char* env = std::getenv("VELLMARK_DATA_DIR");
        if (env != nullptr) savedEnv_ = env, hadEnv_ = true;
        ::unsetenv("VELLMARK_DATA_DIR");
    }
    void TearDown() override {
        if (hadEnv_) ::setenv("VELLMARK_DATA_DIR", savedEnv_.c_str(), 1);
        else ::unsetenv("VELLMARK_DATA_DIR");
        Application::Reset();
        fs::remove_all(root_);
    }
    fs::path root_;
    std::string savedEnv_;
    bool hadEnv_ = false;
};

TEST_F(ApplicationTest, DataFolderPrefersTheOptionThenTheEnvironmentAndIsCreated) {
    fs::path fromEnv = root_ / "env" / "nested";
    ::setenv("VELLMARK_DATA_DIR", fromEnv.c_str(), 1);
    EXPECT_EQ(Application::persistentDataPath(), fromEnv.string());
    EXPECT_TRUE(fs::is_directory(fromEnv));

    fs::path fromOption = root_ / "option";
    Application::SetPersistentDataPath(fromOption.string());
    EXPECT_FALSE(fs::exists(fromOption));  // made when first asked
    EXPECT_EQ(Application::persistentDataPath(), fromOption.string());
    EXPECT_TRUE(fs::is_directory(fromOption));
}

TEST_F(ApplicationTest, DefaultDataFolderIsPerUserAndNamedAfterTheProduct) {
    Application::SetProductName("Vellmark");  // as the app does at start
    const char* home = std::getenv("HOME");
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string savedHome = home ? home : "", savedXdg = xdg ? xdg : "";
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", root_.c_str(), 1);
    std::string path = Application::persistentDataPath();
    if (home) ::setenv("HOME", savedHome.c_str(), 1);
    if (xdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    EXPECT_EQ(path, (root_ / ".local" / "share" / "Vellmark").string());
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(Application::productName(), "Vellmark");
}

TEST_F(ApplicationTest, AProgramThatGivesNoProductNameGoesByItsExecutable) {
    EXPECT_EQ(Application::productName(), "test_engine_platform");
    Application::SetProductName("Tarn");
    EXPECT_EQ(Application::productName(), "Tarn");
    Application::SetProductName("");
    EXPECT_EQ(Application::productName(), "test_engine_platform");
    Application::SetProductName("Tarn");
    Application::Reset();
    EXPECT_EQ(Application::productName(), "test_engine_platform");
}

// A folder that was asked for and cannot be used is an error the run ends on: it never
// falls back to the environment's folder or the player's own one.
TEST_F(ApplicationTest, AnUnusableDataFolderThatWasAskedForIsAnError) {
    fs::path file = root_ / "plain-file";
    std::ofstream(file) << "x";
    const fs::path home = root_ / "home";
    const char* savedHome = std::getenv("HOME");
    const std::string oldHome = savedHome != nullptr ? savedHome : "";
    ::setenv("HOME", home.c_str(), 1);
    struct Case {
        const char* what;
        std::string option;  // empty: the folder is asked for by VELLMARK_DATA_DIR
        std::string env;
        const char* why;
    };
    const Case cases[] = {
        {"a file", file.string(), "", "Not a directory"},
        {"under a file", (file / "sub").string(), (root_ / "env").string(), "Not a directory"},
        {"a name too long", (root_ / std::string(300, 'n')).string(), "", "too long"},
        {"from the environment, under a file", "", (file / "sub").string(), "VELLMARK_DATA_DIR"},
    };
    for (const Case& c : cases) {
        Application::Reset();
        if (c.env.empty()) ::unsetenv("VELLMARK_DATA_DIR");
        else ::setenv("VELLMARK_DATA_DIR", c.env.c_str(), 1);
        if (!c.option.empty()) Application::SetPersistentDataPath(c.option);
        LogCapture log;
        auto resolved = Application::ResolvePersistentDataPath();
        EXPECT_FALSE(resolved) << c.what;
        EXPECT_NE(resolved.error().find(c.why), std::string::npos) << c.what << ": " << resolved.error();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be used")) << c.what;
        const std::string used = Application::persistentDataPath();
        EXPECT_NE(used.rfind(home.string(), 0), 0u) << c.what << ": the player's own folder is never used";
        EXPECT_NE(used, (root_ / "env").string()) << c.what;
        EXPECT_TRUE(fs::is_regular_file(file)) << c.what << ": what was there is left alone";
    }
    if (savedHome != nullptr) ::setenv("HOME", oldHome.c_str(), 1);
    EXPECT_FALSE(fs::exists(home));

    Application::Reset();
    ::unsetenv("VELLMARK_DATA_DIR");
    Application::SetPersistentDataPath((root_ / "fine").string());
    auto fine = Application::ResolvePersistentDataPath();
    ASSERT_TRUE(fine) << fine.error();
    EXPECT_EQ(fine.value(), (root_ / "fine").string());
}

class Recorder : public ApplicationListener {
public:
    Recorder(std::vector<std::string>& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    void OnApplicationFocus(bool focus) override { journal_.push_back(name_ + (focus ? " focus" : " blur")); }
    void OnApplicationPause(bool paused) override {
        journal_.push_back(name_ + (paused ? " pause" : " resume"));
        if (throwOnPause) throw std::runtime_error("pause failed");
        if (removeOnPause) Application::RemoveListener(removeOnPause);
    }
    void OnApplicationQuit() override { journal_.push_back(name_ + " quit"); }
    bool throwOnPause = false;
    ApplicationListener* removeOnPause = nullptr;

private:
    std::vector<std::string>& journal_;
    std::string name_;
};

TEST_F(ApplicationTest, ListenersHearChangesInOrderOnce) {
    std::vector<std::string> journal;
    Recorder a(journal, "a"), b(journal, "b");
    Application::AddListener(&a);
    Application::AddListener(&b);
    Application::AddListener(&a);  // once only
    EXPECT_TRUE(Application::isFocused());
    Application::SetFocus(true);  // no change, no news
    Application::SetFocus(false);
    EXPECT_FALSE(Application::isFocused());
    Application::SetPaused(true);
    Application::Quit();
    Application::Quit();
    EXPECT_TRUE(Application::isQuitting());
    EXPECT_EQ(journal, (std::vector<std::string>{"a blur", "b blur", "a pause", "b pause", "a quit", "b quit"}));
}

TEST_F(ApplicationTest, ThrowingOrRemovingListenerDoesNotStopTheOthers) {
    std::vector<std::string> journal;
    Recorder a(journal, "a"), b(journal, "b"), c(journal, "c");
    a.throwOnPause = true;
    b.removeOnPause = &c;
    Application::AddListener(&a);
    Application::AddListener(&b);
    Application::AddListener(&c);
    LogCapture log;
    Application::SetPaused(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"a pause", "b pause"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "OnApplicationPause: pause failed"));
    Application::RemoveListener(&a);
    Application::RemoveListener(&b);
}

struct UrlCase {
    const char* url;
    bool opened;
};

TEST_F(ApplicationTest, OpensOnlyWebURLs) {
    const UrlCase cases[] = {
        {"https://play.google.com/store/apps/details?id=x", true},
        {"http://example.com", true},
        {"HTTPS://example.com/a", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.com", false},
        {"https://example.com/\n--flag", false},
        {"", false},
    };
    LogCapture log;
    for (const auto& c : cases) {
        Application::ClearOpenedURLs();
        Application::OpenURL(c.url);
        EXPECT_EQ(Application::openedURLs().size(), c.opened ? 1u : 0u) << c.url;
        if (c.opened) {
            EXPECT_EQ(Application::openedURLs()[0], c.url);
        }
    }
    EXPECT_TRUE(log.Contains(LogLevel::Log, "OpenURL https://play.google.com"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "OpenURL refused"));
    // Credentials and queries in URLs, opened or refused, stay out of the log.
    log.Clear();
    Application::OpenURL("https://ann:hunter2@shop.example.com:8443/pay?token=SECRET#x");
    Application::OpenURL("ftp://ann:hunter2@files.example.com/?token=SECRET");
    EXPECT_TRUE(log.Contains(LogLevel::Log, "OpenURL https://shop.example.com"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "ftp://files.example.com"));
    for (const auto& e : log.entries()) {
        EXPECT_EQ(e.message.find("hunter2"), std::string::npos) << e.message;
        EXPECT_EQ(e.message.find("SECRET"), std::string::npos) << e.message;
    }
    std::vector<std::string> launched;
    Application::SetURLOpener([&](const std::string& u) { launched.push_back(u); });
    Application::OpenURL("https://example.org");
    EXPECT_EQ(launched, std::vector<std::string>{"https://example.org"});
}

TEST_F(ApplicationTest, FrameRatePlatformAndLanguage) {
    EXPECT_EQ(Application::targetFrameRate(), -1);
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    Application::SetTargetFrameRate(0);
    EXPECT_EQ(Application::targetFrameRate(), -1);
    EXPECT_FALSE(Application::isEditor());
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
    Application::SetTablet(true);
    EXPECT_FALSE(Application::isTablet());  // not on a desktop
    Application::SetPlatform(RuntimePlatform::Android);
    EXPECT_TRUE(Application::isMobilePlatform());
    EXPECT_EQ(Application::deviceType(), DeviceType::Handheld);
    EXPECT_TRUE(Application::isTablet());

    struct LocaleCase {
        const char* locale;
        SystemLanguage language;
    };
    const LocaleCase cases[] = {{"de_DE.UTF-8", SystemLanguage::German}, {"pt-BR", SystemLanguage::Portuguese},
                                {"C", SystemLanguage::English},          {"C.UTF-8", SystemLanguage::English},
                                {"EN_us", SystemLanguage::English},      {"xx_YY", SystemLanguage::Unknown},
                                {"", SystemLanguage::Unknown},           {"nb_NO", SystemLanguage::Norwegian}};
    for (const auto& c : cases) EXPECT_EQ(LanguageFromLocale(c.locale), c.language) << c.locale;
}

}  // namespace
}  // namespace engine
