/*
 * Builds and reads the generic dictionary objects of a .NET binary stream. The name helpers nest:
 * primitive names go into a generic type's argument list, and the results label the classes that
 * the writer adds to the graph. The writer also reproduces the version and bucket count that
 * one-by-one insertion would have left, using a prime search private to this code. The reader goes
 * the other way, from a parsed dictionary object through its pair array to a list of keys and
 * values, and reports malformed input as an Error with a stream offset.
 */
#include "engine/nrbf/dotnet.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace Engine::Nrbf::DotNet {

std::string TypeName(PrimitiveType t) {
    if (t == PrimitiveType::String) return "System.String";
    return fmt::format("System.{}", Name(t));
}

// Each argument gets its own inner brackets because its assembly-qualified name contains commas,
// which would otherwise read as separators between arguments.
std::string GenericName(std::string_view generic, const std::vector<std::string>& arguments) {
    std::string out(generic);
    out += '[';
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i) out += ',';
        out += fmt::format("[{}, {}]", arguments[i], kCoreLibrary);
    }
    out += ']';
    return out;
}

std::string DictionaryName(PrimitiveType key, PrimitiveType value) {
    return GenericName("System.Collections.Generic.Dictionary`2", {TypeName(key), TypeName(value)});
}

std::string KeyValuePairName(PrimitiveType key, PrimitiveType value) {
    return GenericName("System.Collections.Generic.KeyValuePair`2",
                       {TypeName(key), TypeName(value)});
}

std::string EqualityComparerName(PrimitiveType key) {
    return GenericName("System.Collections.Generic.GenericEqualityComparer`1", {TypeName(key)});
}

