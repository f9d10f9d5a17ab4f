#include "core/utility/extensions.h"

#include "engine/core/runtime.h"
#include "engine/render/particles.h"

namespace Pellum {

namespace {

void SetLayerDepthFirst(Engine::GameObject& obj, int layer) {
    obj.SetLayer(layer);
    for (auto* child : obj.children())
        SetLayerDepthFirst(*child, layer);
}

void PlayTree(Engine::GameObject& obj) {
    for (const auto& c : obj.components())
        if (auto* ps = dynamic_cast<Engine::ParticleSystem*>(c.get())) ps->Play(false);
    for (auto* child : obj.children())
        PlayTree(*child);
}

}  // namespace

void Extensions::SetLayersRecursively(Engine::GameObject& obj, int layer, bool isSetChild) {
    if (isSetChild)
        SetLayerDepthFirst(obj, layer);
    else
        obj.SetLayer(layer);
}

void Extensions::PlayAll(Engine::ParticleSystem& particle) {
    PlayTree(particle.gameObject());
}

void Extensions::PlayAll(Engine::GameObject& obj) {
    PlayTree(obj);
}

void Extensions::DeleteChildren(Engine::GameObject& obj) {
    // Destroy is deferred, so the list of children stays as it is while we walk it.
    for (auto* child : obj.children())
        obj.runtime().Destroy(child);
}

bool Extensions::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // ASCII only: member names are identifiers, and the result must not hang on a locale.
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

int Extensions::RandomIndex(int count) {
    return Engine::Runtime::Current().random().Range(0, count);
}

}  // namespace Pellum
