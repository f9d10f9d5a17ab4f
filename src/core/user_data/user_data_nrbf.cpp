/*
 * Maps the record to the save file's binary object format and back, one field at a time from the
 * shared table. Writing builds a graph with a single root object, adds the fields as its members
 * and serializes it. Reading parses the bytes, checks the class of the root object, then matches
 * members by name and passes each to a MemberReader, which insists on the stored type. Members
 * that are unknown or missing do not fail the read but are reported to the caller, while a known
 * member of the wrong type ends it.
 */
#include "core/user_data/user_data_nrbf.h"

#include <fmt/format.h>

#include "core/user_data/record_rules.h"
#include "core/user_data/user_data_fields.h"
#include "engine/nrbf/dotnet.h"
#include "engine/nrbf/graph_writer.h"
#include "engine/nrbf/reader.h"

namespace Ostmere {

namespace Nrbf = Engine::Nrbf;
using Nrbf::Error;
using Nrbf::Graph;
using Nrbf::PrimitiveType;
using Nrbf::Result;
using Nrbf::Value;
using Nrbf::ValueKind;

namespace {

// Makes the static_assert below depend on the field's type, so it fires only for a type that no
// branch handles.
template <class>
inline constexpr bool kAlwaysFalse = false;

// No list in a real record comes near this; it keeps a few bytes of null runs from expanding.
constexpr std::uint64_t kMaxListLength = kMaxRecordListLength;

// ---- writing ----

void AddField(Graph& g, Graph::Handle root, const UserData& d, const UserDataField& f) {
    std::string name(f.name);
    // The primitive types chosen here must be the ones ReadField asks for. Reading compares them
    // exactly, so a change on one side alone makes new saves unreadable.
    std::visit(
        [&](auto ptr) {
            using T = std::remove_cvref_t<decltype(d.*ptr)>;
            const T& v = d.*ptr;
            using M = Graph::Member;
            using I = Graph::Item;
            if constexpr (std::is_same_v<T, double>) {
                g.Add(root, name, M::Prim(PrimitiveType::Double),
                      I::Of(Nrbf::Primitive::Double(v)));
            } else if constexpr (std::is_same_v<T, float>) {
                g.Add(root, name, M::Prim(PrimitiveType::Single),
                      I::Of(Nrbf::Primitive::Single(v)));
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                g.Add(root, name, M::Prim(PrimitiveType::Int32), I::Of(Nrbf::Primitive::Int32(v)));
            } else if constexpr (std::is_same_v<T, bool>) {
                g.Add(root, name, M::Prim(PrimitiveType::Boolean),
                      I::Of(Nrbf::Primitive::Boolean(v)));
            } else if constexpr (std::is_same_v<T, std::uint64_t>) {
                g.Add(root, name, M::Prim(PrimitiveType::UInt64),
                      I::Of(Nrbf::Primitive::UInt64(v)));
            } else if constexpr (std::is_same_v<T, std::string>) {
                g.Add(root, name, M::Of(Nrbf::BinaryType::String), I::String(v));
            } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
                // An array is an object of its own in the graph; the member holds just a reference
                // to it.
                g.Add(root, name, M::Of(Nrbf::BinaryType::StringArray), I::Ref(g.StringArray(v)));
            } else if constexpr (std::is_same_v<T, std::optional<std::vector<std::string>>>) {
                // An absent list is written as null and an empty one as an array of length zero,
                // so the difference survives a save and a load.
                g.Add(root, name, M::Of(Nrbf::BinaryType::StringArray),
                      v ? I::Ref(g.StringArray(*v)) : I::Null());
            } else if constexpr (std::is_same_v<T, std::vector<std::int32_t>>) {
                g.Add(root, name, M::PrimArray(PrimitiveType::Int32),
                      I::Ref(g.PrimitiveArray(Nrbf::PrimitiveArray::FromInt32s(v))));
            } else if constexpr (std::is_same_v<T, QuestValues>) {
                std::vector<std::pair<std::string, Nrbf::Primitive>> entries;
                entries.reserve(v.size());
                // Entries are added in the order in which QuestValues iterates, and Quests reads
                // them back in stream order.
                for (const auto& [key, value] : v)
                    entries.emplace_back(key, Nrbf::Primitive::Double(value));
                Graph::Handle dict =
                    Nrbf::DotNet::AddStringDictionary(g, PrimitiveType::Double, std::move(entries));
                // The member's declared class name has to describe the same key and value types as
                // the dictionary built above.
                g.Add(root, name,
                      M::SystemClass(Nrbf::DotNet::DictionaryName(PrimitiveType::String,
                                                                  PrimitiveType::Double)),
                      I::Ref(dict));
            } else {
                static_assert(kAlwaysFalse<T>, "a field type without a save file mapping");
            }
        },
        f.ptr);
}

// ---- reading ----

std::string Describe(const Nrbf::Stream& s, const Value& v) {
    // Words a value for error messages. References are followed, so the text speaks of the object
    // meant and not of the reference.
    switch (v.kind) {
        case ValueKind::Null:
        case ValueKind::NullRun:
            return "null";
        case ValueKind::Primitive:
            return fmt::format("a {}", Nrbf::Name(v.primitive.type));
        case ValueKind::Object:
        case ValueKind::Reference: {
            const Nrbf::Object* o = s.Resolve(v);
            if (!o) return "a reference to nothing";
            // The class name is the most exact description, so it is tried before the string and
            // the general record name.
            if (const Nrbf::ClassDef* def = s.ClassOf(*o)) return fmt::format("a {}", def->name);
            if (o->AsString()) return "a string";
            return fmt::format("an {}", Nrbf::Name(o->record));
        }
    }
    return "something else";
}

// Checks and extracts the value of one member. Its methods return an empty optional on success and
// an Error on failure, so a test such as "if (auto e = ...)" is true when something went wrong. It
// keeps a reference to the stream and a view of the name, so both must outlive it.
class MemberReader {
  public:
    MemberReader(const Nrbf::Stream& s, std::string_view member, std::size_t offset)
        : s_(s), member_(member), offset_(offset) {}