namespace {

// Must stay in ascending order: GetPrime takes the first entry that is large enough.
constexpr std::array<std::int32_t, 72> kPrimes = {
    3,       7,       11,      17,      23,      29,      37,      47,      59,
    71,      89,      107,     131,     163,     197,     239,     293,     353,
    431,     521,     631,     761,     919,     1103,    1327,    1597,    1931,
    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,
    62851,   75431,   90523,   108631,  130363,  156437,  187751,  225307,  270371,
    324449,  389357,  467237,  560689,  672827,  807403,  968897,  1162687, 1395263,
    1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

// .NET avoids primes p with (p - 1) divisible by its hash multiplier, 101.
bool IsUsablePrime(std::int64_t n) {
    // For example, 607 is prime, but 606 is 6 * 101, so it is rejected.
    if (n < 2 || (n - 1) % 101 == 0) return false;
    if (n % 2 == 0) return n == 2;
    for (std::int64_t d = 3; d * d <= n; d += 2)
        if (n % d == 0) return false;
    return true;
}

// Returns the first table entry not below min, so 14 gives 17. Past the table's end it tests odd
// numbers only; min | 1 turns an even start into the next odd one. If the search finds nothing,
// min itself comes back.
std::int64_t GetPrime(std::int64_t min) {
    for (std::int32_t p : kPrimes)
        if (p >= min) return p;
    for (std::int64_t i = min | 1; i < 0x7FFFFFFF; i += 2)
        if (IsUsablePrime(i)) return i;
    return min;
}

}  // namespace

std::int32_t DictionaryHashSize(std::size_t count) {
    if (count == 0) return 0;
    // The first insertion makes 3 buckets; inserting into a full table grows it to the first
    // prime of at least twice its size (capped at .NET's largest array length).
    constexpr std::int64_t kMaxPrimeArrayLength = 0x7FEFFFFD;
    std::int64_t size = GetPrime(0);
    // Ten entries go 3, then GetPrime(6) = 7, then GetPrime(14) = 17. A table that is exactly full
    // does not grow, so 3 entries still give 3 and the fourth gives 7.
    while (static_cast<std::int64_t>(count) > size) {
        // Held in 64 bits, so doubling a size near the cap cannot overflow before the comparison.
        std::int64_t doubled = 2 * size;
        size = doubled > kMaxPrimeArrayLength ? kMaxPrimeArrayLength : GetPrime(doubled);
    }
    return static_cast<std::int32_t>(size);
}

Graph::Handle AddStringDictionary(Graph& g, PrimitiveType valueType,
                                  std::vector<std::pair<std::string, Primitive>> entries) {
    using Member = Graph::Member;
    using Item = Graph::Item;
    const PrimitiveType key = PrimitiveType::String;
    Graph::Handle dict = g.Class(DictionaryName(key, valueType));
    // A dictionary filled by plain insertions has counted one version per insertion.
    g.Add(dict, "Version", Member::Prim(PrimitiveType::Int32),
          Item::Of(Primitive::Int32(static_cast<std::int32_t>(entries.size()))));
    Graph::Handle comparer = g.Class(EqualityComparerName(key));
    g.Add(dict, "Comparer", Member::SystemClass(EqualityComparerName(key)), Item::Ref(comparer));
    g.Add(dict, "HashSize", Member::Prim(PrimitiveType::Int32),
          Item::Of(Primitive::Int32(DictionaryHashSize(entries.size()))));
    // An empty dictionary ends here without a KeyValuePairs member, which ReadStringDictionary
    // accepts as no entries.
    if (entries.empty()) return dict;

    std::string pairName = KeyValuePairName(key, valueType);
    std::vector<Item> pairs;
    pairs.reserve(entries.size());
    // The first pair defines the members of the pair class, and the later pairs are instances of
    // it that supply values alone. Their values must therefore follow the order in which the
    // members are added here: key, then value.
    Graph::Handle first = g.Class(pairName, {}, /*valueType=*/true);
    g.Add(first, "key", Member::Of(BinaryType::String), Item::String(std::move(entries[0].first)));
    g.Add(first, "value", Member::Prim(valueType), Item::Of(entries[0].second));
    pairs.push_back(Item::Ref(first));
    g.Reserve(entries.size());
    for (std::size_t i = 1; i < entries.size(); ++i) {
        std::vector<Item> values;
        values.reserve(2);
        values.push_back(Item::String(std::move(entries[i].first)));
        values.push_back(Item::Of(std::move(entries[i].second)));
        pairs.push_back(Item::Ref(g.Instance(first, std::move(values))));
    }
    Graph::Handle array = g.Array(Member::SystemClass(pairName), std::move(pairs));
    g.Add(dict, "KeyValuePairs", Member::SystemClass(pairName + "[]"), Item::Ref(array));
    return dict;
}

Result<std::vector<DictionaryEntry>> ReadStringDictionary(const Stream& s, const Object& dict) {
    const ClassDef* def = s.ClassOf(dict);
    // Only the generic name's prefix is compared, so the type arguments go unchecked here; string
    // keys are enforced entry by entry below.
    if (!def || !def->name.starts_with("System.Collections.Generic.Dictionary`2"))
        return Error{dict.offset, fmt::format("expected a Dictionary`2, found {}",
                                              def ? def->name : std::string(Name(dict.record)))};
    std::vector<DictionaryEntry> out;
    const Value* pairsValue = s.Member(dict, "KeyValuePairs");
    if (!pairsValue || pairsValue->kind == ValueKind::Null) return out;  // never held an entry
    const Object* pairsObject = s.Resolve(*pairsValue);
    const ArrayObject* pairs = pairsObject ? pairsObject->AsArray() : nullptr;
    if (!pairs || pairs->lengths.size() != 1)
        return Error{dict.offset, "the dictionary's KeyValuePairs is not an array"};
    out.reserve(pairs->elements.size());
    for (const Value& element : pairs->elements) {
        const Object* pair = s.Resolve(element);
        const Value* key = pair ? s.Member(*pair, "key") : nullptr;
        const Value* value = pair ? s.Member(*pair, "value") : nullptr;
        // An element that resolves to no object has no offset of its own, so the error points at
        // the array instead.
        std::size_t at = pair ? pair->offset : pairsObject->offset;
        if (!key || !value)
            return Error{at, "a dictionary entry is not a KeyValuePair with key and value"};
        const std::string* text = s.StringOf(*key);
        if (!text) return Error{at, "a dictionary key is not a string"};
        // The entry holds a view and a pointer, not copies, so the result must not outlive the
        // parsed stream.
        out.push_back({*text, value});
    }
    // Duplicates are sought in a separate list of keys so that the result keeps stream order.
    // Sorting puts equal keys side by side: b, a, b becomes a, b, b, and adjacent_find stops at
    // the first b. Keys already in order skip the sort.
    std::vector<std::string_view> keys;
    keys.reserve(out.size());
    for (const DictionaryEntry& e : out)
        keys.push_back(e.key);
    if (!std::is_sorted(keys.begin(), keys.end())) std::sort(keys.begin(), keys.end());
    auto twice = std::adjacent_find(keys.begin(), keys.end());
    if (twice != keys.end())
        return Error{pairsObject->offset,
                     fmt::format("the dictionary holds the key \"{}\" twice", *twice)};
    return out;
}

}  // namespace Engine::Nrbf::DotNet
