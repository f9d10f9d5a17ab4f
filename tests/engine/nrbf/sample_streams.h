// Streams built record by record from the format's description, independent of our graph writer.
#pragma once

#include <string>

#include "engine/nrbf/record_writer.h"

namespace NrbfTest {

using namespace Engine::Nrbf;

inline constexpr const char* kSinkLibrary =
    "Kitchen, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr const char* kOtherLibrary =
    "Other, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null";

// One stream with every record type the formatter writes: typed and untyped classes, system
// classes, ClassWithId, strings, references, every null record, typed primitives, single and
// multi-dimensional arrays, a library declared between values, and MessageEnd.
inline std::string KitchenSinkStream() {
    RecordWriter w;
    w.Header(1);
    w.Library(2, kSinkLibrary);
    w.ClassWithMembersAndTypes(
        1, "Sink",
        {"count", "name", "boxed", "point", "child", "objects", "names", "bytes", "grid", "meta",
         "jag", "nothing"},
        {TypeInfo::Prim(PrimitiveType::Int32), TypeInfo::Of(BinaryType::String),
         TypeInfo::Of(BinaryType::Object), TypeInfo::SystemClass("System.Drawing.Point"),
         TypeInfo::Class("Child", 2), TypeInfo::Of(BinaryType::ObjectArray),
         TypeInfo::Of(BinaryType::StringArray), TypeInfo::PrimArray(PrimitiveType::Byte),
         TypeInfo::Of(BinaryType::Object), TypeInfo::Of(BinaryType::Object),
         TypeInfo::Of(BinaryType::Object), TypeInfo::Of(BinaryType::String)},
        2);
    // From here the root's twelve values follow in the order of its member names, since the stream
    // doesn't repeat the names.
    w.PrimitiveValue(Primitive::Int32(-7));
    w.ObjectString(3, "h\xC3\xA9llo");
    w.MemberPrimitiveTyped(Primitive::Decimal("-12.50"));
    // A negative id marks a value written in place. Its two numbers must come next, before the
    // root's remaining members.
    w.SystemClassWithMembersAndTypes(
        -4, "System.Drawing.Point", {"x", "y"},
        {TypeInfo::Prim(PrimitiveType::Int32), TypeInfo::Prim(PrimitiveType::Int32)});
    w.PrimitiveValue(Primitive::Int32(3));
    w.PrimitiveValue(Primitive::Int32(4));
    // Forward references for the seven members from "child" to "jag". The objects themselves are
    // written after the root is complete.
    for (int id : {5, 6, 7, 8, 9, 13, 14})
        w.MemberReference(id);
    w.ObjectNull();

    w.ClassWithMembers(5, "Child", {"tag", "when"}, 2);
    w.ObjectString(10, "c");
    w.MemberPrimitiveTyped(Primitive::DateTime(631139040000000000ull, 1));

    // The length of 7 is made up of a reference, two nulls in one run, a point, a single null, a
    // Char and a Tiny.
    w.ArraySingleObject(6, 7);
    w.MemberReference(3);
    w.ObjectNullMultiple256(2);
    // Reuses the names and types recorded under id -4, so just the two numbers follow.
    w.ClassWithId(-11, -4);
    w.PrimitiveValue(Primitive::Int32(5));
    w.PrimitiveValue(Primitive::Int32(6));
    w.ObjectNull();
    w.MemberPrimitiveTyped(Primitive::Char(u'\u03A9'));
    // Stands between two elements without being one, so it doesn't count towards the 7. It has to
    // come before the class that names library 16.
    w.Library(16, kOtherLibrary);
    w.ClassWithMembersAndTypes(-17, "Other.Tiny", {"v"}, {TypeInfo::Prim(PrimitiveType::Boolean)},
                               16);
    w.PrimitiveValue(Primitive::Boolean(true));

    w.ArraySingleString(7, 4);
    w.ObjectString(12, "a");
    w.ObjectNullMultiple(2);
    w.MemberReference(12);

    PrimitiveArray bytes = PrimitiveArray::FromBytes({1, 2, 3});
    w.ArraySinglePrimitive(8, bytes);

    // Two by two elements with lower bounds 1 and 0, so the first index runs from 1 to 2 and the
    // second from 0 to 1. The four doubles follow as one flat list.
    w.BinaryArray(9, ArrayType::RectangularOffset, {2, 2}, {1, 0},
                  TypeInfo::Prim(PrimitiveType::Double));
    w.PrimitiveValues(PrimitiveArray::FromDoubles({0.5, -1.0, 2.25, 1e300}));

    w.SystemClassWithMembers(13, "System.Collections.Hashtable", {"LoadFactor"});
    w.MemberPrimitiveTyped(Primitive::Single(0.72f));

    // Two elements: a reference to the Int32 array written below as id 15, and a null.
    w.BinaryArray(14, ArrayType::Jagged, {2}, {}, TypeInfo::PrimArray(PrimitiveType::Int32));
    w.MemberReference(15);
    w.ObjectNull();
    w.ArraySinglePrimitive(15, PrimitiveArray::FromInt32s({-1, 0, 2147483647}));

    w.MessageEnd();
    return w.Take();
}

}  // namespace NrbfTest
