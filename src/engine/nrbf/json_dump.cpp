/*
 * Renders a parsed Stream as a JSON tree. DumpJson walks the top-level entries in stream order;
 * ObjectJson describes each object and hands its members or elements to ValueJson, which calls
 * ObjectJson again for objects nested in place. References are printed as ids and not followed, so
 * cycles in the graph cannot cause endless recursion.
 */
#include "engine/nrbf/json_dump.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

#include "engine/nrbf/utf8.h"

namespace Engine::Nrbf {

namespace {

using nlohmann::json;

// JSON has no numbers for NaN and the infinities, so they become strings. A Single is formatted as
// a float and parsed back: 0.1f gives 0.1, where plain widening would give 0.10000000149011612.
json FloatJson(double v, bool single) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // A Single prints with the digits it really has, not those of its widened double.
    if (single) return std::strtod(fmt::format("{}", static_cast<float>(v)).c_str(), nullptr);
    return v;
}

// The keys depend on the type, so a consumer should read binaryType first. If the library id is
// not found, the id still appears without a name.
json TypeJson(const TypeInfo& t, const Stream& s) {
    json j = {{"binaryType", Name(t.binaryType)}};
    if (t.binaryType == BinaryType::Primitive || t.binaryType == BinaryType::PrimitiveArray)
        j["primitiveType"] = Name(t.primitive);
    if (t.binaryType == BinaryType::SystemClass || t.binaryType == BinaryType::Class)
        j["className"] = t.className;
    if (t.binaryType == BinaryType::Class) {
        j["libraryId"] = t.libraryId;
        if (const Library* lib = s.FindLibrary(t.libraryId)) j["library"] = lib->name;
    }
    return j;
}

json ObjectJson(const Stream& s, const Object& o);

json ValueJson(const Stream& s, const Value& v) {
    switch (v.kind) {
        case ValueKind::Null:
            return {{"record", Name(v.record)}};
        // A run stays one entry with its count. An array of length 10 holding one string and then
        // nine nulls can thus show two elements, so positions in the output need not be array
        // indices.
        case ValueKind::NullRun:
            return {{"record", Name(v.record)}, {"nullCount", v.count}};
        case ValueKind::Primitive:
            // An unboxed value has its type declared by the member or array, so the bare value is
            // enough. A boxed one carries its own type, which is printed with it.
            if (!v.boxed) return PrimitiveJson(v.primitive);
            return {{"record", "MemberPrimitiveTyped"},
                    {"primitiveType", Name(v.primitive.type)},
                    {"value", PrimitiveJson(v.primitive)}};
        case ValueKind::Reference:
            return {{"record", "MemberReference"}, {"idRef", v.id}};
        case ValueKind::Object:
            return ObjectJson(s, s.objects[v.object]);
    }
    return nullptr;
}

// Primitive elements are read from the packed primitives and all others from the elements list. A
// char array yields a single JSON string instead of an array.
json ElementsJson(const Stream& s, const ArrayObject& a) {
    if (a.elementType.binaryType == BinaryType::Primitive &&
        a.primitives.type == PrimitiveType::Char)
        return Utf8::FromUtf16(a.primitives.chars);  // a char array reads best as its text
    json out = json::array();
    if (a.elementType.binaryType == BinaryType::Primitive) {
        for (std::size_t i = 0; i < a.primitives.count; ++i)
            out.push_back(PrimitiveJson(a.primitives.At(i)));
    } else {
        for (const Value& v : a.elements)
            out.push_back(ValueJson(s, v));
    }
    return out;
}

// Every object gets record, id and offset; the remaining keys depend on whether it is a string, a
// class or an array.
json ObjectJson(const Stream& s, const Object& o) {
    json j = {{"record", Name(o.record)}, {"id", o.id}, {"offset", o.offset}};
    if (const StringObject* str = o.AsString()) {
        j["value"] = str->text;
    } else if (const ClassObject* c = o.AsClass()) {
        const ClassDef& def = s.classes[c->classDef];
        // Such a record has no member list of its own, so the id of the object that defined the
        // class is shown.
        if (o.record == RecordType::ClassWithId) j["metadataId"] = def.objectId;
        j["class"] = def.name;
        if (!def.system) {
            j["libraryId"] = def.libraryId;
            if (const Library* lib = s.FindLibrary(def.libraryId)) j["library"] = lib->name;
        }
        json members = json::array();
        // Names, values and, when present, types are matched by index, so the object must hold a
        // value for every name in its class definition.
        for (std::size_t i = 0; i < def.memberNames.size(); ++i) {
            // Without type information a member shows just its name and value.
            json m = def.hasTypes ? TypeJson(def.memberTypes[i], s) : json::object();
            m["name"] = def.memberNames[i];
            m["value"] = ValueJson(s, c->members[i]);
            members.push_back(std::move(m));
        }
        j["members"] = std::move(members);
    } else if (const ArrayObject* a = o.AsArray()) {
        if (o.record == RecordType::BinaryArray) j["arrayType"] = Name(a->arrayType);
        j["lengths"] = a->lengths;
        if (!a->lowerBounds.empty()) j["lowerBounds"] = a->lowerBounds;
        j["elementType"] = TypeJson(a->elementType, s);
        j["elements"] = ElementsJson(s, *a);
    }
    return j;
}

}  // namespace

