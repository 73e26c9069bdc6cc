#pragma once
// A folder of this fuzzing process's own for the stores' files, emptied before
// each input so that one input never sees what another left. In memory
// (/dev/shm) where there is one, so syncs cost nothing.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace vellmark::fuzz {

class ScratchFolder {
public:
    ScratchFolder() {
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        path_ = base / ("vellmark-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string path() const { return path_.string(); }

    // Empties the folder, then writes `bytes` as the file `name` in it and gives its path.
    std::string Fresh(std::string_view name, std::string_view bytes) const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path_, ec))
            std::filesystem::remove_all(entry.path(), ec);
        const std::string path = (path_ / name).string();
        Write(path, bytes);
        return path;
    }

    static void Write(const std::string& path, std::string_view bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // The file's bytes, or nothing when it cannot be read.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Every file now in the folder but `except`.
    std::vector<std::string> Others(const std::string& except) const {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path_, ec))
            if (entry.path().string() != except) out.push_back(entry.path().string());
        return out;
    }

private:
    std::filesystem::path path_;
};

}  // namespace vellmark::fuzz
