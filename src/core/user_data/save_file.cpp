/*
 * Saves the player record and loads it back, choosing what happens to a file that cannot be used.
 * LoadPlayerData ends in a fresh record or passes a decoded one to GoOnFrom, which repairs it and,
 * if anything was wrong, moves the file aside before writing the repaired record. A file that
 * could not be opened is left in place, and the reason goes into the SaveHold. SaveRunPlayerData
 * reads that same hold and refuses to write while a reason is set, so load and save must be given
 * the same one.
 */
#include "core/user_data/save_file.h"

#include <fmt/format.h>

#include "core/user_data/user_data_fields.h"
#include "core/user_data/user_data_nrbf.h"
#include "engine/core/file_util.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace Pellum::GameUtility {

namespace fs = std::filesystem;

namespace {

std::string SaveError(const fs::path& path, const std::string& error) {
    return fmt::format("The game could not be saved to {}: {}", path.string(), error);
}

// Lists at most six names, so eight names give the first six and "and 2 more". Control characters
// are escaped because names of unknown members come from the file itself.
std::string NameList(const std::vector<std::string>& names) {
    constexpr std::size_t kShown = 6;
    std::string out;
    for (std::size_t i = 0; i < names.size() && i < kShown; ++i)
        out += fmt::format("{}{}", i ? ", " : "", Engine::EscapeControlCharacters(names[i]));
    if (names.size() > kShown) out += fmt::format(" and {} more", names.size() - kShown);
    return out;
}

// A record that was read: held to the rules, and when it lacked members or something had to be
// dropped, the file is kept aside before anything can be written over it.
Ostmere::UserData GoOnFrom(Ostmere::UserData record, const Ostmere::RecordMembers& members,
                           const Ostmere::RecordRules& rules, const fs::path& dataFolder) {
    const fs::path path = PlayerDataPath(dataFolder);
    std::vector<Ostmere::RecordFinding> findings = Ostmere::CheckRecord(record, rules);
    std::vector<std::string> problems;
    // Unknown members are mentioned only beside missing ones; on their own they are no problem and
    // the file stays where it is.
    if (!members.missing.empty()) {
        std::string text =
            fmt::format("it lacks {} of the record's {} members ({})", members.missing.size(),
                        Ostmere::kUserDataFields.size(), NameList(members.missing));
        if (!members.unknown.empty())
            text += fmt::format(" and holds members the record does not have ({})",
                                NameList(members.unknown));
        problems.push_back(std::move(text) + "; those took a fresh record's values");
    }
    // Only damage goes into problems. A finding without damage is logged as information and does
    // not cause the file to be set aside.
    for (const Ostmere::RecordFinding& f : findings) {
        if (f.damage)
            problems.push_back(fmt::format("{}: {}", f.field, f.text));
        else
            Engine::LogInfo("The save file {} goes on: {}: {}", path.string(), f.field, f.text);
    }
    // A record with no problems is returned without touching the file, even if CheckRecord moved
    // it on to the next level.
    if (problems.empty()) return record;

    std::string all;
    for (const std::string& p : problems)
        all += (all.empty() ? "" : "; ") + p;
    fs::path aside = Engine::KeepAside(path);
    // Without a copy set aside, saving here would overwrite the only original, so the repaired
    // record is returned but not written.
    if (aside.empty()) {
        Engine::LogError(
            "The save file {} is damaged ({}) and could not be moved aside; the game goes on "
            "from what could be read",
            path.string(), all);
        return record;
    }
    Engine::LogError(
        "The save file {} is damaged ({}); it was kept as {} and the game goes on from what "
        "could be read",
        path.string(), all, aside.string());
    // The next start reads the same salvage rather than finding no save at all.
    SavePlayerData(record, dataFolder);
    return record;
}

}  // namespace

fs::path PlayerDataPath(const fs::path& dataFolder) {
    return dataFolder / kPlayerFileName;
}

