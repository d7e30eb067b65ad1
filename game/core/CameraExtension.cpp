#include "game/core/CameraExtension.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace {

engine::Handle<engine::GameObject>& RememberedCamera() {
    static engine::Handle<engine::GameObject> camera;
    return camera;
}

}  // namespace

engine::GameObject* CameraExtension::GetUICamera() {
    engine::Handle<engine::GameObject>& remembered = RememberedCamera();
    if (engine::GameObject* camera = remembered.Get()) return camera;
    const engine::World* world = engine::World::Current();
    if (world == nullptr) return nullptr;
    if (engine::GameObject* camera = world->FindWithTag(UICameraTag)) {
        remembered = camera;
        return camera;
    }
    engine::EngineLog::Warning(
        "Camera tagged 'UICamera' does not exist, tag UI Camera correctly. Returning Main Camera instead.");
    return world->FindWithTag(MainCameraTag);
}