    // The offset is the one given to the constructor, which ReadField's caller sets to that of the
    // root object. The member name in the message is what pinpoints the value.
    Error Wrong(const Value& v, std::string_view expected) const {
        return Error{offset_, fmt::format("member {} should be {} but is {}", member_, expected,
                                          Describe(s_, v))};
    }

    // The type must match exactly: an Int32 where a Double belongs is an error and is not
    // converted. On failure out is left untouched.
    std::optional<Error> Primitive(const Value& v, PrimitiveType t, Nrbf::Primitive& out) const {
        if (v.kind != ValueKind::Primitive || v.primitive.type != t)
            return Wrong(v, fmt::format("a {}", Nrbf::Name(t)));
        out = v.primitive;
        return std::nullopt;
    }

    // A null string reads as an empty one, replacing the field's default, because a plain string
    // field cannot express absence.
    std::optional<Error> String(const Value& v, std::string& out) const {
        if (v.kind == ValueKind::Null) {
            out.clear();
            return std::nullopt;
        }
        const std::string* text = s_.StringOf(v);
        if (!text) return Wrong(v, "a string");
        out = *text;
        return std::nullopt;
    }

    // A one-dimensional array, or null for a null value.
    std::optional<Error> Array(const Value& v, const Nrbf::ArrayObject*& out) const {
        // A null value is a success that leaves out null, so callers test the error first and the
        // pointer second.
        out = nullptr;
        if (v.kind == ValueKind::Null) return std::nullopt;
        const Nrbf::Object* o = s_.Resolve(v);
        out = o ? o->AsArray() : nullptr;
        if (!out || out->lengths.size() != 1) return Wrong(v, "an array");
        // Checked here, before a caller reserves space or expands null runs on the strength of the
        // length.
        if (out->length > kMaxListLength)
            return Error{offset_, fmt::format("member {} is a list of {} entries, more than a "
                                              "record can hold",
                                              member_, out->length)};
        return std::nullopt;
    }

