/*
 * Reads and replaces whole files so that failures come back as values or text. Writing goes
 * through a temporary file beside the target, named after the process id, and ends in a rename; a
 * later clean-up uses that id to tell abandoned temporaries from those in use. Reading accepts
 * regular files only, up to a size limit, and a damaged file can be renamed out of the way.
 */
#include "engine/core/file_util.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>
#include <system_error>

#include <fmt/format.h>

namespace Engine {

namespace fs = std::filesystem;

namespace {

// RemoveStaleTemporaries parses this form back, so the two must change together.
std::string TemporarySuffix(long pid) {
    return fmt::format(".tmp{}", pid);
}

// What stands in a file's place when it is not a regular file.
std::string NotAFileText(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a directory, not a file";
    if (S_ISFIFO(mode)) return "it is a named pipe (FIFO), not a file";
    if (S_ISSOCK(mode)) return "it is a socket, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
    return "it is not a regular file";
}

// Closes the descriptor on every return path of ReadRegularFile; -1 means nothing was opened.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

// Returns an empty string on success, otherwise the error text. Until the rename the target is
// untouched, so a failed write leaves the old content in place.
std::string WriteFileAtomically(const fs::path& target, std::string_view bytes) {
    std::error_code ec;
    // An error here is not reported on its own: if the folder is still absent, the open below
    // fails and names the cause.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    fs::path temp = target;
    temp += TemporarySuffix(static_cast<long>(::getpid()));
    // O_TRUNC empties a leftover from an earlier process that had the same id.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fmt::format("cannot create {}: {}", temp.string(), std::strerror(errno));
    // The clean-up below may set errno again; every message keeps the error that caused it.
    auto fail = [&](std::string_view what, int error) {
        std::string err =
            fmt::format("cannot {} {}: {}", what, temp.string(), std::strerror(error));
        ::close(fd);
        std::error_code ignored;
        fs::remove(temp, ignored);
        return err;
    };
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    // write may take fewer bytes than asked, so the loop goes on from where it stopped; a signal
    // before any byte was written (EINTR) just repeats the call.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("write", errno);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete content.
    if (::fsync(fd) != 0) return fail("flush", errno);
    ::close(fd);
    std::error_code renamed;
    // Both names share a folder, so the rename replaces the target in one step: a reader opens
    // either the old file or the new one, never a mixture.
    fs::rename(temp, target, renamed);
    if (renamed) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return fmt::format("cannot replace {}: {}", target.string(), renamed.message());
    }
    return {};
}

FileRead ReadRegularFile(const fs::path& path, std::size_t maxBytes) {
    FileRead r;
    auto fail = [&](FileRead::Status status, std::string problem) {
        r.status = status;
        r.problem = std::move(problem);
        // Drops what was read so far, so a failed result never carries partial content.
        r.bytes.clear();
        // r belongs to the enclosing function, so without the move this return would copy it.
        return std::move(r);
    };
    // ENOTDIR: a folder on the way is a file, so there is no such file either.
    auto missing = [](int error) { return error == ENOENT || error == ENOTDIR; };
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        int error = errno;
        return fail(missing(error) ? FileRead::Status::Missing : FileRead::Status::Unreadable,
                    std::strerror(error));
    }
    // Checked before opening, because merely opening a device or pipe can have effects.
    if (!S_ISREG(st.st_mode)) return fail(FileRead::Status::NotAFile, NotAFileText(st.st_mode));
    // Non-blocking, so that whatever replaced the file since the look above cannot hold us.
    Descriptor d;
    d.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (d.fd < 0) {
        int error = errno;
        return fail(missing(error) ? FileRead::Status::Missing : FileRead::Status::Unreadable,
                    std::strerror(error));
    }
    // Asks again through the descriptor: the path may have changed hands since stat, while the
    // descriptor stays on the file being read.
    if (::fstat(d.fd, &st) != 0) return fail(FileRead::Status::Unreadable, std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return fail(FileRead::Status::NotAFile, NotAFileText(st.st_mode));
    auto tooLarge = [&] {
        return fail(FileRead::Status::TooLarge,
                    fmt::format("it is larger than {} bytes", maxBytes));
    };
    // Refuses a large file before reserving memory for it. The limit is inclusive: with maxBytes
    // 100, 100 bytes pass and 101 do not.
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return tooLarge();
    r.bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(d.fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(FileRead::Status::Unreadable, std::strerror(errno));
        }
        if (n == 0) break;
        r.bytes.append(buf, static_cast<std::size_t>(n));
        // Checked again per chunk, as the file may grow while it is read or report a smaller size
        // than it delivers.
        if (r.bytes.size() > maxBytes) return tooLarge();
    }
    return r;
}

std::optional<std::string> ReadWholeFile(const fs::path& path, std::size_t maxBytes) {
    FileRead r = ReadRegularFile(path, maxBytes);
    if (!r.ok()) return std::nullopt;
    return std::move(r.bytes);
}

// Renames to the first free name of .bad, .bad1, .bad2 up to .bad9999 and returns it; an empty
// path means the file was not moved.
fs::path KeepAside(const fs::path& damaged) {
    std::error_code ec;
    for (int i = 0; i < 10000; ++i) {
        fs::path candidate = damaged;
        candidate += i == 0 ? std::string(".bad") : fmt::format(".bad{}", i);
        if (fs::exists(candidate, ec)) continue;
        fs::rename(damaged, candidate, ec);
        if (ec) return {};
        return candidate;
    }
    return {};
}

int RemoveStaleTemporaries(const fs::path& target) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = target.filename().string() + ".tmp";
    const long self = static_cast<long>(::getpid());
    int removed = 0;
    std::error_code ec;
    // The error_code forms keep a missing or unreadable folder from throwing; the loop just ends.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        long pid = 0;
        const char* first = name.data() + prefix.size();
        const char* last = name.data() + name.size();
        auto [ptr, err] = std::from_chars(first, last, pid);
        // The whole rest of the name must be a positive number: for target a.json, a.json.tmp412
        // qualifies, a.json.tmp41x does not. Our own id is skipped because this process may be
        // writing.
        if (err != std::errc{} || ptr != last || pid <= 0 || pid == self) continue;
        // A process that still exists (or belongs to someone else) may be writing it right now.
        const bool possiblePid = pid <= std::numeric_limits<pid_t>::max();
        // Signal 0 delivers nothing and only tests whether the process exists. A number too big
        // for pid_t can't belong to one, so its file counts as stale.
        if (possiblePid && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)) continue;
        std::error_code typeError;
        // is_regular_file follows links, hence the separate symlink test.
        if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) ++removed;
    }
    return removed;
}

}  // namespace Engine
