#include "engine/render/camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/runtime.h"

namespace Engine {

namespace {
struct CameraList {
    std::vector<Camera*> enabled;
};
}  // namespace

void Camera::OnEnable() { runtime().Get<CameraList>().enabled.push_back(this); }

void Camera::OnDisable() { std::erase(runtime().Get<CameraList>().enabled, this); }

Camera* MainCamera(Runtime& rt) {
    auto* list = rt.TryGet<CameraList>();
    if (!list || list->enabled.empty()) return nullptr;
    return list->enabled.back();
}

}  // namespace Engine