    // Gives three distinct results: no list for null, an empty list for an array of length zero,
    // otherwise the entries.
    std::optional<Error> Strings(const Value& v, std::optional<std::vector<std::string>>& out) {
        const Nrbf::ArrayObject* a;
        if (auto e = Array(v, a)) return e;
        if (!a) {
            out.reset();
            return std::nullopt;
        }
        // Int32s takes the values of a primitive array from primitives, not from elements, so such
        // an array is turned away before the loop over elements.
        if (a->elementType.binaryType == Nrbf::BinaryType::Primitive)
            return Wrong(v, "a string array");
        out.emplace();
        out->reserve(a->length);
        for (const Value& e : a->elements) {
            // One run stands for several null entries in a row. Each becomes an empty string, as a
            // single null does in String, so "Tower_Lv1" followed by a run of 3 yields four
            // entries.
            if (e.kind == ValueKind::NullRun) {
                out->insert(out->end(), e.count, std::string());
                continue;
            }
            std::string text;
            // String's own error is replaced by one that names the entry. The size of the output
            // serves as the index because runs are already expanded: after one string and a run of
            // 3, a bad value is reported as entry 4.
            if (String(e, text))
                return Error{offset_,
                             fmt::format("member {} should hold strings but entry {} is {}",
                                         member_, out->size(), Describe(s_, e))};
            out->push_back(std::move(text));
        }
        return std::nullopt;
    }

    std::optional<Error> Int32s(const Value& v, std::vector<std::int32_t>& out) const {
        const Nrbf::ArrayObject* a;
        if (auto e = Array(v, a)) return e;
        // A null array gives an empty list, not the field's default entries.
        if (!a) {
            out.clear();
            return std::nullopt;
        }
        // The element type is tested before Int32s() is called on the data, so arrays of other
        // number types are refused.
        if (a->elementType.binaryType != Nrbf::BinaryType::Primitive ||
            a->elementType.primitive != PrimitiveType::Int32)
            return Wrong(v, "an Int32 array");
        out = a->primitives.Int32s();
        return std::nullopt;
    }

    std::optional<Error> Quests(const Value& v, QuestValues& out) const {
        // Cleared first, so a null member leaves no quest values.
        out.clear();
        if (v.kind == ValueKind::Null) return std::nullopt;
        const Nrbf::Object* o = s_.Resolve(v);
        if (!o || !o->AsClass()) return Wrong(v, "a Dictionary of String to Double");
        auto entries = Nrbf::DotNet::ReadStringDictionary(s_, *o);
        // Keeps the offset that the dictionary reader reported, which may be closer to the fault
        // than offset_, and puts the member name in front of its message.
        if (!entries)
            return Error{entries.error().offset,
                         fmt::format("member {}: {}", member_, entries.error().message)};
        std::vector<QuestValues::Entry> read;
        read.reserve(entries->size());
        for (const Nrbf::DotNet::DictionaryEntry& e : *entries) {
            // The dictionary reader returns values of whatever kind the stream holds, so each one
            // is checked before AsDouble().
            if (e.value->kind != ValueKind::Primitive ||
                e.value->primitive.type != PrimitiveType::Double)
                return Error{offset_, fmt::format("member {} should hold Double values but \"{}\" "
                                                  "is {}",
                                                  member_, e.key, Describe(s_, *e.value))};
            read.emplace_back(e.key, e.value->primitive.AsDouble());
        }
        // In the stream's order, which is the order the writer added them.
        out = QuestValues::FromEntries(std::move(read));
        return std::nullopt;
    }

