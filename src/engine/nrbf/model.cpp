/*
 * Builds and queries the in-memory form of a stream. The factories fill a TypeInfo or a compact
 * PrimitiveArray, and the Stream lookups turn ids and indices into pointers into its own vectors.
 * An id goes through a hash index, while a class or an in-place object is reached by its position.
 * Those pointers hold only while the Stream lives and its vectors do not grow.
 */
#include "engine/nrbf/model.h"

#include <bit>
#include <cstring>

#include "engine/core/log.h"
#include "engine/nrbf/error.h"

namespace Engine::Nrbf {

static_assert(std::endian::native == std::endian::little,
              "primitive arrays are kept in the stream's little-endian layout");

std::string Error::ToString() const {
    // Messages quote names from the stream, which may hold any byte.
    return "byte " + std::to_string(offset) + ": " + EscapeControlCharacters(message);
}

// The other fields keep their defaults, which matters because operator== compares every field,
// including those this kind of type does not use.
TypeInfo TypeInfo::Of(BinaryType t) {
    TypeInfo i;
    i.binaryType = t;
    return i;
}
TypeInfo TypeInfo::Prim(PrimitiveType p) {
    TypeInfo i = Of(BinaryType::Primitive);
    i.primitive = p;
    return i;
}
TypeInfo TypeInfo::PrimArray(PrimitiveType p) {
    TypeInfo i = Of(BinaryType::PrimitiveArray);
    i.primitive = p;
    return i;
}
TypeInfo TypeInfo::SystemClass(std::string name) {
    TypeInfo i = Of(BinaryType::SystemClass);
    i.className = std::move(name);
    return i;
}
TypeInfo TypeInfo::Class(std::string name, std::int32_t libraryId) {
    TypeInfo i = Of(BinaryType::Class);
    i.className = std::move(name);
    i.libraryId = libraryId;
    return i;
}

// For fixed-size types the element sits at i * size, so element 3 of a Double array starts at byte
// 24. i must be below count.
Primitive PrimitiveArray::At(std::size_t i) const {
    if (type == PrimitiveType::Char) return Primitive::Char(chars.at(i));
    if (type == PrimitiveType::Decimal) return Primitive::Decimal(decimals.at(i));
    std::size_t size = FixedSize(type);
    Primitive p;
    p.type = type;
    std::memcpy(&p.bits, bytes.data() + i * size, size);
    return p;
}

std::vector<std::int32_t> PrimitiveArray::Int32s() const {
    std::vector<std::int32_t> out(count);
    if (count) std::memcpy(out.data(), bytes.data(), count * 4);
    return out;
}

namespace {
template <class T>
PrimitiveArray FromFixed(PrimitiveType type, const std::vector<T>& values) {
    PrimitiveArray a;
    a.type = type;
    a.count = values.size();
    a.bytes.resize(values.size() * sizeof(T));
    // An empty vector's data() may be null, which memcpy does not accept even for zero bytes.
    if (!values.empty()) std::memcpy(a.bytes.data(), values.data(), a.bytes.size());
    return a;
}
}  // namespace

PrimitiveArray PrimitiveArray::FromInt32s(const std::vector<std::int32_t>& values) {
    return FromFixed(PrimitiveType::Int32, values);
}
PrimitiveArray PrimitiveArray::FromDoubles(const std::vector<double>& values) {
    return FromFixed(PrimitiveType::Double, values);
}
PrimitiveArray PrimitiveArray::FromBytes(const std::vector<std::uint8_t>& values) {
    return FromFixed(PrimitiveType::Byte, values);
}

const Object* Stream::Find(std::int32_t id) const {
    auto it = objectIndex.find(id);
    return it == objectIndex.end() ? nullptr : &objects[it->second];
}

const Library* Stream::FindLibrary(std::int32_t id) const {
    auto it = libraryIndex.find(id);
    return it == libraryIndex.end() ? nullptr : &libraries[it->second];
}

const ClassDef* Stream::ClassOf(const Object& o) const {
    const ClassObject* c = o.AsClass();
    return c ? &classes[c->classDef] : nullptr;
}

// An in-place record needs no id lookup, since the value already holds its position. Nulls and
// primitives give null, as does a reference whose id is not indexed.
const Object* Stream::Resolve(const Value& v) const {
    if (v.kind == ValueKind::Object) return &objects[v.object];
    if (v.kind == ValueKind::Reference) return Find(v.id);
    return nullptr;
}

// Relies on members holding one value per name, so position i serves both vectors. If a name
// occurs twice, the first one wins.
const Value* Stream::Member(const Object& o, std::string_view name) const {
    const ClassObject* c = o.AsClass();
    if (!c) return nullptr;
    const ClassDef& def = classes[c->classDef];
    for (std::size_t i = 0; i < def.memberNames.size(); ++i)
        if (def.memberNames[i] == name) return &c->members[i];
    return nullptr;
}

const std::string* Stream::StringOf(const Value& v) const {
    const Object* o = Resolve(v);
    if (!o) return nullptr;
    const StringObject* s = o->AsString();
    return s ? &s->text : nullptr;
}

}  // namespace Engine::Nrbf
