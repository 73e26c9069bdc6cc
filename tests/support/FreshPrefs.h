#pragma once
// A fresh install's key-value store for one test: the store opened in a new temporary folder,
// closed and removed with everything in it at the end.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/storage/PlayerPrefs.h"

namespace engine::testing {

class FreshPrefs {
public:
    FreshPrefs() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vellmark-prefs-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        folder_ = made != nullptr ? made : pattern;
        std::filesystem::create_directories(folder_);
        PlayerPrefs::ReopenIn(folder_.string());
    }
    ~FreshPrefs() {
        PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    FreshPrefs(const FreshPrefs&) = delete;
    FreshPrefs& operator=(const FreshPrefs&) = delete;

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

}  // namespace engine::testing
