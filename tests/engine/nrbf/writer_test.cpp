/*
 * Checks the binary writer at two levels: RecordWriter emits records in call order, while
 * Serialize walks a Graph from a root handle and picks ids and records itself. Hand-written
 * RecordWriter calls supply the expected bytes for the graph, and several streams go back through
 * Read to show that they parse. The dump test continues from Read into DumpJson. A stream to be
 * read opens with Header and closes with MessageEnd; the null-run test compares bare records and
 * needs neither.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/nrbf/dotnet.h"
#include "engine/nrbf/graph_writer.h"
#include "engine/nrbf/json_dump.h"
#include "engine/nrbf/reader.h"
#include "engine/nrbf/record_writer.h"
#include "engine/nrbf/sample_streams.h"

using namespace Engine::Nrbf;

TEST(NrbfWriter, LengthPrefixesUseSevenBitGroups) {
    struct Case {
        std::size_t length;
        std::string prefix;
    };
    // The lengths sit on both sides of a size step: 127 fits one seven-bit group, while 128
    // becomes 0x80 0x01, a zero low group with its continuation bit set, then 1. Likewise 16384 is
    // the first length to need three bytes.
    const Case cases[] = {{0, "\x00"},
                          {127, "\x7F"},
                          {128, "\x80\x01"},
                          {16383, "\xFF\x7F"},
                          {16384, "\x80\x80\x01"}};
    for (const Case& c : cases) {
        // A literal holding just a NUL converts to an empty string, which would match whatever was
        // written, so the one-byte prefix is built by count.
        std::string prefix = c.length == 0 ? std::string(1, '\0') : c.prefix;
        RecordWriter w;
        w.Header(1);
        w.ObjectString(1, std::string(c.length, 'x'));
        w.MessageEnd();
        // The header takes 17 bytes (record type and four int32s) and the string's record type and
        // id take 5, so the prefix starts at offset 22.
        EXPECT_EQ(w.bytes().substr(22, prefix.size()), prefix) << c.length;
        auto s = Read(w.bytes());
        ASSERT_TRUE(s) << s.error().ToString();
        EXPECT_EQ(s->Root()->AsString()->text.size(), c.length);
    }
}

// The formatter's layout for a small graph, spelled out record by record: ids from one counter
// (root, library, strings and referenced objects as met, value types negated), strings written
// once, referenced objects after their owner in id order, metadata reused, null runs folded.
TEST(NrbfWriter, GraphFollowsTheFormattersLayout) {
    const std::string lib = "Game, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    using M = Graph::Member;
    using I = Graph::Item;
    Graph g;
    auto root = g.Class("Owner", lib);
    auto pair = [&](int v) {
        auto p = g.Class("Pair", lib, /*valueType=*/true);
        g.Add(p, "v", M::Prim(PrimitiveType::Int32), I::Of(Primitive::Int32(v)));
        return p;
    };
    auto names = g.StringArray({I::String("a"), I::Null(), I::Null(), I::String("b")});
    auto pairs = g.Array(M::Class("Pair", lib), {I::Ref(pair(7)), I::Ref(pair(8))});
    // Ids do not follow the order in which handles are made: `other` exists before `extra`, yet
    // gets 10, because the writer meets it only inside array 6.
    auto other = g.Class("Owner", lib);
    g.Add(other, "name", M::Of(BinaryType::String), I::String("b"));
    g.Add(other, "names", M::Of(BinaryType::StringArray), I::Null());
    g.Add(other, "pairs", M::Of(BinaryType::Object), I::Null());
    g.Add(root, "name", M::Of(BinaryType::String), I::String("a"));
    g.Add(root, "names", M::Of(BinaryType::StringArray), I::Ref(names));
    g.Add(root, "pairs", M::Of(BinaryType::Object), I::Ref(pairs));
    // `other` is reached only through an object array, so it comes last and reuses the root's
    // class metadata.
    Graph::Handle extra = g.ObjectArray({I::Ref(other), I::Of(Primitive::Double(0.5))});
    g.Add(other, "extra", M::Of(BinaryType::Object), I::Null());
    g.Add(root, "extra", M::Of(BinaryType::Object), I::Ref(extra));

    RecordWriter w;
    w.Header(1);
    w.Library(2, lib);
    const std::vector<std::string> members = {"name", "names", "pairs", "extra"};
    const std::vector<TypeInfo> types = {
        TypeInfo::Of(BinaryType::String), TypeInfo::Of(BinaryType::StringArray),
        TypeInfo::Of(BinaryType::Object), TypeInfo::Of(BinaryType::Object)};
    w.ClassWithMembersAndTypes(1, "Owner", members, types, 2);
    w.ObjectString(3, "a");
    w.MemberReference(4);
    w.MemberReference(5);
    w.MemberReference(6);
    w.ArraySingleString(4, 4);
    w.MemberReference(3);
    // Nulls fold only as array elements here; the three null members of object 10 below stay three
    // separate ObjectNull records.
    w.ObjectNullMultiple256(2);
    w.ObjectString(7, "b");
    w.BinaryArray(5, ArrayType::Single, {2}, {}, TypeInfo::Class("Pair", 2));
    w.ClassWithMembersAndTypes(-8, "Pair", {"v"}, {TypeInfo::Prim(PrimitiveType::Int32)}, 2);
    w.PrimitiveValue(Primitive::Int32(7));
    w.ClassWithId(-9, -8);
    w.PrimitiveValue(Primitive::Int32(8));
    w.ArraySingleObject(6, 2);
    w.MemberReference(10);
    w.MemberPrimitiveTyped(Primitive::Double(0.5));
    w.ClassWithId(10, 1);
    w.MemberReference(7);
    w.ObjectNull();
    w.ObjectNull();
    w.ObjectNull();
    w.MessageEnd();

    std::string ours = Serialize(g, root);
    EXPECT_EQ(ours, w.bytes());
    auto s = Read(ours);
    ASSERT_TRUE(s) << s.error().ToString();
}

