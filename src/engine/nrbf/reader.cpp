/*
 * Parses the bytes of an MS-NRBF stream into a Stream, or returns an Error with a byte offset.
 * Read runs a one-use Reader: the header first, then records up to MessageEnd, each top-level
 * object going through ReadObject. Members and elements that are records come back through
 * ReadValueRecord, which calls ReadObject again one level deeper. All of them share the cursor
 * pos_ and the growing Stream s_, so code that reads nested records holds indices, not references.
 * Ids of references and libraries are collected on the way and checked at the end, because their
 * targets may come later.
 */
#include "engine/nrbf/reader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

#include "engine/nrbf/utf8.h"

namespace Engine::Nrbf {

namespace {

// Thrown inside the reader only; Read turns it into an Error.
struct Failure {
    std::size_t offset;
    std::string message;
};

// An id to look up once the whole stream is read, with the offset to report if it is missing: the
// start of the record for an object reference, the id field itself for a library use.
struct PendingCheck {
    std::size_t offset;
    std::int32_t id;
};

class Reader {
  public:
    // The bytes are borrowed, not copied, so they must outlive the reader.
    Reader(std::span<const std::uint8_t> bytes, const ReadOptions& options)
        : p_(bytes.data()), n_(bytes.size()), options_(options) {}

    // Works once per Reader, since it moves the finished Stream out. The move is harmless to the
    // links inside it, which are indices and ids rather than pointers.
    Stream Run() {
        // A guess from the size; a save has one object per dozen bytes or so.
        s_.objects.reserve(n_ / 16);
        s_.objectIndex.reserve(n_ / 16);
        ReadHeader();
        for (;;) {
            std::size_t at = pos_;
            if (pos_ >= n_) Fail(at, "the stream ends without a MessageEnd record");
            RecordType t = ReadRecordType();
            if (t == RecordType::MessageEnd) break;
            if (t == RecordType::BinaryLibrary) {
                ReadLibrary(at);
                // ReadLibrary has just appended the library, so it is the last one. Libraries met
                // among an object's values are stored too but get no topLevel entry.
                s_.topLevel.push_back({true, static_cast<std::uint32_t>(s_.libraries.size() - 1)});
                continue;
            }
            if (!IsObjectRecord(t))
                Fail(at, fmt::format("a {} record cannot stand between objects", Name(t)));
            // Top-level objects are at depth 1, and each record nested in another adds one.
            std::uint32_t index = ReadObject(t, at, 1);
            s_.topLevel.push_back({false, index});
        }
        s_.end = pos_;
        s_.trailingBytes = n_ - pos_;
        Validate();
        return std::move(s_);
    }

    // Being noreturn lets ReadObject end its default case here without returning a value.
    [[noreturn]] static void Fail(std::size_t at, std::string message) {
        throw Failure{at, std::move(message)};
    }

