// Builds an object graph and writes it in the layout of the .NET binary formatter:
//   - the header names the root as object 1 (header id -1, version 1.0);
//   - ids come from one counter in the order the formatter hands them out: the root, then each
//     library when it is first needed, each string when it is first written, each referenced
//     object when a member first refers to it; value-type objects written in place take the
//     counter's next value negated;
//   - a class's metadata is written once (with member types) and later objects of the same class
//     are ClassWithId records pointing at the first;
//   - primitive members are written in place; a string is a BinaryObjectString the first time and
//     a MemberReference to it afterwards; other reference objects are MemberReferences, and the
//     objects themselves follow, in the order their ids were given;
//   - runs of null array elements become ObjectNull, ObjectNullMultiple256 or ObjectNullMultiple;
//   - MessageEnd closes the stream.
//
//   Graph g;
//   auto root = g.Class("Point", kLibrary);
//   g.Add(root, "x", Graph::Member::Prim(PrimitiveType::Int32),
//   Graph::Item::Of(Primitive::Int32(3))); std::string bytes = Serialize(g, root);
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/nrbf/format.h"
#include "engine/nrbf/model.h"

namespace Engine::Nrbf {

class Graph {
  public:
    using Handle = std::uint32_t;

    // What a member or element holds.
    struct Item {
        enum class Kind : std::uint8_t { Null, Primitive, String, Object } kind = Kind::Null;
        Primitive primitive;
        std::string text;
        Handle object = 0;

        static Item Null() { return {}; }
        static Item Of(Primitive p);
        static Item String(std::string s);
        static Item Ref(Handle h);
    };

    // A member's declared type; a Class type names its library, whose id the writer assigns.
    struct Member {
        BinaryType binaryType = BinaryType::Object;
        PrimitiveType primitive = PrimitiveType::None;
        std::string className;
        std::string library;

        static Member Of(BinaryType t);
        static Member Prim(PrimitiveType p);
        static Member PrimArray(PrimitiveType p);
        static Member SystemClass(std::string name);
        static Member Class(std::string name, std::string library);
    };

    // A class instance; an empty library makes it a system class (one of the core library).
    // Value types are written in place where they are used, never referenced.
    Handle Class(std::string name, std::string library = {}, bool valueType = false);
    void Add(Handle cls, std::string name, Member type, Item value);
    // Another instance of the class of `prototype` (same name, members and types), with these
    // member values; cheaper than building the same class again for each of many objects.
    Handle Instance(Handle prototype, std::vector<Item> values);

    Handle PrimitiveArray(Nrbf::PrimitiveArray values);
    Handle StringArray(std::vector<Item> values);  // strings and nulls
    Handle StringArray(const std::vector<std::string>& values);
    Handle ObjectArray(std::vector<Item> values);
    // A one-dimensional array of any element type, written as a BinaryArray record.
    Handle Array(Member element, std::vector<Item> values);

    // Room for this many more objects, when a caller is about to add many.
    void Reserve(std::size_t objects) { nodes_.reserve(nodes_.size() + objects); }

  private:
    friend class GraphSerializer;
    // What instances of one class (or the element type of an array) share.
    struct Shape {
        std::string name, library;
        bool valueType = false;
        std::vector<std::string> memberNames;
        std::vector<Member> memberTypes;
    };
    struct Node {
        enum class Kind : std::uint8_t { Class, PrimitiveArray, StringArray, ObjectArray, Array };
        Kind kind = Kind::Class;
        std::uint32_t shape = 0;       // Class; Array: its one member type is the element type
        std::uint32_t primitives = 0;  // PrimitiveArray: index into primitives_
        std::vector<Item> items;       // member values or elements
    };
    Handle Push(Node n);
    std::vector<Node> nodes_;
    std::vector<Shape> shapes_;
    std::vector<Nrbf::PrimitiveArray> primitives_;
};

std::string Serialize(const Graph& graph, Graph::Handle root);

}  // namespace Engine::Nrbf
