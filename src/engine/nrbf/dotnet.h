// The core library's types as the binary formatter names and lays them out: assembly-qualified
// names of primitives, and the generic Dictionary`2, which serializes itself through its own
// members (Version, Comparer, HashSize and, once it has held entries, KeyValuePairs: an array of
// KeyValuePair`2 value types with members key and value).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/nrbf/error.h"
#include "engine/nrbf/graph_writer.h"
#include "engine/nrbf/model.h"

namespace Engine::Nrbf::DotNet {

inline constexpr std::string_view kCoreLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// "System.Double" for Double and so on; "System.String" for String.
std::string TypeName(PrimitiveType t);
// "System.Collections.Generic.Dictionary`2[[System.String, mscorlib, ...],[System.Double, ...]]"
std::string GenericName(std::string_view generic, const std::vector<std::string>& arguments);
std::string DictionaryName(PrimitiveType key, PrimitiveType value);
std::string KeyValuePairName(PrimitiveType key, PrimitiveType value);
std::string EqualityComparerName(PrimitiveType key);

// The bucket count .NET's Dictionary has after `count` entries were added one by one to an empty
// one (its prime table, each growth to the first prime at least twice the size); 0 for none.
std::int32_t DictionaryHashSize(std::size_t count);

// Adds a Dictionary of String to the given primitive type, as the formatter writes it. Entries
// keep the given order (the order the dictionary enumerates them in).
Graph::Handle AddStringDictionary(Graph& g, PrimitiveType valueType,
                                  std::vector<std::pair<std::string, Primitive>> entries);

// The entries of a Dictionary`2 object whose keys are strings, in stream order. Values are
// returned as they are (the caller checks their type). Fails when the object is no dictionary,
// a key is missing or not a string, or a key appears twice (which .NET refuses as well).
struct DictionaryEntry {
    std::string_view key;  // into the stream
    const Value* value = nullptr;
};
Result<std::vector<DictionaryEntry>> ReadStringDictionary(const Stream& s, const Object& dict);

}  // namespace Engine::Nrbf::DotNet
