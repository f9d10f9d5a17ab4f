/*
 * Feeds byte streams to Read and checks both outcomes: the object graph a sound stream turns into,
 * and the reason given for refusing a broken one. Values in the graph may be references by id, so
 * the checks go from Root through Member to a value, and through Resolve or StringOf to what it
 * refers to. Small streams are put together with RecordWriter, with hand-written bytes spliced in
 * where the exact encoding or a fault matters. The later tests cover limits on size and the
 * handling of text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/nrbf/reader.h"
#include "engine/nrbf/record_writer.h"
#include "engine/nrbf/sample_streams.h"

using namespace Engine::Nrbf;

namespace {

// Takes ints so that values such as 0xFF can be listed without a narrowing error where char is
// signed. The cast keeps the low byte.
std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b)
        s.push_back(static_cast<char>(v));
    return s;
}

// A stream whose root is a class with one member of the given primitive type, raw value bytes.
std::string OnePrimitiveMember(PrimitiveType t, const std::string& raw) {
    // The value goes in through Raw, not through the writer's own encoding, so Read is tested
    // against bytes that don't depend on PrimitiveValue.
    RecordWriter w;
    w.Header(1);
    w.SystemClassWithMembersAndTypes(1, "P", {"v"}, {TypeInfo::Prim(t)});
    w.Raw(raw);
    w.MessageEnd();
    return w.Take();
}

}  // namespace

TEST(NrbfReader, ReadsEveryPrimitiveTypeAndWritesItBackTheSame) {
    struct Case {
        PrimitiveType type;
        std::string raw;
        Primitive expected;
    };
    // Some types share bytes and differ in meaning: 0xFE 0xFF is -2 as Int16 and 65534 as UInt16.
    // The DateTime row has the ticks of the UInt64 row, and its kind of 1 turns the last byte from
    // 0x08 into 0x48.
    const std::vector<Case> cases = {
        {PrimitiveType::Boolean, Bytes({1}), Primitive::Boolean(true)},
        {PrimitiveType::Byte, Bytes({0xFF}), Primitive::Byte(255)},
        {PrimitiveType::SByte, Bytes({0x80}), Primitive::SByte(-128)},
        {PrimitiveType::Char, Bytes({0xC3, 0xA9}), Primitive::Char(u'\u00E9')},
        {PrimitiveType::Char, Bytes({0xE2, 0x82, 0xAC}), Primitive::Char(u'\u20AC')},
        {PrimitiveType::Decimal, Bytes({5, '-', '1', '.', '5', '0'}), Primitive::Decimal("-1.50")},
        {PrimitiveType::Double, Bytes({0, 0, 0, 0, 0, 0, 0x24, 0x40}), Primitive::Double(10.0)},
        {PrimitiveType::Single, Bytes({0xCD, 0xCC, 0x8C, 0x3F}), Primitive::Single(1.1f)},
        {PrimitiveType::Int16, Bytes({0xFE, 0xFF}), Primitive::Int16(-2)},
        {PrimitiveType::UInt16, Bytes({0xFE, 0xFF}), Primitive::UInt16(65534)},
        {PrimitiveType::Int32, Bytes({0xA7, 0x3A, 0, 0}), Primitive::Int32(15015)},
        {PrimitiveType::UInt32, Bytes({0xFF, 0xFF, 0xFF, 0xFF}), Primitive::UInt32(4294967295u)},
        {PrimitiveType::Int64, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
         Primitive::Int64(-1)},
        {PrimitiveType::UInt64, Bytes({0x00, 0xC0, 0x14, 0xEB, 0x9C, 0x41, 0xC2, 0x08}),
         Primitive::UInt64(631139040000000000ull)},
        {PrimitiveType::TimeSpan, Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80}),
         Primitive::TimeSpan(INT64_MIN)},
        // Ticks of 2001-01-01 with kind Utc (1) in the top two bits.
        {PrimitiveType::DateTime, Bytes({0x00, 0xC0, 0x14, 0xEB, 0x9C, 0x41, 0xC2, 0x48}),
         Primitive::DateTime(631139040000000000ull, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Name(c.type)));
        auto s = Read(OnePrimitiveMember(c.type, c.raw));
        ASSERT_TRUE(s) << s.error().ToString();
        const Value* v = s->Member(*s->Root(), "v");
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(v->kind, ValueKind::Primitive);
        EXPECT_EQ(v->primitive, c.expected);
        // Writing the value back must give the same bytes, which also pins details of the form,
        // such as the last zero of the Decimal -1.50.
        RecordWriter w;
        w.PrimitiveValue(v->primitive);
        EXPECT_EQ(w.bytes(), c.raw);
    }
}

TEST(NrbfReader, KitchenSinkStreamComesOutWhole) {
    auto s = Read(NrbfTest::KitchenSinkStream());
    ASSERT_TRUE(s) << s.error().ToString();
    EXPECT_EQ(s->header.rootId, 1);
    EXPECT_EQ(s->header.headerId, -1);
    // One library stands before the root and one between the elements of an array; both must be
    // collected.
    ASSERT_EQ(s->libraries.size(), 2u);
    EXPECT_EQ(s->libraries[1].name, NrbfTest::kOtherLibrary);
    EXPECT_EQ(s->trailingBytes, 0u);

    const Object& root = *s->Root();
    const ClassDef& def = *s->ClassOf(root);
    EXPECT_EQ(def.name, "Sink");
    EXPECT_EQ(s->FindLibrary(def.libraryId)->name, NrbfTest::kSinkLibrary);
    EXPECT_EQ(def.memberTypes[3], TypeInfo::SystemClass("System.Drawing.Point"));
    EXPECT_EQ(def.memberTypes[4], TypeInfo::Class("Child", 2));

    EXPECT_EQ(s->Member(root, "count")->primitive.AsInt64(), -7);
    EXPECT_EQ(*s->StringOf(*s->Member(root, "name")), "h\xC3\xA9llo");
    const Value* boxed = s->Member(root, "boxed");
    EXPECT_TRUE(boxed->boxed);
    EXPECT_EQ(boxed->primitive.decimal, "-12.50");
    EXPECT_EQ(s->Member(root, "nothing")->kind, ValueKind::Null);

    // The value type written in place has a negative id; a later one reuses its metadata.
    const Object* point = s->Resolve(*s->Member(root, "point"));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->id, -4);
    EXPECT_EQ(s->Member(*point, "y")->primitive.AsInt64(), 4);

    const Object* child = s->Resolve(*s->Member(root, "child"));
    // This class was written without member types, so the values have to bring their own, as the
    // typed DateTime in "when" does.
    EXPECT_EQ(s->ClassOf(*child)->hasTypes, false);
    EXPECT_EQ(s->Member(*child, "when")->primitive.DateTimeKind(), 1);

    const ArrayObject& objects = *s->Resolve(*s->Member(root, "objects"))->AsArray();
    // The array has a length of 7 but 6 stored values, because the run stands for two nulls.
    // Positions after it shift: the second point is array element 3 and is found at index 2.
    ASSERT_EQ(objects.elements.size(), 6u);  // the null run stays one value
    EXPECT_EQ(objects.elements[1].kind, ValueKind::NullRun);
    EXPECT_EQ(objects.elements[1].count, 2u);
    const Object* second = s->Resolve(objects.elements[2]);
    EXPECT_EQ(second->record, RecordType::ClassWithId);
    EXPECT_EQ(s->ClassOf(*second)->name, "System.Drawing.Point");
    EXPECT_EQ(s->Member(*second, "x")->primitive.AsInt64(), 5);
    const Object* tiny = s->Resolve(objects.elements[5]);
    EXPECT_EQ(s->FindLibrary(s->ClassOf(*tiny)->libraryId)->name, NrbfTest::kOtherLibrary);

    const ArrayObject& names = *s->Resolve(*s->Member(root, "names"))->AsArray();
    // The same shift applies here: a string, a run of two nulls and a reference make three values
    // for four elements. Index 2 is the reference back to the string "a".
    EXPECT_EQ(*s->StringOf(names.elements[2]), "a");

    const ArrayObject& grid = *s->Resolve(*s->Member(root, "grid"))->AsArray();
    EXPECT_EQ(grid.lengths, (std::vector<std::int32_t>{2, 2}));
    EXPECT_EQ(grid.lowerBounds, (std::vector<std::int32_t>{1, 0}));
    EXPECT_EQ(grid.primitives.At(3).AsDouble(), 1e300);

    // The outer array holds a reference to an array that comes later in the stream, so Resolve has
    // to work for forward references too.
    const Object* jag = s->Resolve(*s->Member(root, "jag"));
    const Object* inner = s->Resolve(jag->AsArray()->elements[0]);
    EXPECT_EQ(inner->AsArray()->primitives.Int32s(),
              (std::vector<std::int32_t>{-1, 0, 2147483647}));
    EXPECT_NEAR(s->Member(*s->Find(13), "LoadFactor")->primitive.AsSingle(), 0.72f, 1e-7);
}

// Tries each length from 0 up to one byte short of the whole, so the cut falls inside every kind
// of record the stream holds. The last prefix lacks nothing but the MessageEnd byte. The reported
// offset may not lie beyond the bytes that were given.
TEST(NrbfReader, EveryCutShortPrefixIsRejected) {
    const std::string full = NrbfTest::KitchenSinkStream();
    for (std::size_t n = 0; n < full.size(); ++n) {
        auto s = Read(std::string_view(full).substr(0, n));
        ASSERT_FALSE(s) << "a prefix of " << n << " of " << full.size() << " bytes was accepted";
        EXPECT_LE(s.error().offset, n);
        EXPECT_FALSE(s.error().message.empty());
    }
}

namespace {

// Header, then a system class "C" of the given members and types, then `values` and MessageEnd.
std::string WithClass(const std::vector<std::string>& members, const std::vector<TypeInfo>& types,
                      const std::string& values, bool end = true) {
    RecordWriter w;
    w.Header(1);
    w.SystemClassWithMembersAndTypes(1, "C", members, types);
    // Put in unchecked, so a broken record can follow a class that is itself well formed.
    w.Raw(values);
    if (end) w.MessageEnd();
    return w.Take();
}

std::string Le32(std::int32_t v) {
    RecordWriter w;
    w.I32(v);
    return w.Take();
}

std::string DeepValueTypes(int depth) {
    RecordWriter w;
    w.Header(1);
    w.SystemClassWithMembersAndTypes(1, "Box", {"inner"}, {TypeInfo::SystemClass("Box")});
    // Each Box is written in place as the "inner" value of the one before, so the nesting grows by
    // one per turn. The first carries the metadata under id -2 and the rest point back to it: i =
    // 1 writes id -3, i = 2 writes id -4. The null after the loop fills the innermost member.
    for (int i = 0; i < depth; ++i) {
        if (i == 0)
            w.SystemClassWithMembersAndTypes(-2, "Box", {"inner"}, {TypeInfo::SystemClass("Box")});
        else
            w.ClassWithId(-2 - i, -2);
    }
    w.ObjectNull();
    w.MessageEnd();
    return w.Take();
}

}  // namespace

TEST(NrbfReader, HostileStreamsAreRejectedWithAReason) {
    const TypeInfo str = TypeInfo::Of(BinaryType::String);
    const TypeInfo obj = TypeInfo::Of(BinaryType::Object);
    const TypeInfo i32 = TypeInfo::Prim(PrimitiveType::Int32);
    struct Case {
        const char* name;
        std::string bytes;
        // A part of the expected message, so a stream refused for some other reason fails the
        // test.
        const char* says;
    };
    // Many rows claim more than they hold. The too-long string promises 0x7F = 127 bytes where one
    // letter and the MessageEnd byte follow, and a run of 3 nulls meets a class with two members.
    // "too deep" nests 100 boxes against a limit of 64. The last row passes false to leave out
    // MessageEnd, though its Int32 value is complete.
    std::vector<Case> cases = {
        {"empty", "", "empty"},
        {"no header", Bytes({5, 1, 0, 0, 0}), "not an MS-NRBF stream"},
        {"version 2.0", Bytes({0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 0, 0, 0, 0, 11}),
         "version 2.0"},
        {"unknown record", WithClass({"s"}, {str}, Bytes({0x63})), "unknown record type 99"},
        {"remote call", WithClass({"s"}, {str}, Bytes({21})), "not supported"},
        {"string longer than the stream",
         WithClass({"s"}, {str}, Bytes({6, 2, 0, 0, 0, 0x7F, 'a'})), "runs past the end"},
        {"length beyond 31 bits",
         WithClass({"s"}, {str}, Bytes({6, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F})),
         "does not fit 31 bits"},
        {"length prefix of six bytes",
         WithClass({"s"}, {str}, Bytes({6, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01})),
         "does not fit 31 bits"},
        {"huge member count",
         Bytes({0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1,    0,    0,    0,    0, 0,
                0, 0, 4, 1, 0, 0,    0,    1,    'C',  0xFF, 0xFF, 0xFF, 0x7F, 1, 'a'}),
         "cannot fit"},
        {"negative member count",
         Bytes({0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1,   0,    0,    0,    0,
                0, 0, 0, 4, 1, 0,    0,    0,    1,    'C', 0xFF, 0xFF, 0xFF, 0xFF}),
         "negative"},
        {"huge primitive array",
         WithClass({"a"}, {obj}, Bytes({15, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 8, 1, 2, 3, 4})),
         "needs"},
        {"huge rank", WithClass({"a"}, {obj}, Bytes({7, 2, 0, 0, 0, 2, 0xFF, 0xFF, 0xFF, 0x7F})),
         "rank"},
        {"element count past 2^31",
         WithClass({"a"}, {obj}, Bytes({7, 2, 0, 0, 0, 2, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0})),
         "2^31"},
        {"invalid binary type", Bytes({0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0,   0, 0,
                                       0, 4, 1, 0, 0, 0,    1,    'C',  1,    0, 0, 0, 1, 'a', 9}),
         "invalid binary type 9"},
        {"unused primitive type 4", WithClass({"a"}, {obj}, Bytes({8, 4, 0})),
         "invalid primitive type 4"},
        {"String as a primitive value", WithClass({"a"}, {obj}, Bytes({8, 18, 0})),
         "invalid primitive type 18"},
        {"too deep", DeepValueTypes(100), "deeper than 64"},
        {"duplicate id",
         WithClass({"a", "b"}, {obj, obj}, Bytes({6, 5, 0, 0, 0, 1, 'x', 6, 5, 0, 0, 0, 1, 'y'})),
         "appears twice"},
        {"dangling reference", WithClass({"a"}, {obj}, Bytes({9, 42, 0, 0, 0})),
         "object 42 which is not in the stream"},
        {"ClassWithId without metadata",
         WithClass({"a"}, {obj}, Bytes({1, 2, 0, 0, 0, 9, 0, 0, 0})), "no earlier class"},
        {"null run past the members", WithClass({"a", "b"}, {obj, obj}, Bytes({13, 3})),
         "overflows"},
        {"null run over a primitive", WithClass({"a", "b"}, {obj, i32}, Bytes({13, 2})),
         "primitive member b"},
        {"run of zero nulls", WithClass({"a"}, {obj}, Bytes({13, 0})), "zero nulls"},
        {"null run past the elements",
         WithClass({"a"}, {obj}, Bytes({16, 2, 0, 0, 0, 2, 0, 0, 0, 14, 3, 0, 0, 0})), "overflows"},
        {"missing root", Bytes({0, 5, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0,
                                0, 0, 0, 0, 0, 6,    1,    0,    0,    0, 0, 11}),
         "root object 5"},
        {"library never defined",
         Bytes({0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0,
                3, 1, 0, 0, 0, 1,    'C',  0,    0,    0, 0, 9, 0, 0, 0, 11}),
         "library 9"},
        {"DateTime out of range",
         WithClass({"a"}, {TypeInfo::Prim(PrimitiveType::DateTime)},
                   Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F})),
         "out of range"},
        {"Decimal that is no number",
         WithClass({"a"}, {TypeInfo::Prim(PrimitiveType::Decimal)}, Bytes({3, '1', 'e', '5'})),
         "is not a Decimal"},
        {"Char of ill-formed UTF-8",
         WithClass({"a"}, {TypeInfo::Prim(PrimitiveType::Char)}, Bytes({0xC3, 0x28})), "Char"},
        {"number in a string array",
         WithClass({"a"}, {obj}, Bytes({17, 2, 0, 0, 0, 1, 0, 0, 0, 8, 8, 1, 0, 0, 0})),
         "other than strings"},
        {"record where a value belongs", WithClass({"a"}, {obj}, Bytes({0})), "cannot stand for"},
        {"no MessageEnd", WithClass({"a"}, {i32}, Le32(3), false), "without a MessageEnd"},
    };
    for (const Case& c : cases) {
        auto s = Read(c.bytes);
        ASSERT_FALSE(s) << c.name << " was accepted";
        EXPECT_NE(s.error().message.find(c.says), std::string::npos)
            << c.name << ": " << s.error().ToString();
    }
}

TEST(NrbfReader, ItemCapStopsAFloodOfSmallRecords) {
    RecordWriter w;
    w.Header(1);
    w.ArraySingleObject(1, 100);
    for (int i = 0; i < 100; ++i)
        w.ObjectNull();
    w.MessageEnd();
    ReadOptions small;
    // Half of the 100 nulls, each written as a record of its own, so the cap is reached inside the
    // array.
    small.maxItems = 50;
    auto s = Read(w.bytes(), small);
    ASSERT_FALSE(s);
    EXPECT_NE(s.error().message.find("more than 50"), std::string::npos);
    // The same bytes pass with the default options, which shows that the cap caused the refusal
    // and not the stream.
    EXPECT_TRUE(Read(w.bytes()));
}

// The null run takes five bytes, one for the record type and four for the count. The reader must
// keep it as one element with a count; spreading it out would need 2147483647 values in memory.
TEST(NrbfReader, TwoBillionNullsInFiveBytesStayFiveBytes) {
    RecordWriter w;
    w.Header(1);
    w.ArraySingleObject(1, 0x7FFFFFFF);
    w.ObjectNullMultiple(0x7FFFFFFF);
    w.MessageEnd();
    auto s = Read(w.bytes());
    ASSERT_TRUE(s) << s.error().ToString();
    const ArrayObject& a = *s->Root()->AsArray();
    EXPECT_EQ(a.length, 0x7FFFFFFFu);
    ASSERT_EQ(a.elements.size(), 1u);
    EXPECT_EQ(a.elements[0].count, 0x7FFFFFFFu);
}

TEST(NrbfReader, IllFormedTextBecomesReplacementCharacters) {
    RecordWriter w;
    w.Header(1);
    // Three faults, three replacement characters: 0xFF can't begin a sequence, 0xC3 lacks its
    // second byte so that the bracket after it is kept, and 0xE2 0x82 is cut off and counts as
    // one. A Char primitive with bad UTF-8 is refused instead.
    w.ObjectString(1, "ok\xFF\xC3(\xE2\x82");
    w.MessageEnd();
    auto s = Read(w.bytes());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Root()->AsString()->text, "ok\xEF\xBF\xBD\xEF\xBF\xBD(\xEF\xBF\xBD");
}

TEST(NrbfReader, CharArraysCountUtf16UnitsLikeDotNet) {
    RecordWriter w;
    w.Header(1);
    PrimitiveArray chars;
    chars.type = PrimitiveType::Char;
    chars.chars = u"a\u00E9\U0001F600";  // the emoji is a surrogate pair: two chars, four bytes
    // Comes to 4: one unit each for the first two letters and two for the emoji.
    chars.count = chars.chars.size();
    w.ArraySinglePrimitive(1, chars);
    w.MessageEnd();
    // The header takes 17 bytes; the array record takes 10, for its type, id, length and element
    // type (1 + 4 + 4 + 1). Then come 1, 2 and 4 bytes of UTF-8 and the MessageEnd byte, 35 in
    // all.
    EXPECT_EQ(w.bytes().size(), 17u + 10u + 1u + 2u + 4u + 1u);
    auto s = Read(w.bytes());
    ASSERT_TRUE(s) << s.error().ToString();
    EXPECT_EQ(s->Root()->AsArray()->primitives.chars, chars.chars);
}