TEST(NrbfWriter, NullRunsTakeTheShortestRecord) {
    struct Case {
        std::int32_t count;
        std::string bytes;
    };
    // One null takes one byte, a run up to 255 has a one-byte count, and 256 needs a little-endian
    // int32, 00 01 00 00. The explicit lengths keep embedded NULs from cutting the literal short.
    const Case cases[] = {{1, "\x0A"},
                          {2, std::string("\x0D\x02", 2)},
                          {255, std::string("\x0D\xFF", 2)},
                          {256, std::string("\x0E\x00\x01\x00\x00", 5)}};
    for (const Case& c : cases) {
        RecordWriter w;
        w.Nulls(c.count);
        EXPECT_EQ(w.bytes(), c.bytes) << c.count;
    }
}

// The sizes are those of a dictionary filled one entry at a time: a full table doubles, then
// rounds up to a prime from .NET's list. With 7 slots taken, the eighth entry asks for 14 and gets
// 17, not the 11 that would be enough for 8.
TEST(NrbfWriter, DictionaryHashSizeFollowsDotNetGrowth) {
    const std::pair<std::size_t, std::int32_t> cases[] = {
        {0, 0},    {1, 3},     {3, 3},     {4, 7},      {8, 17},      {18, 37},    {38, 89},
        {90, 197}, {198, 431}, {432, 919}, {920, 1931}, {1000, 1931}, {1932, 4049}};
    for (auto [count, size] : cases)
        EXPECT_EQ(DotNet::DictionaryHashSize(count), size) << count;
}

TEST(NrbfDump, NamesRecordsTypesAndValues) {
    RecordWriter w;
    w.Header(1);
    w.SystemClassWithMembersAndTypes(
        1, "C", {"f", "d", "c", "text"},
        {TypeInfo::Prim(PrimitiveType::Single), TypeInfo::Prim(PrimitiveType::Double),
         TypeInfo::Of(BinaryType::Object), TypeInfo::PrimArray(PrimitiveType::Char)});
    w.PrimitiveValue(Primitive::Single(1.1f));
    w.PrimitiveValue(Primitive::Double(std::nan("")));
    w.MemberPrimitiveTyped(Primitive::Char(u'\u03A9'));
    w.MemberReference(2);
    PrimitiveArray chars;
    chars.type = PrimitiveType::Char;
    chars.chars = u"a\U0001F600";
    // The count is in UTF-16 units: one letter plus a surrogate pair makes 3. The dump must join
    // the pair into one UTF-8 character.
    chars.count = chars.chars.size();
    w.ArraySinglePrimitive(2, chars);
    w.MessageEnd();
    w.Raw("junk");
    auto s = Read(w.bytes());
    ASSERT_TRUE(s) << s.error().ToString();
    nlohmann::json j = DumpJson(*s);
    EXPECT_EQ(j["trailingBytes"], 4);
    const auto& members = j["records"][0]["members"];
    EXPECT_EQ(j["records"][0]["class"], "C");
    EXPECT_EQ(members[0]["name"], "f");
    EXPECT_EQ(members[0]["primitiveType"], "Single");
    // The number must be printed at float precision; widened to double first, it would show as
    // 1.10000002 and more digits.
    EXPECT_EQ(members[0]["value"].dump(), "1.1");
    EXPECT_EQ(members[1]["value"], "NaN");
    EXPECT_EQ(members[2]["value"]["record"], "MemberPrimitiveTyped");
    EXPECT_EQ(members[2]["value"]["value"], "\u03A9");
    EXPECT_EQ(j["records"][1]["elements"], "a\U0001F600");
    EXPECT_EQ(j["records"].back()["record"], "MessageEnd");

    auto sink = Read(NrbfTest::KitchenSinkStream());
    ASSERT_TRUE(sink);
    nlohmann::json k = DumpJson(*sink);
    EXPECT_EQ(k["records"][0]["record"], "BinaryLibrary");
    EXPECT_EQ(k["records"][1]["library"], NrbfTest::kSinkLibrary);
    EXPECT_EQ(k["records"][1]["members"][3]["value"]["id"], -4);
    EXPECT_EQ(k["records"][1]["members"][4]["className"], "Child");
    EXPECT_EQ(k["records"][1]["members"][4]["value"]["idRef"], 5);
    // nlohmann's dump throws on invalid UTF-8, so this covers the strings of the whole tree.
    EXPECT_NO_THROW(k.dump());
}
