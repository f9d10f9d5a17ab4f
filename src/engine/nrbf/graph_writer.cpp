/*
 * Collects objects as nodes in a Graph, then serializes them from a root. The builder methods
 * return handles that are indices into the node list, and Class and Array also record a shape
 * describing members or elements. Serialize creates one GraphSerializer, which works through a
 * queue: writing an object may assign ids and append newly referenced objects, until the queue is
 * empty. Nodes that the root does not lead to are not written.
 */
#include "engine/nrbf/graph_writer.h"

#include <deque>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include "engine/nrbf/record_writer.h"

namespace Engine::Nrbf {

// The kind decides which of the item's fields the serializer reads; the others keep their
// defaults.
Graph::Item Graph::Item::Of(Primitive p) {
    Item i;
    i.kind = Kind::Primitive;
    i.primitive = std::move(p);
    return i;
}
Graph::Item Graph::Item::String(std::string s) {
    Item i;
    i.kind = Kind::String;
    i.text = std::move(s);
    return i;
}
// The handle is not checked here. One outside the graph throws std::out_of_range when the
// serializer reaches the item.
Graph::Item Graph::Item::Ref(Handle h) {
    Item i;
    i.kind = Kind::Object;
    i.object = h;
    return i;
}

Graph::Member Graph::Member::Of(BinaryType t) {
    Member m;
    m.binaryType = t;
    return m;
}
Graph::Member Graph::Member::Prim(PrimitiveType p) {
    Member m = Of(BinaryType::Primitive);
    m.primitive = p;
    return m;
}
Graph::Member Graph::Member::PrimArray(PrimitiveType p) {
    Member m = Of(BinaryType::PrimitiveArray);
    m.primitive = p;
    return m;
}
Graph::Member Graph::Member::SystemClass(std::string name) {
    Member m = Of(BinaryType::SystemClass);
    m.className = std::move(name);
    return m;
}
// The library is kept as text because ids exist only during serialization; Resolve swaps it for a
// number then.
Graph::Member Graph::Member::Class(std::string name, std::string library) {
    Member m = Of(BinaryType::Class);
    m.className = std::move(name);
    m.library = std::move(library);
    return m;
}

// Nodes are never removed or reordered, so a handle stays valid while the vector grows, though a
// reference to a node does not.
Graph::Handle Graph::Push(Node n) {
    nodes_.push_back(std::move(n));
    return static_cast<Handle>(nodes_.size() - 1);
}

// Each call makes a new shape, even for a name used before. Only the first shape written for a
// name and library emits its member list, so repeated calls must declare the same members in the
// same order.
Graph::Handle Graph::Class(std::string name, std::string library, bool valueType) {
    Shape shape;
    shape.name = std::move(name);
    shape.library = std::move(library);
    shape.valueType = valueType;
    shapes_.push_back(std::move(shape));
    Node n;
    n.kind = Node::Kind::Class;
    n.shape = static_cast<std::uint32_t>(shapes_.size() - 1);
    return Push(std::move(n));
}

// Extends the shape and this object's values together so that index i means the same member in
// both. Instances share the shape but do not gain the value, so all members should be added before
// Instance is called.
void Graph::Add(Handle cls, std::string name, Member type, Item value) {
    Node& n = nodes_.at(cls);
    Shape& shape = shapes_.at(n.shape);
    // Catches an object that has fallen behind its shape: if the prototype grew to three members
    // after an instance was made with two, adding to that instance throws.
    if (n.items.size() != shape.memberNames.size())
        throw std::invalid_argument("members can only be added to the first object of a class");
    shape.memberNames.push_back(std::move(name));
    shape.memberTypes.push_back(std::move(type));
    n.items.push_back(std::move(value));
}

// Shares the prototype's shape by index and copies no names or types. Values must follow the order
// in which the members were added.
Graph::Handle Graph::Instance(Handle prototype, std::vector<Item> values) {
    Node n;
    n.kind = Node::Kind::Class;
    n.shape = nodes_.at(prototype).shape;
    if (values.size() != shapes_[n.shape].memberNames.size())
        throw std::invalid_argument("an instance needs one value per member");
    n.items = std::move(values);
    return Push(std::move(n));
}

// The values go to a list of their own and the node keeps only the index, which the serializer
// uses to fetch them.
Graph::Handle Graph::PrimitiveArray(Nrbf::PrimitiveArray values) {
    primitives_.push_back(std::move(values));
    Node n;
    n.kind = Node::Kind::PrimitiveArray;
    n.primitives = static_cast<std::uint32_t>(primitives_.size() - 1);
    return Push(std::move(n));
}

Graph::Handle Graph::StringArray(std::vector<Item> values) {
    Node n;
    n.kind = Node::Kind::StringArray;
    n.items = std::move(values);
    return Push(std::move(n));
}

Graph::Handle Graph::StringArray(const std::vector<std::string>& values) {
    std::vector<Item> items;
    items.reserve(values.size());
    for (const std::string& s : values)
        items.push_back(Item::String(s));
    return StringArray(std::move(items));
}

Graph::Handle Graph::ObjectArray(std::vector<Item> values) {
    Node n;
    n.kind = Node::Kind::ObjectArray;
    n.items = std::move(values);
    return Push(std::move(n));
}

// The element type is stored as the sole member type of a nameless shape, which is where
// WriteObject looks for it.
Graph::Handle Graph::Array(Member element, std::vector<Item> values) {
    Shape shape;
    shape.memberTypes.push_back(std::move(element));
    shapes_.push_back(std::move(shape));
    Node n;
    n.kind = Node::Kind::Array;
    n.shape = static_cast<std::uint32_t>(shapes_.size() - 1);
    n.items = std::move(values);
    return Push(std::move(n));
}

// Holds the state of a single run: the counter and the tables are not reset, so each run needs a
// new object. Graph's friend declaration names this class in this namespace, and moving it into an
// anonymous one would cut off its access to the nodes and shapes.
class GraphSerializer {
  public:
    explicit GraphSerializer(const Graph& g)
        : g_(g), ids_(g.nodes_.size(), 0), metadataOfShape_(g.shapes_.size(), 0) {
        strings_.reserve(g.nodes_.size() + 16);
    }

