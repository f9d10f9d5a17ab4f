// Reads an MS-NRBF stream (what the .NET binary formatter writes) into the model of model.h.
//
// Every stream is treated as hostile: each length and count is checked against the bytes that
// remain before anything is allocated for it, nesting of records written in place is limited,
// and the number of records and values is capped so a few bytes cannot expand into gigabytes.
// Ids must be unique, references must resolve and ClassWithId must point at earlier metadata.
// Problems come back as an Error with the byte offset; no exception leaves Read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/nrbf/error.h"
#include "engine/nrbf/model.h"

namespace Engine::Nrbf {

struct ReadOptions {
    std::size_t maxDepth = 64;       // records nested in place inside one another
    std::size_t maxItems = 1 << 20;  // records, member names and array element values together
};

Result<Stream> Read(std::span<const std::uint8_t> bytes, const ReadOptions& options = {});
Result<Stream> Read(std::string_view bytes, const ReadOptions& options = {});

}  // namespace Engine::Nrbf