  private:
    // ---- bytes ----
    std::size_t Left() const { return n_ - pos_; }
    // Checks before pos_ moves, which keeps pos_ at or below n_. Left() depends on that: the
    // subtraction is unsigned and would wrap to a huge count if the cursor ever passed the end.
    void Need(std::size_t count, const char* what) {
        if (count > Left())
            Fail(pos_, fmt::format("{} needs {} bytes but only {} remain", what, count, Left()));
    }
    std::uint8_t U8(const char* what) {
        Need(1, what);
        return p_[pos_++];
    }
    std::int32_t I32(const char* what) {
        Need(4, what);
        std::int32_t v;
        std::memcpy(&v, p_ + pos_, 4);
        pos_ += 4;
        return v;
    }
    // Copies size bytes, at most 8, into the low end of a zeroed word on a little-endian machine.
    // The upper bytes stay zero, so a two-byte -1 becomes 0xFFFF and is not sign-extended.
    std::uint64_t Fixed(std::size_t size, const char* what) {
        Need(size, what);
        std::uint64_t v = 0;
        std::memcpy(&v, p_ + pos_, size);
        pos_ += size;
        return v;
    }
    // A count that the format stores as a signed 32-bit value.
    std::uint32_t Count(const char* what) {
        std::size_t at = pos_;
        std::int32_t v = I32(what);
        if (v < 0) Fail(at, fmt::format("{} is negative ({})", what, v));
        return static_cast<std::uint32_t>(v);
    }
    // The length is in bytes, not characters, and comes in groups of seven bits, lowest first,
    // with the high bit of a byte meaning that another follows. The bytes 0xAC 0x02 give 0x2C + (2
    // << 7) = 44 + 256 = 300.
    std::string LengthPrefixedString(const char* what) {
        std::size_t at = pos_;
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            std::uint8_t b = U8(what);
            // Four bytes have supplied 28 bits, so the fifth may add only three more. A value
            // above 0x07 would pass 31 bits or ask for a sixth byte, and both are refused.
            if (i == 4) {
                if (b > 0x07) Fail(at, fmt::format("the length of {} does not fit 31 bits", what));
                length |= static_cast<std::uint32_t>(b) << 28;
                break;
            }
            length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
        }
        if (length > Left())
            Fail(at, fmt::format("{} of {} bytes runs past the end of the stream ({} remain)", what,
                                 length, Left()));
        std::string_view raw(reinterpret_cast<const char*>(p_ + pos_), length);
        pos_ += length;
        return Utf8::Sanitize(raw);
    }
    // Keeps a running total for the whole stream, so many small records count as much as one large
    // one. Reaching maxItems exactly is still allowed. Callers tally before they store the items.
    void Tally(std::size_t items, std::size_t at) {
        items_ += items;
        if (items_ > options_.maxItems)
            Fail(at, fmt::format("more than {} records and values; refusing to go on",
                                 options_.maxItems));
    }

    RecordType ReadRecordType() {
        std::size_t at = pos_;
        std::uint8_t b = U8("a record type");
        auto t = RecordTypeFromByte(b);
        if (!t) Fail(at, fmt::format("unknown record type {}", b));
        if (*t == RecordType::MethodCall || *t == RecordType::MethodReturn)
            Fail(at, fmt::format("{} records (remote calls) are not supported", Name(*t)));
        return *t;
    }

    PrimitiveType ReadPrimitiveType() {
        std::size_t at = pos_;
        std::uint8_t b = U8("a primitive type");
        auto t = ValuePrimitiveFromByte(b);
        if (!t) Fail(at, fmt::format("invalid primitive type {}", b));
        return *t;
    }

    // Must list the same kinds as the switch in ReadObject. A kind added only here would pass this
    // test and then fail in that switch's default case.
    static bool IsObjectRecord(RecordType t) {
        switch (t) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::BinaryObjectString:
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                return true;
            default:
                return false;
        }
    }

    // ---- header and libraries ----
    void ReadHeader() {
        if (n_ == 0) Fail(0, "the stream is empty");
        std::uint8_t b = p_[0];
        if (b != 0)
            Fail(0, fmt::format("not an MS-NRBF stream: it starts with byte {} instead of a "
                                "SerializationHeader record",
                                b));
        pos_ = 1;
        s_.header.rootId = I32("the header's root id");
        s_.header.headerId = I32("the header's header id");
        s_.header.majorVersion = I32("the header's major version");
        s_.header.minorVersion = I32("the header's minor version");
        // The versions can be judged only after all four fields are read. Offset 9 is where the
        // major version starts: one byte of record type plus two four-byte ids.
        if (s_.header.majorVersion != 1 || s_.header.minorVersion != 0)
            Fail(9, fmt::format("unsupported format version {}.{} (only 1.0 exists)",
                                s_.header.majorVersion, s_.header.minorVersion));
    }

    void ReadLibrary(std::size_t at) {
        Tally(1, at);
        Library lib;
        lib.offset = at;
        lib.id = I32("a library id");
        lib.name = LengthPrefixedString("a library name");
        // The index is the position the library is about to take, so the push_back below has to
        // follow with no other library added in between.
        if (!s_.libraryIndex.emplace(lib.id, static_cast<std::uint32_t>(s_.libraries.size()))
                 .second)
            Fail(at, fmt::format("library id {} appears twice", lib.id));
        s_.libraries.push_back(std::move(lib));
    }