    std::string Run(Graph::Handle root) {
        w_.Reserve(64 +
                   32 * g_.nodes_.size());  // a fair guess; saves grow by about that per object
        // The counter starts at 1, which leaves 0 free to mean "no id yet" in ids_ and "not
        // written yet" in metadataOfShape_. An invalid root throws here, before anything is
        // written.
        ids_.at(root) = next_++;
        w_.Header(ids_[root]);
        queue_.push_back(root);
        // First in, first out keeps the objects in the order their ids were given. Each queued
        // object starts again at depth 0, so only in-place nesting counts towards the limit.
        while (!queue_.empty()) {
            Graph::Handle h = queue_.front();
            queue_.pop_front();
            WriteObject(h, ids_[h], 0);
        }
        w_.MessageEnd();
        return w_.Take();
    }

  private:
    using Node = Graph::Node;
    using Item = Graph::Item;

    // The library record is written at once, so this has to be called before the record that
    // mentions the id is begun.
    std::int32_t LibraryId(const std::string& name) {
        auto it = libraries_.find(name);
        if (it != libraries_.end()) return it->second;
        std::int32_t id = next_++;
        libraries_.emplace(name, id);
        w_.Library(id, name);
        return id;
    }

    TypeInfo Resolve(const Graph::Member& m) {
        TypeInfo t;
        t.binaryType = m.binaryType;
        t.primitive = m.primitive;
        t.className = m.className;
        if (m.binaryType == BinaryType::Class) t.libraryId = LibraryId(m.library);
        return t;
    }

    void WriteObject(Graph::Handle h, std::int32_t id, int depth) {
        // Value types cannot contain themselves; deep nesting here means a broken graph.
        if (depth > 256) throw std::invalid_argument("value types nest without end");
        const Node& n = g_.nodes_.at(h);
        switch (n.kind) {
            case Node::Kind::Class:
                WriteClass(n, id, depth);
                break;
            case Node::Kind::PrimitiveArray:
                w_.ArraySinglePrimitive(id, g_.primitives_[n.primitives]);
                break;
            case Node::Kind::StringArray:
                w_.ArraySingleString(id, static_cast<std::int32_t>(n.items.size()));
                WriteElements(n.items, depth);
                break;
            case Node::Kind::ObjectArray:
                w_.ArraySingleObject(id, static_cast<std::int32_t>(n.items.size()));
                WriteElements(n.items, depth);
                break;
            case Node::Kind::Array: {
                // Resolved before the array record starts, since a Class element may first need a
                // library record in front of it.
                TypeInfo element = Resolve(g_.shapes_[n.shape].memberTypes[0]);
                w_.BinaryArray(id, ArrayType::Single, {static_cast<std::int32_t>(n.items.size())},
                               {}, element);
                // The array record already states the primitive type, so the values follow bare,
                // without a record or type tag each.
                if (element.binaryType == BinaryType::Primitive) {
                    for (const Item& i : n.items)
                        w_.PrimitiveValue(i.primitive);
                } else {
                    WriteElements(n.items, depth);
                }
                break;
            }
        }
    }

