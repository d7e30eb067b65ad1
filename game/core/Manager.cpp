/*
 * Shortens type names for messages, and lets the newest keeper object replace the older one.
 */
#include "game/core/Manager.h"

namespace Tarnwick {

std::string ShortTypeName(const std::string& fullName) {
    // "a.b.Foo" gives "Foo"; a name without a dot stays whole.
    const auto dot = fullName.rfind('.');
    return dot == std::string::npos ? fullName : fullName.substr(dot + 1);
}

}  // namespace Tarnwick

void DontDestroy::Awake() {
    if (DontDestroy* older = _instance.Get(); older != nullptr && older != this) {
        engine::World::Destroy(&older->GetGameObject());
    }
    _instance = this;
    GetWorld().DontDestroyOnLoad(&GetGameObject());
}
