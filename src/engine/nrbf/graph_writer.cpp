#include "engine/nrbf/graph_writer.h"

#include <deque>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include "engine/nrbf/record_writer.h"

namespace Engine::Nrbf {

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
Graph::Member Graph::Member::Class(std::string name, std::string library) {
    Member m = Of(BinaryType::Class);
    m.className = std::move(name);
    m.library = std::move(library);
    return m;
}

Graph::Handle Graph::Push(Node n) {
    nodes_.push_back(std::move(n));
    return static_cast<Handle>(nodes_.size() - 1);
}

Graph::Handle Graph::Class(std::string name, std::string library, bool valueType) {
    Node n;
    n.kind = Node::Kind::Class;
    n.name = std::move(name);
    n.library = std::move(library);
    n.valueType = valueType;
    return Push(std::move(n));
}

void Graph::Add(Handle cls, std::string name, Member type, Item value) {
    Node& n = nodes_.at(cls);
    n.memberNames.push_back(std::move(name));
    n.memberTypes.push_back(std::move(type));
    n.items.push_back(std::move(value));
}

Graph::Handle Graph::PrimitiveArray(Nrbf::PrimitiveArray values) {
    Node n;
    n.kind = Node::Kind::PrimitiveArray;
    n.primitives = std::move(values);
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

Graph::Handle Graph::Array(Member element, std::vector<Item> values) {
    Node n;
    n.kind = Node::Kind::Array;
    n.element = std::move(element);
    n.items = std::move(values);
    return Push(std::move(n));
}

class GraphSerializer {
  public:
    explicit GraphSerializer(const Graph& g) : g_(g), ids_(g.nodes_.size(), 0) {}

    std::string Run(Graph::Handle root) {
        ids_.at(root) = next_++;
        w_.Header(ids_[root]);
        queue_.push_back(root);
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
                w_.ArraySinglePrimitive(id, n.primitives);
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
                TypeInfo element = Resolve(n.element);
                w_.BinaryArray(id, ArrayType::Single, {static_cast<std::int32_t>(n.items.size())},
                               {}, element);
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

    void WriteClass(const Node& n, std::int32_t id, int depth) {
        std::string key = n.name + '\n' + n.library;
        auto meta = metadata_.find(key);
        if (meta != metadata_.end()) {
            w_.ClassWithId(id, meta->second);
        } else {
            std::int32_t library = n.library.empty() ? 0 : LibraryId(n.library);
            std::vector<TypeInfo> types;
            types.reserve(n.memberTypes.size());
            for (const Graph::Member& m : n.memberTypes)
                types.push_back(Resolve(m));
            if (n.library.empty())
                w_.SystemClassWithMembersAndTypes(id, n.name, n.memberNames, types);
            else
                w_.ClassWithMembersAndTypes(id, n.name, n.memberNames, types, library);
            metadata_.emplace(std::move(key), id);
        }
        for (std::size_t i = 0; i < n.items.size(); ++i) {
            if (n.memberTypes[i].binaryType == BinaryType::Primitive)
                w_.PrimitiveValue(n.items[i].primitive);
            else
                WriteItem(n.items[i], depth);
        }
    }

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
                    strings_.emplace(i.text, id);
                    w_.ObjectString(id, i.text);
                }
                break;
            }
            case Item::Kind::Object: {
                const Node& n = g_.nodes_.at(i.object);
                if (n.kind == Node::Kind::Class && n.valueType) {
                    WriteObject(i.object, -(next_++), depth + 1);
                    break;
                }
                std::int32_t& id = ids_[i.object];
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
    std::unordered_map<std::string, std::int32_t> strings_;
    std::map<std::string, std::int32_t> libraries_;
    std::unordered_map<std::string, std::int32_t> metadata_;
};

std::string Serialize(const Graph& graph, Graph::Handle root) {
    return GraphSerializer(graph).Run(root);
}

}  // namespace Engine::Nrbf
