/*
 * Lookup tables and bit-level conversions for the stream format. Bytes read from a stream pass
 * through the FromByte functions, which yield an enum value only for listed numbers, and Name
 * turns enum values into text. Primitive's factories go through Make, which stores a type tag
 * beside a 64-bit pattern. The As readers undo that packing, and AsInt64 and AsDouble consult the
 * tag to do so, so a value has to be built and read under the same type.
 */
#include "engine/nrbf/format.h"

#include <bit>
#include <cstring>

namespace Engine::Nrbf {

// The switch has no default, so a compiler with switch warnings on can point out a new enumerator
// that lacks a name. The views refer to string literals and stay valid for the whole run.
std::string_view Name(RecordType t) {
    switch (t) {
        case RecordType::SerializedStreamHeader:
            return "SerializedStreamHeader";
        case RecordType::ClassWithId:
            return "ClassWithId";
        case RecordType::SystemClassWithMembers:
            return "SystemClassWithMembers";
        case RecordType::ClassWithMembers:
            return "ClassWithMembers";
        case RecordType::SystemClassWithMembersAndTypes:
            return "SystemClassWithMembersAndTypes";
        case RecordType::ClassWithMembersAndTypes:
            return "ClassWithMembersAndTypes";
        case RecordType::BinaryObjectString:
            return "BinaryObjectString";
        case RecordType::BinaryArray:
            return "BinaryArray";
        case RecordType::MemberPrimitiveTyped:
            return "MemberPrimitiveTyped";
        case RecordType::MemberReference:
            return "MemberReference";
        case RecordType::ObjectNull:
            return "ObjectNull";
        case RecordType::MessageEnd:
            return "MessageEnd";
        case RecordType::BinaryLibrary:
            return "BinaryLibrary";
        case RecordType::ObjectNullMultiple256:
            return "ObjectNullMultiple256";
        case RecordType::ObjectNullMultiple:
            return "ObjectNullMultiple";
        case RecordType::ArraySinglePrimitive:
            return "ArraySinglePrimitive";
        case RecordType::ArraySingleObject:
            return "ArraySingleObject";
        case RecordType::ArraySingleString:
            return "ArraySingleString";
        case RecordType::MethodCall:
            return "MethodCall";
        case RecordType::MethodReturn:
            return "MethodReturn";
    }
    return "?";
}

std::string_view Name(BinaryType t) {
    switch (t) {
        case BinaryType::Primitive:
            return "Primitive";
        case BinaryType::String:
            return "String";
        case BinaryType::Object:
            return "Object";
        case BinaryType::SystemClass:
            return "SystemClass";
        case BinaryType::Class:
            return "Class";
        case BinaryType::ObjectArray:
            return "ObjectArray";
        case BinaryType::StringArray:
            return "StringArray";
        case BinaryType::PrimitiveArray:
            return "PrimitiveArray";
    }
    return "?";
}

// None, Null and String have names too, although ValuePrimitiveFromByte never yields them. A cast
// from the unused number 4 ends up at the question mark.
std::string_view Name(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::None:
            return "None";
        case PrimitiveType::Boolean:
            return "Boolean";
        case PrimitiveType::Byte:
            return "Byte";
        case PrimitiveType::Char:
            return "Char";
        case PrimitiveType::Decimal:
            return "Decimal";
        case PrimitiveType::Double:
            return "Double";
        case PrimitiveType::Int16:
            return "Int16";
        case PrimitiveType::Int32:
            return "Int32";
        case PrimitiveType::Int64:
            return "Int64";
        case PrimitiveType::SByte:
            return "SByte";
        case PrimitiveType::Single:
            return "Single";
        case PrimitiveType::TimeSpan:
            return "TimeSpan";
        case PrimitiveType::DateTime:
            return "DateTime";
        case PrimitiveType::UInt16:
            return "UInt16";
        case PrimitiveType::UInt32:
            return "UInt32";
        case PrimitiveType::UInt64:
            return "UInt64";
        case PrimitiveType::Null:
            return "Null";
        case PrimitiveType::String:
            return "String";
    }
    return "?";
}

std::string_view Name(ArrayType t) {
    switch (t) {
        case ArrayType::Single:
            return "Single";
        case ArrayType::Jagged:
            return "Jagged";
        case ArrayType::Rectangular:
            return "Rectangular";
        case ArrayType::SingleOffset:
            return "SingleOffset";
        case ArrayType::JaggedOffset:
            return "JaggedOffset";
        case ArrayType::RectangularOffset:
            return "RectangularOffset";
    }
    return "?";
}

// The enum has a gap from 18 to 20, so a plain upper limit would not do: 17 and 21 convert, 19
// gives nullopt. The check is needed because static_cast accepts every byte without complaint.
std::optional<RecordType> RecordTypeFromByte(std::uint8_t b) {
    if (b <= 17 || b == 21 || b == 22) return static_cast<RecordType>(b);
    return std::nullopt;
}

// The values run from 0 to 7 without a gap and b is unsigned, so one comparison covers both ends;
// 8 gives nullopt.
std::optional<BinaryType> BinaryTypeFromByte(std::uint8_t b) {
    if (b <= 7) return static_cast<BinaryType>(b);
    return std::nullopt;
}

// Zero is refused as well, so None cannot come out of a stream byte. For example 5 gives Decimal,
// while 0, 4 and 17 give nullopt.
std::optional<PrimitiveType> ValuePrimitiveFromByte(std::uint8_t b) {
    if (b >= 1 && b <= 16 && b != 4) return static_cast<PrimitiveType>(b);
    return std::nullopt;
}

std::optional<ArrayType> ArrayTypeFromByte(std::uint8_t b) {
    if (b <= 5) return static_cast<ArrayType>(b);
    return std::nullopt;
}