  private:
    const Nrbf::Stream& s_;
    std::string_view member_;
    std::size_t offset_;
};

// Reads one member into the field that the table entry points to. The field's C++ type selects
// both the reader method and the stored type it demands.
std::optional<Error> ReadField(const Nrbf::Stream& s, const Value& v, const UserDataField& f,
                               std::size_t offset, UserData& d) {
    MemberReader r(s, f.name, offset);
    return std::visit(
        [&](auto ptr) -> std::optional<Error> {
            using T = std::remove_cvref_t<decltype(d.*ptr)>;
            T& out = d.*ptr;
            Nrbf::Primitive p;
            std::optional<Error> e;
            if constexpr (std::is_same_v<T, double>) {
                if (!(e = r.Primitive(v, PrimitiveType::Double, p))) out = p.AsDouble();
            } else if constexpr (std::is_same_v<T, float>) {
                if (!(e = r.Primitive(v, PrimitiveType::Single, p))) out = p.AsSingle();
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                // The stored type was just confirmed as Int32, so narrowing from 64 bits loses
                // nothing.
                if (!(e = r.Primitive(v, PrimitiveType::Int32, p)))
                    out = static_cast<std::int32_t>(p.AsInt64());
            } else if constexpr (std::is_same_v<T, bool>) {
                if (!(e = r.Primitive(v, PrimitiveType::Boolean, p))) out = p.AsBool();
            } else if constexpr (std::is_same_v<T, std::uint64_t>) {
                if (!(e = r.Primitive(v, PrimitiveType::UInt64, p))) out = p.AsUInt64();
            } else if constexpr (std::is_same_v<T, std::string>) {
                e = r.String(v, out);
            } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
                std::optional<std::vector<std::string>> list;
                // This field type has no absent state, so null becomes an empty list. The optional
                // list in the next branch keeps the difference.
                if (!(e = r.Strings(v, list))) out = list ? std::move(*list) : T{};
            } else if constexpr (std::is_same_v<T, std::optional<std::vector<std::string>>>) {
                e = r.Strings(v, out);
            } else if constexpr (std::is_same_v<T, std::vector<std::int32_t>>) {
                e = r.Int32s(v, out);
            } else if constexpr (std::is_same_v<T, QuestValues>) {
                e = r.Quests(v, out);
            } else {
                static_assert(kAlwaysFalse<T>, "a field type without a save file mapping");
            }
            return e;
        },
        f.ptr);
}

}  // namespace

// Members are added in table order, which fixes their order in the file. Reading goes by name and
// does not rely on it.
std::string UserDataToNrbf(const UserData& data) {
    Graph g;
    Graph::Handle root = g.Class(std::string(kUserDataClass), std::string(kGameLibrary));
    for (const UserDataField& f : kUserDataFields)
        AddField(g, root, data, f);
    return Nrbf::Serialize(g, root);
}

Result<UserData> UserDataFromNrbf(const Nrbf::Stream& stream, RecordMembers* members) {
    const Nrbf::Object* root = stream.Root();
    const Nrbf::ClassDef* def = root ? stream.ClassOf(*root) : nullptr;
    // With no root object there is no position to report, so the offset is 0.
    if (!def)
        return Error{root ? root->offset : 0, "the file holds no object of the class UserData"};
    if (def->name != kUserDataClass)
        return Error{root->offset,
                     fmt::format("the file holds a {}, not a {}", def->name, kUserDataClass)};
    UserData data;
    // Runs parallel to def->memberNames: the value at index i belongs to the name at index i.
    const auto& values = root->AsClass()->members;
    std::array<bool, kUserDataFields.size()> seen{};
    RecordMembers report;
    for (std::size_t i = 0; i < def->memberNames.size(); ++i) {
        const UserDataField* field = FindUserDataField(def->memberNames[i]);
        // An unknown member is noted and skipped, unlike in the JSON reader, where it is an error.
        if (!field) {
            report.unknown.push_back(def->memberNames[i]);
            continue;
        }
        // The pointer lies inside the table, so the distance from its start is the field's index:
        // 2 for playerRanking, the third entry.
        seen[static_cast<std::size_t>(field - kUserDataFields.data())] = true;
        if (auto e = ReadField(stream, values[i], *field, root->offset, data)) return *e;
    }
    // Fields that no member named still hold their defaults; their names are listed in table
    // order.
    for (std::size_t k = 0; k < kUserDataFields.size(); ++k)
        if (!seen[k]) report.missing.emplace_back(kUserDataFields[k].name);
    // Handed over only when the read succeeds; after an error the caller's report is unchanged.
    if (members) *members = std::move(report);
    return data;
}

// Parses and maps in one call. A parse error is passed on as it is, with the parser's own offset.
Result<UserData> UserDataFromNrbfBytes(std::string_view bytes, RecordMembers* members) {
    auto stream = Nrbf::Read(bytes);
    if (!stream) return stream.error();
    return UserDataFromNrbf(*stream, members);
}

}  // namespace Ostmere
