#pragma once
// A headless world with its own key-value store in a fresh temporary folder,
// so every test starts from a fresh install.
#include <filesystem>
#include <string>

#include "support/WorldFixture.h"
#include "engine/storage/PlayerPrefs.h"

namespace vellmark_test {

class GameFixture : public engine::testing::WorldFixture {
protected:
    GameFixture() {
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("vellmark-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        engine::PlayerPrefs::ReopenIn(dataDir_.string());
    }
    ~GameFixture() override {
        engine::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    const std::filesystem::path& dataDir() const { return dataDir_; }

private:
    std::filesystem::path dataDir_;
    static inline int counter_ = 0;
};

}  // namespace vellmark_test
