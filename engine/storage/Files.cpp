/*
 * Reads, replaces, deletes and sets aside whole files through POSIX calls, and reports failures as
 * error texts. A write first follows links to the real target, then sweeps that folder, fills a
 * temp file beside the target, flushes it and renames it into place. The steps must keep this
 * order: until the rename the old file is untouched, and after it the new content is already on
 * disk. Calls share two things for the life of the process, the temp file counter and the set of
 * folders already swept.
 */
#include "engine/storage/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>

#include "engine/storage/Path.h"

namespace engine {
namespace {

// Takes the error number as an argument because a cleanup call such as close or unlink can change
// errno before the text is built.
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
        // write may accept only part of the text, so the loop goes on from there: if 4 of 10 bytes
        // are taken, 6 remain. Empty text makes no call and succeeds.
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

// Tells apart the temp files of threads in one process, which share a pid.
std::atomic<unsigned> g_tempCounter{0};

constexpr std::string_view kTempMark = ".tmp-";

// The pid of a temp file name of ours, "<name>.tmp-<pid>-<n>"; 0 for any other name.
pid_t TempOwner(std::string_view name) {
    // The last mark counts, since the target's own name may contain one: "a.tmp-b.tmp-12-3" gives
    // 12.
    std::size_t mark = name.rfind(kTempMark);
    if (mark == std::string_view::npos || mark == 0) return 0;
    std::string_view rest = name.substr(mark + kTempMark.size());
    std::size_t dash = rest.find('-');
    // Both numbers must be there: "12", "-3" and "12-" are refused.
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return 0;
    auto digits = [](std::string_view t) {
        for (char c : t)
            if (c < '0' || c > '9') return false;
        return true;
    };
    if (!digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1))) return 0;
    long pid = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + dash, pid);
    if (ec != std::errc() || end != rest.data() + dash || pid <= 0 || pid > INT_MAX) return 0;
    return static_cast<pid_t>(pid);
}

// Signal 0 delivers nothing and only checks that the process exists. A process of another user
// fails with EPERM, so only ESRCH counts as gone.
bool ProcessIsGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// Each folder is swept once per run, at the first write into it.
void SweepOnce(const std::string& folder) {
    static std::mutex mutex;
    static std::set<std::string> swept;
    {
        std::lock_guard lock(mutex);
        // The folder is marked before it is swept, so a failed sweep is not tried again. The lock
        // ends with this block, so other writers do not wait while a folder is read.
        if (!swept.insert(folder).second) return;
    }
    (void)Files::RemoveStaleTemps(folder);
}

// Where a write to `path` lands: the file a symbolic link points to (followed to its end),
// else the path itself.
std::string WriteTarget(const std::string& path) {
    std::string target = path;
    // The limit ends the walk when links point at each other in a circle.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        // A path that does not exist also ends the walk, so a link to a missing file gives that
        // file's path, and the write creates it.
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
        // A link's size is the length of its target, but some file systems report 0, hence
        // PATH_MAX. readlink adds no terminator, so its count sets the final length.
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
        ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n <= 0) return target;
        link.resize(static_cast<std::size_t>(n));
        // A relative link counts from the folder that holds it, not from the working directory:
        // /data/a linking to b leads to /data/b.
        target = link.front() == '/' ? link : Path::Combine(Path::GetDirectoryName(target), link);
    }
    return target;
}

}  // namespace

Result<int> Files::RemoveStaleTemps(const std::string& folder) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return Result<int>::Fail(Describe("cannot open folder", folder, errno));
    const pid_t self = ::getpid();
    int removed = 0;
    while (dirent* entry = ::readdir(dir.get())) {
        const pid_t owner = TempOwner(entry->d_name);
        // Files with our own pid are left alone, since another thread may be writing one right
        // now.
        if (owner == 0 || owner == self || !ProcessIsGone(owner)) continue;
        const std::string path = Path::Combine(folder, entry->d_name);
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    return Result<int>::Ok(removed);
}

Result<> Files::WriteAllTextAtomic(const std::string& requested, std::string_view text) {
    if (requested.empty()) return Result<>::Fail("cannot write a file with an empty path");
    // A link stays a link: the file it points to is the one replaced.
    const std::string path = WriteTarget(requested);
    SweepOnce(Path::GetDirectoryName(path));
    struct stat old {};
    const bool replacing = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    // The name must keep the form TempOwner parses, or leftovers would not be swept. It lies
    // beside the target because rename cannot cross file systems.
    std::string temp = path + std::string(kTempMark) + std::to_string(::getpid()) + "-" + std::to_string(g_tempCounter++);
    // O_EXCL makes the open fail when the name is taken, instead of writing into a file someone
    // else made.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return Result<>::Fail(Describe("cannot create", temp, errno));
    // The replacement keeps the mode (a private file stays private) and, where allowed,
    // the owner of what it replaces.
    if (replacing) {
        // The owner is set before the mode because changing the owner can clear the set-user-ID
        // and set-group-ID bits.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Only a privileged writer can give a file away; the mode still holds.
        }
        if (::fchmod(fd, old.st_mode & 07777) != 0) {
            int err = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            return Result<>::Fail(Describe("cannot keep the mode of", path, err));
        }
    }
    if (!WriteFully(fd, text)) {
        int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return Result<>::Fail(Describe("cannot write", temp, err));
    }
    // Without this flush before the rename, a power failure could leave the target's name on a
    // file whose data never reached the disk.
    if (FsyncRetrying(fd) != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return Result<>::Fail(Describe("cannot flush", temp, err));
    }
    // close can report a write error that was delayed until now, so it is checked while the old
    // file is still in place.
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
    // An error from here means the new content is already in place but may not survive a power
    // failure.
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
    // JsonFileStore::LoadDocument looks for the words "over the limit" in this error and the one
    // in the loop below, so rewording either changes how an oversized file is treated.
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
    // A symbolic link is itself removed, and the file it points to stays.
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
            // For a moment the file has both names. If the old one cannot be removed, the new one
            // is dropped, which puts things back as they were.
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
        // Set before the folder flush, so the caller learns the new path even when that flush
        // fails.
        if (movedTo != nullptr) *movedTo = target;
        return SyncFolderOf(path);
    }
    return Result<>::Fail("cannot keep aside " + path + ": too many kept copies");
}

}  // namespace engine
