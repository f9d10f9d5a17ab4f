/*
 * Each record method appends its type byte and then its fields in wire order to one growing
 * buffer, and nothing already written is patched later, so the order of calls is the order of the
 * stream. Class records and the object, string and general array records only describe what
 * follows. The caller must then write the member values or elements itself, bare for primitive
 * types and as further records otherwise. The private helpers write the parts that several records
 * share, and strings and chars go out as UTF-8.
 */
#include "engine/nrbf/record_writer.h"

#include <cstring>

#include "engine/nrbf/utf8.h"

namespace Engine::Nrbf {

// Copies the integer as it lies in memory, so the little-endian order of the stream relies on a
// little-endian host.
void RecordWriter::I32(std::int32_t v) {
    char b[4];
    std::memcpy(b, &v, 4);
    out_.append(b, 4);
}

// The length counts UTF-8 bytes, not characters, and goes out seven bits at a time, lowest first,
// with the high bit set while more follow. For 300 bytes the prefix is AC 02: 300 & 0x7F is 0x2C,
// marked as 0xAC, and 300 >> 7 is 2. The loop tests at its end so that an empty string still gets
// its single zero byte.
void RecordWriter::LengthPrefixedString(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    do {
        std::uint8_t b = length & 0x7F;
        length >>= 7;
        if (length) b |= 0x80;
        U8(b);
    } while (length);
    out_.append(text);
}

void RecordWriter::Header(std::int32_t rootId, std::int32_t headerId, std::int32_t major,
                          std::int32_t minor) {
    Record(RecordType::SerializedStreamHeader);
    I32(rootId);
    I32(headerId);
    I32(major);
    I32(minor);
}

void RecordWriter::Library(std::int32_t id, std::string_view name) {
    Record(RecordType::BinaryLibrary);
    I32(id);
    LengthPrefixedString(name);
}

void RecordWriter::ClassInfo(std::int32_t id, std::string_view name,
                             const std::vector<std::string>& members) {
    I32(id);
    LengthPrefixedString(name);
    I32(static_cast<std::int32_t>(members.size()));
    for (const std::string& m : members)
        LengthPrefixedString(m);
}

// Writes the detail that a type byte alone leaves open. The types that fall to the default have
// none and add no bytes.
void RecordWriter::AdditionalInfo(const TypeInfo& type) {
    switch (type.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            U8(static_cast<std::uint8_t>(type.primitive));
            break;
        case BinaryType::SystemClass:
            LengthPrefixedString(type.className);
            break;
        case BinaryType::Class:
            LengthPrefixedString(type.className);
            I32(type.libraryId);
            break;
        default:
            break;
    }
}

// Two passes, because the format puts the type bytes of all members together before any of their
// details. A primitive member followed by a system class member gives both type bytes, then the
// primitive's type, then the class name. No count is written here, so the list must match the
// members given to ClassInfo in number and order.
void RecordWriter::MemberTypeInfo(const std::vector<TypeInfo>& types) {
    for (const TypeInfo& t : types)
        U8(static_cast<std::uint8_t>(t.binaryType));
    for (const TypeInfo& t : types)
        AdditionalInfo(t);
}

void RecordWriter::ClassWithMembersAndTypes(std::int32_t id, std::string_view name,
                                            const std::vector<std::string>& members,
                                            const std::vector<TypeInfo>& types,
                                            std::int32_t libraryId) {
    Record(RecordType::ClassWithMembersAndTypes);
    ClassInfo(id, name, members);
    MemberTypeInfo(types);
    I32(libraryId);
}

void RecordWriter::SystemClassWithMembersAndTypes(std::int32_t id, std::string_view name,
                                                  const std::vector<std::string>& members,
                                                  const std::vector<TypeInfo>& types) {
    Record(RecordType::SystemClassWithMembersAndTypes);
    ClassInfo(id, name, members);
    MemberTypeInfo(types);
}

// Without type information the record does not tell how the member values after it are encoded, so
// a reader has to know the types from elsewhere.
void RecordWriter::ClassWithMembers(std::int32_t id, std::string_view name,
                                    const std::vector<std::string>& members,
                                    std::int32_t libraryId) {
    Record(RecordType::ClassWithMembers);
    ClassInfo(id, name, members);
    I32(libraryId);
}

void RecordWriter::SystemClassWithMembers(std::int32_t id, std::string_view name,
                                          const std::vector<std::string>& members) {
    Record(RecordType::SystemClassWithMembers);
    ClassInfo(id, name, members);
}

// Takes its names and types from the class record whose object id is metadataId, so that record
// must come earlier in the stream. The member values follow directly.
void RecordWriter::ClassWithId(std::int32_t id, std::int32_t metadataId) {
    Record(RecordType::ClassWithId);
    I32(id);
    I32(metadataId);
}

void RecordWriter::ObjectString(std::int32_t id, std::string_view text) {
    Record(RecordType::BinaryObjectString);
    I32(id);
    LengthPrefixedString(text);
}

void RecordWriter::MemberReference(std::int32_t idRef) {
    Record(RecordType::MemberReference);
    I32(idRef);
}

void RecordWriter::ObjectNull() {
    Record(RecordType::ObjectNull);
}

void RecordWriter::ObjectNullMultiple256(std::uint8_t count) {
    Record(RecordType::ObjectNullMultiple256);
    U8(count);
}

void RecordWriter::ObjectNullMultiple(std::int32_t count) {
    Record(RecordType::ObjectNullMultiple);
    I32(count);
}

// Picks the record by size: one byte for a single null, two for a run of 2 to 255, five from 256
// on. The limit matters because 256 cast to a byte would become 0. An empty run writes nothing.
void RecordWriter::Nulls(std::int32_t count) {
    if (count <= 0) return;
    if (count == 1)
        ObjectNull();
    else if (count < 256)
        ObjectNullMultiple256(static_cast<std::uint8_t>(count));
    else
        ObjectNullMultiple(count);
}

// The primitive's type is stored with the value, since no class or array record has declared it.
void RecordWriter::MemberPrimitiveTyped(const Primitive& value) {
    Record(RecordType::MemberPrimitiveTyped);
    U8(static_cast<std::uint8_t>(value.type));
    PrimitiveValue(value);
}

void RecordWriter::PrimitiveValue(const Primitive& value) {
    switch (value.type) {
        case PrimitiveType::Char:
            // A char takes one to three bytes here. Half of a surrogate pair cannot be encoded
            // alone, and Append turns it into U+FFFD.
            Utf8::Append(out_, static_cast<char32_t>(value.bits));
            break;
        case PrimitiveType::Decimal:
            LengthPrefixedString(value.decimal);
            break;
        default: {
            char b[8];
            std::memcpy(b, &value.bits, 8);  // little-endian: the low bytes come first
            // Only as many bytes as the type occupies are kept: an Int32 of 7 gives 07 00 00 00.
            out_.append(b, FixedSize(value.type));
            break;
        }
    }
}

void RecordWriter::PrimitiveValues(const PrimitiveArray& values) {
    switch (values.type) {
        case PrimitiveType::Char:
            // The whole array is converted at once so that a surrogate pair in two neighbouring
            // elements becomes one four-byte sequence. Element by element through PrimitiveValue,
            // each half would turn into U+FFFD.
            out_.append(Utf8::FromUtf16(values.chars));
            break;
        case PrimitiveType::Decimal:
            for (const std::string& d : values.decimals)
                LengthPrefixedString(d);
            break;
        default:
            // The elements are copied unchanged, so they must already be in wire layout.
            out_.append(reinterpret_cast<const char*>(values.bytes.data()), values.bytes.size());
            break;
    }
}

// The length field counts elements, not bytes. PrimitiveValues does not look at the count, so it
// must agree with the stored data.
void RecordWriter::ArraySinglePrimitive(std::int32_t id, const PrimitiveArray& values) {
    Record(RecordType::ArraySinglePrimitive);
    I32(id);
    I32(static_cast<std::int32_t>(values.count));
    U8(static_cast<std::uint8_t>(values.type));
    PrimitiveValues(values);
}

void RecordWriter::ArraySingleObject(std::int32_t id, std::int32_t length) {
    Record(RecordType::ArraySingleObject);
    I32(id);
    I32(length);
}

void RecordWriter::ArraySingleString(std::int32_t id, std::int32_t length) {
    Record(RecordType::ArraySingleString);
    I32(id);
    I32(length);
}

// The rank is the number of lengths. Lower bounds carry no count of their own, so an array type
// that has them needs exactly one per dimension; for other types the list is ignored.
void RecordWriter::BinaryArray(std::int32_t id, ArrayType type,
                               const std::vector<std::int32_t>& lengths,
                               const std::vector<std::int32_t>& lowerBounds,
                               const TypeInfo& element) {
    Record(RecordType::BinaryArray);
    I32(id);
    U8(static_cast<std::uint8_t>(type));
    I32(static_cast<std::int32_t>(lengths.size()));
    for (std::int32_t l : lengths)
        I32(l);
    if (HasLowerBounds(type))
        for (std::int32_t b : lowerBounds)
            I32(b);
    U8(static_cast<std::uint8_t>(element.binaryType));
    AdditionalInfo(element);
}

void RecordWriter::MessageEnd() {
    Record(RecordType::MessageEnd);
}

}  // namespace Engine::Nrbf