// Signed and unsigned integers take separate paths so that a UInt64 such as 18446744073709551615
// is not printed as -1.
json PrimitiveJson(const Primitive& p) {
    switch (p.type) {
        case PrimitiveType::Boolean:
            return p.AsBool();
        case PrimitiveType::Byte:
        case PrimitiveType::UInt16:
        case PrimitiveType::UInt32:
        case PrimitiveType::UInt64:
            return p.AsUInt64();
        case PrimitiveType::SByte:
        case PrimitiveType::Int16:
        case PrimitiveType::Int32:
        case PrimitiveType::Int64:
        case PrimitiveType::TimeSpan:
            return p.AsInt64();
        case PrimitiveType::Single:
            return FloatJson(p.AsSingle(), true);
        case PrimitiveType::Double:
            return FloatJson(p.AsDouble(), false);
        case PrimitiveType::Decimal:
            // Kept as a string because a JSON number is commonly read as a double, which would
            // lose digits and trailing zeros, as in "1.10".
            return p.decimal;
        case PrimitiveType::DateTime:
            return {{"ticks", p.DateTimeTicks()}, {"kind", p.DateTimeKind()}};
        case PrimitiveType::Char: {
            // An unpaired surrogate cannot be written as JSON text; give its code unit instead.
            if (p.bits >= 0xD800 && p.bits <= 0xDFFF) return p.bits;
            std::string text;
            Utf8::Append(text, static_cast<char32_t>(p.bits));
            return text;
        }
        // None, Null and String carry no primitive value and become JSON null.
        default:
            return nullptr;
    }
}

// Libraries appear twice: gathered in their own list, and again among the records at their place
// in the stream.
json DumpJson(const Stream& s) {
    json header = {{"rootId", s.header.rootId},
                   {"headerId", s.header.headerId},
                   {"majorVersion", s.header.majorVersion},
                   {"minorVersion", s.header.minorVersion}};
    json libraries = json::array();
    for (const Library& lib : s.libraries)
        libraries.push_back({{"libraryId", lib.id}, {"name", lib.name}, {"offset", lib.offset}});
    json records = json::array();
    for (const Stream::Entry& e : s.topLevel) {
        // The flag tells which vector the index belongs to, libraries or objects.
        if (e.library) {
            const Library& lib = s.libraries[e.index];
            records.push_back({{"record", "BinaryLibrary"},
                               {"libraryId", lib.id},
                               {"name", lib.name},
                               {"offset", lib.offset}});
        } else {
            records.push_back(ObjectJson(s, s.objects[e.index]));
        }
    }
    // The end marker is a single byte and s.end lies just past it: with an end of 100 its offset
    // is 99.
    records.push_back({{"record", "MessageEnd"}, {"offset", s.end - 1}});
    json out = {{"header", std::move(header)},
                {"libraries", std::move(libraries)},
                {"records", std::move(records)}};
    // The key is present only when bytes follow the end marker.
    if (s.trailingBytes) out["trailingBytes"] = s.trailingBytes;
    return out;
}

}  // namespace Engine::Nrbf