// Consults no SaveHold, unlike SaveRunPlayerData. GoOnFrom calls it only after the old file has
// been moved aside.
bool SavePlayerData(const Ostmere::UserData& data, const fs::path& dataFolder) {
    fs::path path = PlayerDataPath(dataFolder);
    std::string error = Engine::WriteFileAtomically(path, Ostmere::UserDataToNrbf(data));
    if (error.empty()) return true;
    Engine::LogError("{}", SaveError(path, error));
    return false;
}

// Returns an empty string on success and the message for the failure otherwise. An empty data
// folder also returns an empty string, with nothing written or logged.
std::string SaveRunPlayerData(const Ostmere::UserData& data, const fs::path& dataFolder,
                              const SaveHold* hold) {
    if (dataFolder.empty()) return {};
    fs::path path = PlayerDataPath(dataFolder);
    // A null hold or an empty reason both mean that saving is allowed.
    if (hold && !hold->reason.empty()) {
        std::string problem = fmt::format(
            "The game was not saved: {}, and this run leaves that file untouched", hold->reason);
        Engine::LogWarning("{}", problem);
        return problem;
    }
    std::string error = Engine::WriteFileAtomically(path, Ostmere::UserDataToNrbf(data));
    if (error.empty()) return {};
    std::string problem = SaveError(path, error);
    Engine::LogError("{}", problem);
    return problem;
}

std::string SaveRunPlayerData(const Ostmere::UserData& data, Engine::Runtime& rt) {
    return SaveRunPlayerData(data, rt.dataFolder(), rt.TryGet<SaveHold>());
}

Ostmere::UserData LoadPlayerData(const fs::path& dataFolder, const Ostmere::RecordRules& rules,
                                 SaveHold* hold) {
    fs::path path = PlayerDataPath(dataFolder);
    // Clears leftovers of interrupted saves before the read; a count of 0 skips the message.
    if (int removed = Engine::RemoveStaleTemporaries(path)) {
        Engine::LogInfo("Removed {} temporary file{} left next to {} by saves that were cut off",
                        removed, removed == 1 ? "" : "s", path.string());
    }
    Engine::FileRead file = Engine::ReadRegularFile(path);
    using Status = Engine::FileRead::Status;
    // A missing file is the ordinary first start: a fresh record is returned, nothing is written
    // and no hold is set, so later saves can create the file.
    if (file.status == Status::Missing) {
        Engine::LogWarning("Saved file not found in {} Generate Zero Data", path.string());
        return {};
    }
    if (file.status == Status::NotAFile || file.status == Status::Unreadable) {
        // Nothing is known about what it holds, so it may well be the player's progress.
        Engine::LogError(
            "The save file {} cannot be opened: {}. It is left as it is; the game plays on with a "
            "fresh record and will not save over it, so this session's progress will not be kept",
            path.string(), file.problem);
        // The reason is what later makes SaveRunPlayerData refuse. The caller may pass null, and
        // then it is only logged.
        if (hold) {
            hold->reason =
                fmt::format("{} could not be opened at start ({})", path.string(), file.problem);
        }
        return {};
    }
    Engine::LogInfo("Saved file found in {}", path.string());

    std::string problem;
    if (file.ok()) {
        Ostmere::RecordMembers members;
        auto record = Ostmere::UserDataFromNrbfBytes(file.bytes, &members);
        // The record is moved into GoOnFrom, along with the lists of missing and unknown members
        // that the decoder filled in.
        if (record) return GoOnFrom(std::move(*record), members, rules, dataFolder);
        problem = record.error().ToString();
    } else {
        problem = file.problem;
    }
    // Both a failed decode and the remaining read failures arrive here with problem set. The file
    // is moved aside so that a later save does not replace it, and the fresh record is returned
    // without being written.
    fs::path aside = Engine::KeepAside(path);
    if (aside.empty()) {
        Engine::LogError(
            "The save file {} cannot be read ({}) and could not be moved aside; the "
            "game starts with a fresh record",
            path.string(), problem);
    } else {
        Engine::LogError(
            "The save file {} cannot be read ({}); it was kept as {} and the game "
            "starts with a fresh record",
            path.string(), problem, aside.string());
    }
    return {};
}

}  // namespace Pellum::GameUtility