std::size_t FixedSize(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        // Besides Char and Decimal, the non-value types None, Null and String land here. A caller
        // has to test for 0 before it multiplies or divides by the size.
        default:
            return 0;
    }
}

bool HasLowerBounds(ArrayType t) {
    return t == ArrayType::SingleOffset || t == ArrayType::JaggedOffset ||
           t == ArrayType::RectangularOffset;
}

namespace {
// The caller must pass bits already zero-extended from the type's own width. The text field stays
// empty, so the defaulted equality of two non-decimal values rests on type and bits.
Primitive Make(PrimitiveType t, std::uint64_t bits) {
    Primitive p;
    p.type = t;
    p.bits = bits;
    return p;
}
}  // namespace

Primitive Primitive::Boolean(bool v) {
    return Make(PrimitiveType::Boolean, v ? 1 : 0);
}
Primitive Primitive::Byte(std::uint8_t v) {
    return Make(PrimitiveType::Byte, v);
}
// The cast to the unsigned type of the same width comes first because widening a negative value
// directly would fill the upper bits. Here -1 is stored as 0xFF, not as 0xFFFFFFFFFFFFFFFF. Int16
// and Int32 do the same.
Primitive Primitive::SByte(std::int8_t v) {
    return Make(PrimitiveType::SByte, static_cast<std::uint8_t>(v));
}
Primitive Primitive::Char(char16_t v) {
    return Make(PrimitiveType::Char, v);
}
Primitive Primitive::Int16(std::int16_t v) {
    return Make(PrimitiveType::Int16, static_cast<std::uint16_t>(v));
}
Primitive Primitive::UInt16(std::uint16_t v) {
    return Make(PrimitiveType::UInt16, v);
}
Primitive Primitive::Int32(std::int32_t v) {
    return Make(PrimitiveType::Int32, static_cast<std::uint32_t>(v));
}
Primitive Primitive::UInt32(std::uint32_t v) {
    return Make(PrimitiveType::UInt32, v);
}
Primitive Primitive::Int64(std::int64_t v) {
    return Make(PrimitiveType::Int64, static_cast<std::uint64_t>(v));
}
Primitive Primitive::UInt64(std::uint64_t v) {
    return Make(PrimitiveType::UInt64, v);
}
// Keeping the pattern instead of the number makes equality bitwise: 0.0f and -0.0f differ, and a
// NaN equals a NaN with the same bits. 1.0f is stored as 0x3F800000.
Primitive Primitive::Single(float v) {
    return Make(PrimitiveType::Single, std::bit_cast<std::uint32_t>(v));
}
Primitive Primitive::Double(double v) {
    return Make(PrimitiveType::Double, std::bit_cast<std::uint64_t>(v));
}
Primitive Primitive::TimeSpan(std::int64_t ticks) {
    return Make(PrimitiveType::TimeSpan, static_cast<std::uint64_t>(ticks));
}
// The masks keep the two fields from overlapping: ticks lose their top two bits and kind is
// reduced to 0 through 3. Kind 1 sets bit 62, and DateTimeKind shifts it back down to 1.
Primitive Primitive::DateTime(std::uint64_t ticks, std::uint8_t kind) {
    return Make(PrimitiveType::DateTime,
                (ticks & 0x3FFFFFFFFFFFFFFFull) | (static_cast<std::uint64_t>(kind & 3) << 62));
}
// The text is stored without a check; IsDecimalText is the separate test for it. Since equality
// compares the text, "1.0" and "1.00" are different values.
Primitive Primitive::Decimal(std::string text) {
    Primitive p = Make(PrimitiveType::Decimal, 0);
    p.decimal = std::move(text);
    return p;
}

// Narrowing to the signed type and widening again restores the sign: an SByte with bits 0xFF
// becomes -1, while a Byte with the same bits takes the default path and stays 255. A UInt64 of
// 2^63 or more comes out negative here, so AsUInt64 is the reader for that type.
std::int64_t Primitive::AsInt64() const {
    switch (type) {
        case PrimitiveType::SByte:
            return static_cast<std::int8_t>(bits);
        case PrimitiveType::Int16:
            return static_cast<std::int16_t>(bits);
        case PrimitiveType::Int32:
            return static_cast<std::int32_t>(bits);
        default:
            return static_cast<std::int64_t>(bits);
    }
}

// A Single has only 32 meaningful bits and must be decoded as a float before widening. Every other
// type is reinterpreted, not converted, so an Int32 of 1 does not become 1.0.
double Primitive::AsDouble() const {
    if (type == PrimitiveType::Single) return AsSingle();
    return std::bit_cast<double>(bits);
}

float Primitive::AsSingle() const {
    return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
}

// One pass from left to right: sign, whole digits, then a fraction if there is a point. "-12.50"
// passes with two digits on each side, while "5.", ".5", "+1" and "1e5" fail.
bool IsDecimalText(std::string_view text) {
    // .NET's decimal holds at most 29 digits; leave room for a sign and a point.
    if (text.empty() || text.size() > 31) return false;
    std::size_t i = 0;
    if (text[0] == '-') ++i;
    std::size_t intDigits = 0, fracDigits = 0;
    // Comparing characters directly keeps the result independent of the C locale.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i, ++intDigits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i, ++fracDigits;
        if (fracDigits == 0) return false;
    }
    // Stopping before the end means a foreign character was met. The digit sum is still needed
    // after the length test, because 31 digits without sign or point would pass that one. Leading
    // zeros count as digits.
    return i == text.size() && intDigits > 0 && intDigits + fracDigits <= 29;
}

}  // namespace Engine::Nrbf
