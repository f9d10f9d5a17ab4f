#include "engine/core/file_util.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

namespace Engine {

namespace fs = std::filesystem;

std::string WriteFileAtomically(const fs::path& target, std::string_view bytes) {
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    fs::path temp = target;
    temp += fmt::format(".tmp{}", static_cast<long>(::getpid()));
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fmt::format("cannot create {}: {}", temp.string(), std::strerror(errno));
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::string err = fmt::format("cannot write {}: {}", temp.string(), std::strerror(errno));
            ::close(fd);
            fs::remove(temp, ec);
            return err;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        std::string err = fmt::format("cannot flush {}: {}", temp.string(), std::strerror(errno));
        ::close(fd);
        fs::remove(temp, ec);
        return err;
    }
    ::close(fd);
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        return fmt::format("cannot replace {}: {}", target.string(), ec.message());
    }
    return {};
}

std::optional<std::string> ReadWholeFile(const fs::path& path, std::size_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string data;
    char buf[65536];
    while (in) {
        in.read(buf, sizeof buf);
        data.append(buf, static_cast<std::size_t>(in.gcount()));
        if (data.size() > maxBytes) return std::nullopt;
    }
    return data;
}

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

}  // namespace Engine
