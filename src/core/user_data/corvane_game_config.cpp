/*
 * Converts the settings record to and from the NRBF graph format and loads the designer asset from
 * JSON. Writing and reading meet in the member names: the reader looks up the same three names
 * that the writer adds, so a rename has to happen in both. The reader starts from a default record
 * and overwrites only what the stream supplies.
 */
#include "core/user_data/corvane_game_config.h"

#include <fmt/format.h>

#include "core/user_data/user_data_nrbf.h"
#include "engine/core/json_data.h"
#include "engine/nrbf/graph_writer.h"

namespace Corvane {

namespace Nrbf = Engine::Nrbf;

std::string CorvaneGameConfigToNrbf(const CorvaneGameConfig& config) {
    using M = Nrbf::Graph::Member;
    using I = Nrbf::Graph::Item;
    Nrbf::Graph g;
    auto root = g.Class(std::string(kCorvaneGameConfigClass), std::string(Ostmere::kGameLibrary));
    g.Add(root, "notificationTitle", M::Of(Nrbf::BinaryType::String),
          I::String(config.notificationTitle));
    g.Add(root, "notificationDesc", M::Of(Nrbf::BinaryType::String),
          I::String(config.notificationDesc));
    g.Add(root, "isInternetConnectionRequired", M::Prim(Nrbf::PrimitiveType::Boolean),
          I::Of(Nrbf::Primitive::Boolean(config.isInternetConnectionRequired)));
    return Nrbf::Serialize(g, root);
}

Nrbf::Result<CorvaneGameConfig> CorvaneGameConfigFromNrbf(const Nrbf::Stream& s) {
    const Nrbf::Object* root = s.Root();
    const Nrbf::ClassDef* def = root ? s.ClassOf(*root) : nullptr;
    // A stream without a root object leaves def null too, so passing this test also proves that
    // root may be dereferenced below. With no root there is no position to report, hence offset 0.
    if (!def || def->name != kCorvaneGameConfigClass)
        return Nrbf::Error{root ? root->offset : 0,
                           fmt::format("the file holds {}, not a {}",
                                       def ? "a " + def->name : std::string("no class object"),
                                       kCorvaneGameConfigClass)};
    CorvaneGameConfig config;
    // Returns an error only for a value of the wrong type. A missing member leaves out at its
    // default, while a stored null clears it to an empty string, so the two cases give different
    // results.
    auto text = [&](std::string_view name, std::string& out) -> std::optional<Nrbf::Error> {
        const Nrbf::Value* v = s.Member(*root, name);
        if (!v) return std::nullopt;
        if (v->kind == Nrbf::ValueKind::Null) {
            out.clear();
            return std::nullopt;
        }
        const std::string* str = s.StringOf(*v);
        if (!str) return Nrbf::Error{root->offset, fmt::format("member {} is not a string", name)};
        out = *str;
        return std::nullopt;
    };
    if (auto e = text("notificationTitle", config.notificationTitle)) return *e;
    if (auto e = text("notificationDesc", config.notificationDesc)) return *e;
    if (const Nrbf::Value* v = s.Member(*root, "isInternetConnectionRequired")) {
        if (v->kind != Nrbf::ValueKind::Primitive ||
            v->primitive.type != Nrbf::PrimitiveType::Boolean)
            return Nrbf::Error{root->offset,
                               "member isInternetConnectionRequired is not a Boolean"};
        config.isInternetConnectionRequired = v->primitive.AsBool();
    }
    return config;
}

CorvaneGameConfigSO LoadCorvaneGameConfigSO(const std::filesystem::path& file) {
    Engine::JsonDoc doc = Engine::JsonDoc::Load(file);
    Engine::JsonNode root = doc.Root();
    CorvaneGameConfigSO so;
    // The fallback is the field's current value, so a key missing from the file keeps the default
    // set in the struct.
    so.notificationTitle = root.StringOr("notificationTitle", so.notificationTitle);
    so.notificationDesc = root.StringOr("notificationDesc", so.notificationDesc);
    so.isInternetConnectionRequired =
        root.BoolOr("isInternetConnectionRequired", so.isInternetConnectionRequired);
    so.version = root.StringOr("version", so.version);
    return so;
}

}  // namespace Corvane