    // ---- values ----
    Primitive ReadPrimitive(PrimitiveType t) {
        std::size_t at = pos_;
        Primitive p;
        p.type = t;
        switch (t) {
            case PrimitiveType::Boolean:
                // Any nonzero byte counts as true and is stored as 1, so equal Booleans have equal
                // bits.
                p.bits = U8("a Boolean") != 0 ? 1 : 0;
                break;
            case PrimitiveType::Char: {
                char32_t cp = 0;
                std::size_t len = Utf8::DecodeOne(p_ + pos_, Left(), cp);
                // A Char is one UTF-16 code unit, so a character above 0xFFFF, which would need
                // two, is refused here. A Char array can hold such a character as a pair.
                if (len == 0 || cp > 0xFFFF) Fail(at, "a Char is not one UTF-8 encoded character");
                pos_ += len;
                p.bits = cp;
                break;
            }
            case PrimitiveType::Decimal:
                p.decimal = LengthPrefixedString("a Decimal");
                if (!IsDecimalText(p.decimal))
                    Fail(at, fmt::format("\"{}\" is not a Decimal", p.decimal));
                break;
            case PrimitiveType::DateTime:
                p.bits = Fixed(8, "a DateTime");
                if (p.DateTimeTicks() > kMaxDateTimeTicks) Fail(at, "a DateTime is out of range");
                break;
            default:
                // The type's name is passed on as a C string for the error text, so what Name
                // returns has to end in a null character.
                p.bits = Fixed(FixedSize(t), Name(t).data());
                break;
        }
        return p;
    }

