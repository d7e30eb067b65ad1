#pragma once
// Per-frame streams: a value each frame, from the Update (or LateUpdate) phase of the current world,
// for as long as the subscription lasts. The value is the frame count.

#include <cstdint>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/reactive/Observable.h"

namespace engine::rx {

namespace detail {
inline Observable<std::int64_t> FrameStream(FramePhase phase) {
    return Observable<std::int64_t>::Create([phase](const ObserverPtr<std::int64_t>& observer) {
        World* world = World::Current();
        if (world == nullptr) return Disposable::Empty();
        // The stream owns its subscriber until the subscription ends.
        HookId id = world->AddHook(phase, [observer] { observer->OnNext(Time::FrameCount()); });
        // The world may be gone by the time the subscription ends; then there is nothing to remove.
        return Disposable::Create([id, world] {
            if (World::Current() == world) world->RemoveHook(id);
        });
    });
}
}  // namespace detail

[[nodiscard]] inline Observable<std::int64_t> EveryUpdate() { return detail::FrameStream(FramePhase::Update); }
[[nodiscard]] inline Observable<std::int64_t> EveryLateUpdate() {
    return detail::FrameStream(FramePhase::LateUpdate);
}

}  // namespace engine::rx
