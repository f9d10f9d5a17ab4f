// The in-memory model of one MS-NRBF stream: every record the reader met, with object ids, class
// and library names, member names, binary types with their additional type information, and
// values. Objects that were written inline (inside another object's members) are in the same table
// as top-level ones, so a reference and an inline record resolve the same way.
//
//   Result<Stream> s = Read(bytes);
//   const Object* root = s->Root();
//   const Value* money = s->Member(*root, "playerMoney");
//   if (money && money->kind == ValueKind::Primitive) use(money->primitive.AsDouble());
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/nrbf/format.h"

namespace Engine::Nrbf {

// A member's or an array element's declared type: the binary type and its additional information.
struct TypeInfo {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray
    std::string className;                          // SystemClass and Class
    std::int32_t libraryId = 0;                     // Class

    static TypeInfo Of(BinaryType t);
    static TypeInfo Prim(PrimitiveType p);
    static TypeInfo PrimArray(PrimitiveType p);
    static TypeInfo SystemClass(std::string name);
    static TypeInfo Class(std::string name, std::int32_t libraryId);
    bool operator==(const TypeInfo&) const = default;
};

enum class ValueKind : std::uint8_t {
    Null,       // ObjectNull (or one member of a null run)
    NullRun,    // ObjectNullMultiple / ObjectNullMultiple256 inside an array: `count` nulls
    Primitive,  // a raw member value, or a MemberPrimitiveTyped record when `boxed`
    Object,     // a record written in place: `object` indexes Stream::objects
    Reference,  // MemberReference to the object with id `id`
};

struct Value {
    ValueKind kind = ValueKind::Null;
    RecordType record = RecordType::ObjectNull;  // the null record kind for Null and NullRun
    bool boxed = false;
    std::int32_t id = 0;       // Reference
    std::uint32_t count = 0;   // NullRun
    std::uint32_t object = 0;  // Object
    Primitive primitive;       // Primitive
};

// Elements of a primitive array, stored compactly.
struct PrimitiveArray {
    PrimitiveType type = PrimitiveType::None;
    std::size_t count = 0;
    std::vector<std::uint8_t> bytes;    // fixed-size types: count * FixedSize(type), little-endian
    std::u16string chars;               // Char: UTF-16 code units
    std::vector<std::string> decimals;  // Decimal: their text

    Primitive At(std::size_t i) const;
    std::vector<std::int32_t> Int32s() const;  // requires type Int32
    static PrimitiveArray FromInt32s(const std::vector<std::int32_t>& values);
    static PrimitiveArray FromDoubles(const std::vector<double>& values);
    static PrimitiveArray FromBytes(const std::vector<std::uint8_t>& values);
    bool operator==(const PrimitiveArray&) const = default;
};

// Class metadata, shared by every ClassWithId record that points back at the defining record.
struct ClassDef {
    std::int32_t objectId = 0;  // id of the record that defined it
    RecordType record = RecordType::ClassWithMembersAndTypes;
    std::string name;
    bool system = false;
    std::int32_t libraryId = 0;  // non-system classes
    std::vector<std::string> memberNames;
    bool hasTypes = false;
    std::vector<TypeInfo> memberTypes;  // when hasTypes
};

struct ClassObject {
    std::uint32_t classDef = 0;  // index into Stream::classes
    std::vector<Value> members;  // one per member name, in order
};

struct StringObject {
    std::string text;  // always valid UTF-8
};

struct ArrayObject {
    ArrayType arrayType = ArrayType::Single;
    std::vector<std::int32_t> lengths;
    std::vector<std::int32_t> lowerBounds;  // offset array types only
    TypeInfo elementType;
    std::uint64_t length = 0;     // all elements (product of the lengths)
    std::vector<Value> elements;  // non-primitive element types; a NullRun stands for several
    PrimitiveArray primitives;    // primitive element types
};

struct Object {
    RecordType record = RecordType::ObjectNull;
    std::int32_t id = 0;
    std::size_t offset = 0;  // where its record starts
    // Arrays are boxed so the object table stays compact for the many small objects.
    std::variant<ClassObject, StringObject, std::unique_ptr<ArrayObject>> body;

    const ClassObject* AsClass() const { return std::get_if<ClassObject>(&body); }
    const StringObject* AsString() const { return std::get_if<StringObject>(&body); }
    const ArrayObject* AsArray() const {
        auto* a = std::get_if<std::unique_ptr<ArrayObject>>(&body);
        return a ? a->get() : nullptr;
    }
};

struct Library {
    std::int32_t id = 0;
    std::string name;
    std::size_t offset = 0;
};

struct Header {
    std::int32_t rootId = 0;
    std::int32_t headerId = 0;
    std::int32_t majorVersion = 0;
    std::int32_t minorVersion = 0;
};

struct Stream {
    Header header;
    std::vector<Library> libraries;
    std::vector<ClassDef> classes;
    std::vector<Object> objects;  // in the order their records start, nested ones included
    // Top-level records after the header, in order: a library or an object.
    struct Entry {
        bool library = false;
        std::uint32_t index = 0;
    };
    std::vector<Entry> topLevel;
    std::size_t end = 0;            // offset just past MessageEnd
    std::size_t trailingBytes = 0;  // bytes after MessageEnd (the formatter stops reading there)

    const Object* Find(std::int32_t id) const;
    const Object* Root() const { return Find(header.rootId); }
    const Library* FindLibrary(std::int32_t id) const;
    const ClassDef* ClassOf(const Object& o) const;
    // The object a value stands for, written in place or referenced; null for anything else.
    const Object* Resolve(const Value& v) const;
    // A class object's member value by name; null when the class has no such member.
    const Value* Member(const Object& o, std::string_view name) const;
    // The text a value stands for when it is a string (in place or referenced).
    const std::string* StringOf(const Value& v) const;

    // Filled by the reader; used by Find and FindLibrary.
    std::unordered_map<std::int32_t, std::uint32_t> objectIndex;
    std::unordered_map<std::int32_t, std::uint32_t> libraryIndex;
};

}  // namespace Engine::Nrbf