    // Emits either full metadata or a pointer to it, then the member values in declared order. The
    // reference to the shape's entry stays valid through nested writes because that vector is
    // sized once in the constructor.
    void WriteClass(const Node& n, std::int32_t id, int depth) {
        const Graph::Shape& shape = g_.shapes_[n.shape];
        std::int32_t& meta = metadataOfShape_[n.shape];
        if (meta == 0) {
            // Another shape of the same class may have written the metadata already.
            auto known = metadata_.find(shape.name + '\n' + shape.library);
            if (known != metadata_.end()) meta = known->second;
        }
        if (meta != 0) {
            w_.ClassWithId(id, meta);
        } else {
            // All library ids, the class's own first and then those of its member types, are
            // settled before the class record, so no library record can land inside it.
            std::int32_t library = shape.library.empty() ? 0 : LibraryId(shape.library);
            std::vector<TypeInfo> types;
            types.reserve(shape.memberTypes.size());
            for (const Graph::Member& m : shape.memberTypes)
                types.push_back(Resolve(m));
            if (shape.library.empty())
                w_.SystemClassWithMembersAndTypes(id, shape.name, shape.memberNames, types);
            else
                w_.ClassWithMembersAndTypes(id, shape.name, shape.memberNames, types, library);
            // Recorded before the members are written, so a nested value of the same class already
            // finds it. The id may be negative when the first object was written in place.
            meta = id;
            metadata_.emplace(shape.name + '\n' + shape.library, id);
        }
        for (std::size_t i = 0; i < n.items.size(); ++i) {
            if (shape.memberTypes[i].binaryType == BinaryType::Primitive)
                w_.PrimitiveValue(n.items[i].primitive);
            else
                WriteItem(n.items[i], depth);
        }
    }

    // Nulls are counted and flushed before the next real item, and once more at the end for a
    // trailing run. Null, null, "a", null becomes Nulls(2), the string, Nulls(1).
    void WriteElements(const std::vector<Item>& items, int depth) {
        std::int32_t nulls = 0;
        for (const Item& i : items) {
            if (i.kind == Item::Kind::Null) {
                ++nulls;
                continue;
            }
            w_.Nulls(nulls);
            nulls = 0;
            WriteItem(i, depth);
        }
        w_.Nulls(nulls);
    }

    void WriteItem(const Item& i, int depth) {
        switch (i.kind) {
            // Reached for class members only, because WriteElements takes nulls out beforehand;
            // each null member gets its own record.
            case Item::Kind::Null:
                w_.ObjectNull();
                break;
            case Item::Kind::Primitive:
                w_.MemberPrimitiveTyped(i.primitive);
                break;
            case Item::Kind::String: {
                auto it = strings_.find(i.text);
                if (it != strings_.end()) {
                    w_.MemberReference(it->second);
                } else {
                    std::int32_t id = next_++;
                    // The key is a view of the graph's own text, so the graph must stay alive and
                    // unchanged during the run. Equal texts from different items share one id.
                    strings_.emplace(std::string_view(i.text), id);
                    w_.ObjectString(id, i.text);
                }
                break;
            }
            case Item::Kind::Object: {
                const Node& n = g_.nodes_.at(i.object);
                if (n.kind == Node::Kind::Class && g_.shapes_[n.shape].valueType) {
                    // The id is taken before the contents are written, so an outer value gets a
                    // smaller number than those nested in it. It is not stored in ids_: two
                    // references to one value-type handle produce two full copies.
                    WriteObject(i.object, -(next_++), depth + 1);
                    break;
                }
                std::int32_t& id = ids_[i.object];
                // Queued only on first sight, so shared objects are written once and cycles end.
                // If A (id 1) refers to B and B back to A, the second reference simply writes id
                // 1.
                if (id == 0) {
                    id = next_++;
                    queue_.push_back(i.object);
                }
                w_.MemberReference(id);
                break;
            }
        }
    }

    const Graph& g_;
    RecordWriter w_;
    std::vector<std::int32_t> ids_;
    std::int32_t next_ = 1;
    std::deque<Graph::Handle> queue_;
    std::unordered_map<std::string_view, std::int32_t> strings_;  // views into the graph's items
    std::map<std::string, std::int32_t> libraries_;
    std::unordered_map<std::string, std::int32_t> metadata_;  // by class name and library
    std::vector<std::int32_t> metadataOfShape_;
};

std::string Serialize(const Graph& graph, Graph::Handle root) {
    return GraphSerializer(graph).Run(root);
}

}  // namespace Engine::Nrbf
