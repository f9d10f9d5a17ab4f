// The vocabulary of the MS-NRBF stream format (the .NET binary formatter's format): record kinds,
// member binary types, primitive types and array shapes, with their names as the format's
// documentation spells them, and one primitive value.
//
// Everything here is plain data; reading and writing live in reader.h and record_writer.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::Nrbf {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    None = 0,  // not a primitive (never on the wire)
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class ArrayType : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

std::string_view Name(RecordType t);
std::string_view Name(BinaryType t);
std::string_view Name(PrimitiveType t);
std::string_view Name(ArrayType t);

std::optional<RecordType> RecordTypeFromByte(std::uint8_t b);
std::optional<BinaryType> BinaryTypeFromByte(std::uint8_t b);
// Only the types a value can have (Null and String are markers, 4 is unused).
std::optional<PrimitiveType> ValuePrimitiveFromByte(std::uint8_t b);
std::optional<ArrayType> ArrayTypeFromByte(std::uint8_t b);

// Bytes of one value on the wire; 0 for the variable-length Char and Decimal.
std::size_t FixedSize(PrimitiveType t);
bool HasLowerBounds(ArrayType t);

// DateTime on the wire: 62 bits of 100-ns ticks since 0001-01-01 and 2 bits of kind.
inline constexpr std::uint64_t kMaxDateTimeTicks = 3155378975999999999ull;

// One primitive value. `bits` holds the little-endian value zero-extended to 64 bits (Double and
// Single as their IEEE bit patterns, Char as its UTF-16 code unit, DateTime as its raw 64 bits);
// Decimal keeps its invariant-culture text, as the format writes it.
struct Primitive {
    PrimitiveType type = PrimitiveType::None;
    std::uint64_t bits = 0;
    std::string decimal;

    static Primitive Boolean(bool v);
    static Primitive Byte(std::uint8_t v);
    static Primitive SByte(std::int8_t v);
    static Primitive Char(char16_t v);
    static Primitive Int16(std::int16_t v);
    static Primitive UInt16(std::uint16_t v);
    static Primitive Int32(std::int32_t v);
    static Primitive UInt32(std::uint32_t v);
    static Primitive Int64(std::int64_t v);
    static Primitive UInt64(std::uint64_t v);
    static Primitive Single(float v);
    static Primitive Double(double v);
    static Primitive TimeSpan(std::int64_t ticks);
    static Primitive DateTime(std::uint64_t ticks, std::uint8_t kind);
    static Primitive Decimal(std::string text);

    bool AsBool() const { return bits != 0; }
    // Signed types sign-extended, unsigned zero-extended.
    std::int64_t AsInt64() const;
    std::uint64_t AsUInt64() const { return bits; }
    double AsDouble() const;
    float AsSingle() const;
    std::uint64_t DateTimeTicks() const { return bits & 0x3FFFFFFFFFFFFFFFull; }
    std::uint8_t DateTimeKind() const { return static_cast<std::uint8_t>(bits >> 62); }

    bool operator==(const Primitive&) const = default;
};

// A Decimal's text as the formatter writes it: an optional minus, digits, optional fraction.
bool IsDecimalText(std::string_view text);

}  // namespace Engine::Nrbf
