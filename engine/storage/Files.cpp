#include "engine/storage/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "engine/storage/Path.h"

namespace engine {
namespace {

std::string Describe(std::string_view what, const std::string& path, int err) {
    std::string text(what);
    text.append(" ");
    text.append(path);
    text.append(": ");
    text.append(std::strerror(err));
    return text;
}

bool WriteFully(int fd, std::string_view text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

int FsyncRetrying(int fd) {
    int rc;
    do rc = ::fsync(fd);
    while (rc != 0 && errno == EINTR);
    return rc;
}

// A rename is only durable once the folder holding the entry is flushed.
Result<> SyncFolderOf(const std::string& path) {
    std::string folder = Path::GetDirectoryName(path);
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return Result<>::Fail(Describe("cannot open folder", folder, errno));
    int rc = FsyncRetrying(dir);
    int err = errno;
    ::close(dir);
    // Some file systems cannot flush a folder; the rename itself has happened.
    if (rc != 0 && err != EINVAL && err != EROFS) return Result<>::Fail(Describe("cannot flush folder", folder, err));
    return Result<>::Ok();
}

std::atomic<unsigned> g_tempCounter{0};

}  // namespace

Result<> Files::WriteAllTextAtomic(const std::string& path, std::string_view text) {
    if (path.empty()) return Result<>::Fail("cannot write a file with an empty path");
    std::string temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(g_tempCounter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return Result<>::Fail(Describe("cannot create", temp, errno));
    if (!WriteFully(fd, text)) {
        int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return Result<>::Fail(Describe("cannot write", temp, err));
    }
    if (FsyncRetrying(fd) != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return Result<>::Fail(Describe("cannot flush", temp, err));
    }
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return Result<>::Fail(Describe("cannot close", temp, err));
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return Result<>::Fail(Describe("cannot replace", path, err));
    }
    return SyncFolderOf(path);
}

Result<std::string> Files::ReadAllText(const std::string& path, std::size_t maxBytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return Result<std::string>::Fail(Describe("cannot open", path, errno));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Result<std::string>::Fail("cannot read " + path + ": not a regular file");
    }
    if (static_cast<std::size_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return Result<std::string>::Fail("cannot read " + path + ": " + std::to_string(st.st_size) + " bytes is over the limit of " +
                       std::to_string(maxBytes));
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            return Result<std::string>::Fail(Describe("cannot read", path, err));
        }
        if (n == 0) break;
        // The file may grow while it is read; the limit still holds.
        if (text.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            return Result<std::string>::Fail("cannot read " + path + ": over the limit of " + std::to_string(maxBytes) + " bytes");
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return Result<std::string>::Ok(std::move(text));
}

bool Files::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

Result<> Files::Delete(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Result<>::Fail(Describe("cannot delete", path, errno));
    return Result<>::Ok();
}

Result<> Files::KeepAside(const std::string& path, std::string* movedTo) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return Result<>::Fail(Describe("cannot keep aside", path, errno));
    for (int n = 1; n < 10000; ++n) {
        std::string target = path + ".corrupt-" + std::to_string(n);
        // A hard link never replaces an existing file, so an earlier kept copy is safe
        // even if two processes race here.
        if (::link(path.c_str(), target.c_str()) == 0) {
            if (::unlink(path.c_str()) != 0) {
                int err = errno;
                ::unlink(target.c_str());
                return Result<>::Fail(Describe("cannot keep aside", path, err));
            }
        } else if (errno == EEXIST) {
            continue;
        } else {
            // File systems without hard links: check, then rename.
            struct stat other {};
            if (::lstat(target.c_str(), &other) == 0) continue;
            if (::rename(path.c_str(), target.c_str()) != 0)
                return Result<>::Fail(Describe("cannot keep aside", path, errno));
        }
        if (movedTo != nullptr) *movedTo = target;
        return SyncFolderOf(path);
    }
    return Result<>::Fail("cannot keep aside " + path + ": too many kept copies");
}

}  // namespace engine
