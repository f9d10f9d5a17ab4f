// File helpers shared by everything that writes the player's files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Writes through a temporary file in the same folder ("<name>.tmp<pid>"), flushed to disk and
// renamed over the target, so a cut-short write never damages the previous good file. Returns an
// error text, or empty.
std::string WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// What reading a file found. Only Ok carries bytes. Missing, NotAFile and Unreadable say nothing
// about the content (the file may be perfectly good), TooLarge does.
struct FileRead {
    enum class Status { Ok, Missing, NotAFile, Unreadable, TooLarge };
    Status status = Status::Ok;
    std::string bytes;
    // For anything but Ok: what the system said ("Permission denied") or what stands in the
    // file's place ("it is a directory").
    std::string problem;
    bool ok() const { return status == Status::Ok; }
};

// Reads a regular file whole. Never blocks on a FIFO or a device in the file's place and never
// reads more than maxBytes.
FileRead ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes = 64u << 20);

// ReadRegularFile's bytes; nullopt when they could not be read for any reason.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path,
                                         std::size_t maxBytes = 64u << 20);

// Renames a damaged file to "<name>.bad" (then ".bad1", ".bad2", …), never overwriting or deleting
// anything. Returns the new path, or empty when even the rename failed.
std::filesystem::path KeepAside(const std::filesystem::path& damaged);

// Deletes the temporaries of WriteFileAtomically for target that a killed process left behind:
// those whose process is gone. A live process's (this one's, or another game's on the same
// folder) are left alone. Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& target);

}  // namespace Engine