    // Fixed-size elements are copied as one block, Chars are decoded from UTF-8 into code units,
    // and Decimals are read one by one as text. The last two rely on FixedSize giving 0 for them
    // to get past the first branch.
    void ReadPrimitiveArray(PrimitiveArray& a, PrimitiveType t, std::uint64_t count,
                            std::size_t at) {
        a.type = t;
        a.count = static_cast<std::size_t>(count);
        std::size_t size = FixedSize(t);
        if (size > 0) {
            // Dividing the remaining bytes avoids any overflow in count * size and runs before
            // memory is taken. With 20 bytes left and 8-byte Doubles, 20 / 8 = 2, so two elements
            // pass and three fail.
            if (count > Left() / size)
                Fail(at, fmt::format("an array of {} {} values needs {} bytes but only {} remain",
                                     count, Name(t), count * size, Left()));
            a.bytes.assign(p_ + pos_, p_ + pos_ + count * size);
            pos_ += count * size;
            // At reads from a.type and a.bytes, so the range check can come only after both are
            // filled.
            if (t == PrimitiveType::DateTime) {
                for (std::size_t i = 0; i < a.count; ++i)
                    if (a.At(i).DateTimeTicks() > kMaxDateTimeTicks)
                        Fail(at, fmt::format("DateTime element {} is out of range", i));
            }
            return;
        }
        // Char and Decimal take at least one byte each (a surrogate pair: four bytes for two).
        if (count > 2 * static_cast<std::uint64_t>(Left()))
            Fail(at, fmt::format("an array of {} {} values cannot fit in the {} bytes that remain",
                                 count, Name(t), Left()));
        if (t == PrimitiveType::Char) {
            // A UTF-8 byte never yields more than one code unit (four bytes yield two), so the
            // bytes left are enough room however large count claims to be.
            a.chars.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, Left())));
            // count is in UTF-16 code units, so a character above 0xFFFF uses up two of them and
            // the loop tests the size of chars, not the number of characters decoded.
            while (a.chars.size() < count) {
                std::size_t here = pos_;
                char32_t cp = 0;
                std::size_t len = Utf8::DecodeOne(p_ + pos_, Left(), cp);
                if (len == 0) Fail(here, "a Char array holds ill-formed UTF-8");
                pos_ += len;
                if (cp > 0xFFFF) {
                    // Such a character needs two free places. With count 3 and two units already
                    // stored, only one is left, and storing the pair would make chars longer than
                    // count.
                    if (a.chars.size() + 2 > count)
                        Fail(here, "a Char array ends in half a surrogate pair");
                    // Splits the character into a surrogate pair. U+1F600 minus 0x10000 is 0xF600;
                    // its top bits 0x3D give 0xD83D and its low ten bits 0x200 give 0xDE00.
                    cp -= 0x10000;
                    a.chars.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
                    a.chars.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
                } else {
                    a.chars.push_back(static_cast<char16_t>(cp));
                }
            }
        } else {
            if (count > Left()) Fail(at, "a Decimal array is longer than the stream");
            // Each Decimal becomes a string of its own, so these elements count toward maxItems.
            // Fixed-size elements and Chars are limited by the bytes they take up instead.
            Tally(static_cast<std::size_t>(count), at);
            a.decimals.reserve(count);
            for (std::uint64_t i = 0; i < count; ++i)
                a.decimals.push_back(ReadPrimitive(t).decimal);
        }
    }

    // A member value or array element that the format writes as a record.
    Value ReadValueRecord(std::size_t depth) {
        for (;;) {
            std::size_t at = pos_;
            RecordType t = ReadRecordType();
            Value v;
            v.record = t;
            switch (t) {
                case RecordType::BinaryLibrary:
                    // The formatter writes a library just before the first object that needs it,
                    // which may be in the middle of another object's values.
                    ReadLibrary(at);
                    continue;
                case RecordType::ObjectNull:
                    Tally(1, at);
                    return v;
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    Tally(1, at);
                    v.kind = ValueKind::NullRun;
                    v.count = t == RecordType::ObjectNullMultiple256 ? U8("a null count")
                                                                     : Count("a null count");
                    // Both callers need a run to cover something: the member loop steps on by
                    // count - 1, which would wrap around for zero.
                    if (v.count == 0) Fail(at, "a run of zero nulls");
                    return v;
                }
                case RecordType::MemberReference:
                    Tally(1, at);
                    v.kind = ValueKind::Reference;
                    v.id = I32("a reference id");
                    // The object may come later in the stream, so a missing id cannot be reported
                    // until Validate.
                    references_.push_back({at, v.id});
                    return v;
                case RecordType::MemberPrimitiveTyped:
                    Tally(1, at);
                    v.kind = ValueKind::Primitive;
                    v.boxed = true;
                    v.primitive = ReadPrimitive(ReadPrimitiveType());
                    return v;
                // What remains is either an object written in place or a record that cannot be a
                // value, such as a header or MessageEnd.
                default:
                    if (!IsObjectRecord(t))
                        Fail(at, fmt::format("a {} record cannot stand for a value", Name(t)));
                    v.kind = ValueKind::Object;
                    v.object = ReadObject(t, at, depth + 1);
                    return v;
            }
        }
    }

    // Elements of an array written as records. A null run stands for several elements and is
    // kept as one value, so a few bytes of nulls never expand in memory.
    void ReadValueRecords(std::vector<Value>& out, std::uint64_t count, std::size_t depth) {
        // Every record takes at least one byte, so there can be no more values than bytes left,
        // whatever count says.
        out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, Left())));
        std::uint64_t filled = 0;
        // filled counts elements, not stored values. For five elements, a string followed by a run
        // of four nulls brings filled to 5 while out holds two values, so out.size() must not be
        // taken for the array's length.
        while (filled < count) {
            std::size_t here = pos_;
            Value v = ReadValueRecord(depth);
            std::uint64_t covers = v.kind == ValueKind::NullRun ? v.count : 1;
            if (covers > count - filled)
                Fail(here, fmt::format("a run of {} nulls overflows the {} elements that remain",
                                       covers, count - filled));
            filled += covers;
            out.push_back(std::move(v));
        }
    }

    // ---- objects ----
    std::uint32_t NewObject(RecordType t, std::int32_t id, std::size_t at) {
        Tally(1, at);
        auto index = static_cast<std::uint32_t>(s_.objects.size());
        if (!s_.objectIndex.emplace(id, index).second)
            Fail(at, fmt::format("object id {} appears twice", id));
        Object o;
        o.record = t;
        o.id = id;
        o.offset = at;
        s_.objects.push_back(std::move(o));
        return index;
    }

    // Reads what follows a binary type: a primitive type, a class name, or a class name with a
    // library id. The other kinds have nothing further in the stream, so no byte is consumed for
    // them.
    TypeInfo ReadAdditionalInfo(BinaryType bt) {
        TypeInfo info = TypeInfo::Of(bt);
        switch (bt) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                info.primitive = ReadPrimitiveType();
                break;
            case BinaryType::SystemClass:
                info.className = LengthPrefixedString("a class name");
                break;
            case BinaryType::Class: {
                info.className = LengthPrefixedString("a class name");
                std::size_t at = pos_;
                info.libraryId = I32("a library id");
                libraryUses_.push_back({at, info.libraryId});
                break;
            }
            default:
                break;
        }
        return info;
    }

    BinaryType ReadBinaryType() {
        std::size_t at = pos_;
        std::uint8_t b = U8("a binary type");
        auto bt = BinaryTypeFromByte(b);
        if (!bt) Fail(at, fmt::format("invalid binary type {}", b));
        return *bt;
    }

    // Reads a class object in two stages: its definition, either new or found through a metadata
    // id, and then one value per member. ClassWithId carries no names or types and takes them from
    // the earlier record whose object id it gives.
    std::uint32_t ReadClassRecord(RecordType t, std::size_t at, std::size_t depth) {
        std::int32_t id;
        std::uint32_t defIndex;
        if (t == RecordType::ClassWithId) {
            id = I32("an object id");
            std::int32_t metadataId = I32("a metadata id");
            auto it = metadata_.find(metadataId);
            if (it == metadata_.end())
                Fail(at, fmt::format("ClassWithId refers to metadata {} that no earlier class "
                                     "record defined",
                                     metadataId));
            defIndex = it->second;
        } else {
            ClassDef def;
            def.record = t;
            def.system = t == RecordType::SystemClassWithMembers ||
                         t == RecordType::SystemClassWithMembersAndTypes;
            def.hasTypes = t == RecordType::SystemClassWithMembersAndTypes ||
                           t == RecordType::ClassWithMembersAndTypes;
            id = def.objectId = I32("an object id");
            def.name = LengthPrefixedString("a class name");
            std::size_t countAt = pos_;
            std::uint32_t memberCount = Count("a member count");
            // Each name needs at least its one length byte, so a count above the bytes left cannot
            // be true. Checking it first keeps reserve from acting on an invented number.
            if (memberCount > Left())
                Fail(countAt, fmt::format("{} members cannot fit in the {} bytes that remain",
                                          memberCount, Left()));
            Tally(memberCount, countAt);
            def.memberNames.reserve(memberCount);
            for (std::uint32_t i = 0; i < memberCount; ++i)
                def.memberNames.push_back(LengthPrefixedString("a member name"));
            if (def.hasTypes) {
                Need(memberCount, "the member types");
                // The stream holds all the binary types first and then all the additional
                // information, in the same member order. The types therefore have to be gathered
                // before the first ReadAdditionalInfo call.
                std::vector<BinaryType> kinds;
                kinds.reserve(memberCount);
                for (std::uint32_t i = 0; i < memberCount; ++i)
                    kinds.push_back(ReadBinaryType());
                def.memberTypes.reserve(memberCount);
                for (BinaryType bt : kinds)
                    def.memberTypes.push_back(ReadAdditionalInfo(bt));
            }
            // Only non-system classes end their definition with a library id. Reading one for a
            // system class would eat the first four bytes of its member values.
            if (!def.system) {
                std::size_t libAt = pos_;
                def.libraryId = I32("a library id");
                libraryUses_.push_back({libAt, def.libraryId});
            }
            defIndex = static_cast<std::uint32_t>(s_.classes.size());
            // Registered before the members are read, so that an object nested in this one can
            // already point to the same definition with a ClassWithId record.
            if (!metadata_.emplace(def.objectId, defIndex).second)
                Fail(at, fmt::format("object id {} appears twice", def.objectId));
            s_.classes.push_back(std::move(def));
        }
        std::uint32_t index = NewObject(t, id, at);
        ClassObject c;
        c.classDef = defIndex;
        // Copy what the loop needs: reading nested records may grow s_.classes.
        const std::size_t memberCount = s_.classes[defIndex].memberNames.size();
        const bool hasTypes = s_.classes[defIndex].hasTypes;
        c.members.reserve(memberCount);
        for (std::size_t i = 0; i < memberCount; ++i) {
            // Fetched again on each pass and used only before ReadValueRecord, which may add
            // classes and move the definitions.
            const TypeInfo* type = hasTypes ? &s_.classes[defIndex].memberTypes[i] : nullptr;
            // A member declared Primitive is stored as its bare value with no record type byte.
            // Every other member, and every member of a class without types, starts with a record
            // type.
            if (type && type->binaryType == BinaryType::Primitive) {
                Value v;
                v.kind = ValueKind::Primitive;
                v.primitive = ReadPrimitive(type->primitive);
                c.members.push_back(std::move(v));
            } else {
                std::size_t here = pos_;
                Value v = ReadValueRecord(depth);
                if (v.kind != ValueKind::NullRun) {
                    c.members.push_back(std::move(v));
                    continue;
                }
                // A null run covers this member and the ones after it.
                if (v.count > memberCount - i)
                    Fail(here, fmt::format("a run of {} nulls overflows the {} members that remain",
                                           v.count, memberCount - i));
                // A primitive member has bytes of its own in the stream, so a null cannot stand
                // for it. Accepting the run would skip those bytes and misread all that follows.
                for (std::size_t j = i; j < i + v.count; ++j)
                    if (hasTypes &&
                        s_.classes[defIndex].memberTypes[j].binaryType == BinaryType::Primitive)
                        Fail(here, fmt::format("a run of nulls covers the primitive member {}",
                                               s_.classes[defIndex].memberNames[j]));
                // Members are expanded to one value each, unlike array elements, so that positions
                // match the names. Each null keeps the run's record kind, which tells it apart
                // from a plain ObjectNull.
                Value null;
                null.record = v.record;
                c.members.insert(c.members.end(), v.count, null);
                // The loop's own ++i adds the last step: a run of three at index 2 sets i to 4,
                // and the next pass starts at 5.
                i += v.count - 1;
            }
        }
        // Looked up by index only now, because nested objects may have made s_.objects reallocate
        // since NewObject.
        s_.objects[index].body = std::move(c);
        return index;
    }

    std::uint32_t ReadObject(RecordType t, std::size_t at, std::size_t depth) {
        // Reading is recursive, so this limit also bounds the use of the call stack. With maxDepth
        // 3, a top-level object and two levels inside it pass, and a fourth level fails.
        if (depth > options_.maxDepth)
            Fail(at, fmt::format("records nest deeper than {} levels", options_.maxDepth));
        switch (t) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
                return ReadClassRecord(t, at, depth);
            case RecordType::BinaryObjectString: {
                std::int32_t id = I32("an object id");
                StringObject so{LengthPrefixedString("a string")};
                // The text is read before the slot is claimed, which does not disturb the object
                // order because a string contains no other records.
                std::uint32_t index = NewObject(t, id, at);
                s_.objects[index].body = std::move(so);
                return index;
            }
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: {
                std::int32_t id = I32("an object id");
                std::uint32_t length = Count("an array length");
                ArrayObject a;
                a.lengths = {static_cast<std::int32_t>(length)};
                a.length = length;
                if (t == RecordType::ArraySinglePrimitive)
                    a.elementType = TypeInfo::Prim(ReadPrimitiveType());
                else
                    a.elementType =
                        TypeInfo::Of(t == RecordType::ArraySingleObject ? BinaryType::Object
                                                                        : BinaryType::String);
                std::uint32_t index = NewObject(t, id, at);
                // The array is built in a local and moved into the table afterwards, since its
                // elements may add objects and move the table's entries.
                ReadElements(a, depth, at, t == RecordType::ArraySingleString);
                s_.objects[index].body = std::make_unique<ArrayObject>(std::move(a));
                return index;
            }
            case RecordType::BinaryArray:
                return ReadBinaryArray(at, depth);
            default:
                Fail(at, fmt::format("a {} record is not an object", Name(t)));
        }
    }

    std::uint32_t ReadBinaryArray(std::size_t at, std::size_t depth) {
        std::int32_t id = I32("an object id");
        std::size_t typeAt = pos_;
        auto kind = ArrayTypeFromByte(U8("an array type"));
        if (!kind) Fail(typeAt, fmt::format("invalid array type {}", p_[typeAt]));
        std::size_t rankAt = pos_;
        std::uint32_t rank = Count("an array rank");
        if (rank == 0 || rank > 32)
            Fail(rankAt, fmt::format("an array rank of {} (1 to 32 are possible)", rank));
        if ((*kind == ArrayType::Single || *kind == ArrayType::SingleOffset ||
             *kind == ArrayType::Jagged || *kind == ArrayType::JaggedOffset) &&
            rank != 1)
            Fail(rankAt, fmt::format("a {} array of rank {}", Name(*kind), rank));
        ArrayObject a;
        a.arrayType = *kind;
        a.length = 1;
        for (std::uint32_t i = 0; i < rank; ++i) {
            std::int32_t len = static_cast<std::int32_t>(Count("an array length"));
            a.lengths.push_back(len);
            // Checked after every factor, so both operands stay below 2^31 and the product fits 64
            // bits. Lengths 3 and 4 give 12 elements; a zero length makes the whole array empty.
            a.length *= static_cast<std::uint64_t>(len);
            if (a.length > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                Fail(rankAt, "an array with more than 2^31 elements");
        }
        // All lengths come before all lower bounds, so the two loops cannot be merged.
        if (HasLowerBounds(*kind))
            for (std::uint32_t i = 0; i < rank; ++i)
                a.lowerBounds.push_back(I32("a lower bound"));
        a.elementType = ReadAdditionalInfo(ReadBinaryType());
        std::uint32_t index = NewObject(RecordType::BinaryArray, id, at);
        ReadElements(a, depth, at, false);
        s_.objects[index].body = std::make_unique<ArrayObject>(std::move(a));
        return index;
    }

    // Fills either primitives or elements, never both, depending on the declared element type. The
    // caller must have set elementType and length first.
    void ReadElements(ArrayObject& a, std::size_t depth, std::size_t at, bool stringsOnly) {
        if (a.elementType.binaryType == BinaryType::Primitive) {
            ReadPrimitiveArray(a.primitives, a.elementType.primitive, a.length, at);
            return;
        }
        ReadValueRecords(a.elements, a.length, depth);
        if (stringsOnly) {
            for (const Value& v : a.elements) {
                // References are accepted by kind alone, as their targets may not have been read
                // yet. An object in place is already in the table, so its record type can be
                // checked.
                bool fits = v.kind == ValueKind::Null || v.kind == ValueKind::NullRun ||
                            v.kind == ValueKind::Reference ||
                            (v.kind == ValueKind::Object &&
                             s_.objects[v.object].record == RecordType::BinaryObjectString);
                if (!fits) Fail(at, "an ArraySingleString holds something other than strings");
            }
        }
    }

    // ---- after the last record ----
    void Validate() {
        if (!s_.Find(s_.header.rootId))
            Fail(1, fmt::format("the root object {} is not in the stream", s_.header.rootId));
        for (const PendingCheck& r : references_)
            if (!s_.Find(r.id))
                Fail(r.offset,
                     fmt::format("reference to object {} which is not in the stream", r.id));
        for (const PendingCheck& l : libraryUses_)
            if (!s_.FindLibrary(l.id))
                Fail(l.offset, fmt::format("library {} is used but never defined", l.id));
    }

    const std::uint8_t* p_;
    std::size_t n_;
    std::size_t pos_ = 0;
    ReadOptions options_;
    // Running total kept by Tally and compared with maxItems; it never goes down.
    std::size_t items_ = 0;
    Stream s_;
    std::unordered_map<std::int32_t, std::uint32_t> metadata_;  // defining object id -> class
    std::vector<PendingCheck> references_;
    std::vector<PendingCheck> libraryUses_;
};

}  // namespace

// The boundary where the reader's exceptions become an Error. A failure discards the partly built
// Stream along with the Reader. Memory errors have no position in the input, so they report offset
// 0.
Result<Stream> Read(std::span<const std::uint8_t> bytes, const ReadOptions& options) {
    try {
        Reader reader(bytes, options);
        return reader.Run();
    } catch (const Failure& f) {
        return Error{f.offset, f.message};
    } catch (const std::bad_alloc&) {
        return Error{0, "out of memory while reading the stream"};
    } catch (const std::length_error&) {
        // A vector or string throws length_error instead of bad_alloc when asked for more than its
        // maximum size.
        return Error{0, "out of memory while reading the stream"};
    }
}

Result<Stream> Read(std::string_view bytes, const ReadOptions& options) {
    return Read(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                options);
}

}  // namespace Engine::Nrbf
