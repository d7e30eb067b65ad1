// The world's routine scheduler.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

void detail::SetWait(RoutineState& state, WaitKind kind, double seconds) {
    state.kind = kind;
    // Outside the end-of-frame phase, waits are looked at only in a frame after this one, so even
    // a wait of 0 seconds lasts until the next frame.
    state.waitFrame = Time::FrameCount();
    World* world = World::Current();
    state.waitGivenAtEndOfFrame = world != nullptr && world->InEndOfFramePhase();
    // A wait of 2.5 seconds given at game time 10.0 is due in the first routine phase at or after
    // 12.5.
    if (kind == WaitKind::GameSeconds) state.until = Time::TimeSinceStartPrecise() + seconds;
    if (kind == WaitKind::RealSeconds) state.until = Time::RealtimeSinceStartupPrecise() + seconds;
}

RoutineHandle World::StartRoutine(Routine routine, const Component* owner) {
    if (!routine.IsValid() || _tearingDown) return {};
    auto state = std::make_unique<detail::RoutineState>();
    detail::RoutineState* raw = state.get();
    raw->id = _nextRoutineId++;
    raw->owner = owner;
    raw->top = routine.Release();
    // Needed before the first step, because the awaiters reach the state through the promise's
    // root.
    raw->top.promise().root = raw;
    raw->leaf = raw->top;
    // Registered before the first step runs, so that the step can already be found and stopped by
    // id or owner.
    _routines.push_back(std::move(state));
    _routineById[raw->id] = raw;
    if (owner != nullptr) ++_unfinishedRoutinesByOwner[owner];
    const RoutineHandle handle{raw->id};
    ResumeRoutine(*raw);
    return handle;
}

void World::ResumeRoutine(detail::RoutineState& state) {
    state.kind = detail::WaitKind::Running;
    state.custom = nullptr;
    state.customHold.reset();
    state.async = nullptr;
    state.asyncHold.reset();
    state.running = true;
    // Resumes the innermost nested routine. If that one ends, its final awaiter makes the parent
    // the leaf and continues it within this same call.
    state.leaf.resume();
    state.running = false;
    if (state.top.done()) {
        // A nested routine's exception is rethrown in its parent, so only one that escaped the
        // outermost routine is logged here.
        if (auto error = state.top.promise().exception) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                EngineLog::Write(LogLevel::Exception, std::string("Exception in a routine: ") + e.what());
            } catch (...) {
                EngineLog::Write(LogLevel::Exception, "Exception in a routine");
            }
        }
        FinishRoutine(state);
    } else if (state.stopRequested) {
        // The running flag is down by now, so this second call really destroys the frame.
        FinishRoutine(state);
    }
}

void World::FinishRoutine(detail::RoutineState& state) {
    if (state.finished) return;
    if (state.running) {
        // Stopped from inside its own step: it ends when the step gives its next wait.
        state.stopRequested = true;
        return;
    }
    // Set before the frame is destroyed: destructors of its locals may call back into the world,
    // and a repeated finish then returns at once.
    state.finished = true;
    _routineById.erase(state.id);
    if (state.owner != nullptr) {
        auto owned = _unfinishedRoutinesByOwner.find(state.owner);
        if (owned != _unfinishedRoutinesByOwner.end() && --owned->second == 0) _unfinishedRoutinesByOwner.erase(owned);
    }
    detail::RoutineCoro top = std::exchange(state.top, {});
    state.leaf = {};
    state.customHold.reset();
    state.asyncHold.reset();
    if (top) top.destroy();
}

void World::StopRoutine(RoutineHandle handle) {
    auto it = _routineById.find(handle.id);
    if (it != _routineById.end()) FinishRoutine(*it->second);
}

void World::StopRoutinesOf(const Component* owner) {
    // The per-owner count spares a scan of the whole list for components without unfinished
    // routines.
    if (owner == nullptr || !_unfinishedRoutinesByOwner.contains(owner)) return;
    // Walks by index and rereads the size, since ending a routine can run destructors that start
    // another and grow the vector.
    for (std::size_t i = 0; i < _routines.size(); ++i) {
        detail::RoutineState& s = *_routines[i];
        if (s.owner == owner && !s.finished) FinishRoutine(s);
    }
}

bool World::IsRoutineRunning(RoutineHandle handle) const {
    auto it = _routineById.find(handle.id);
    // A routine asked to stop during its own step already counts as not running, though
    // RunningRoutineCount includes it until that step ends.
    return it != _routineById.end() && !it->second->finished && !it->second->stopRequested;
}

int World::RunningRoutineCount() const { return static_cast<int>(_routineById.size()); }

void World::RunRoutinePhase(bool endOfFrame) {
    using detail::WaitKind;
    const std::int64_t frame = Time::FrameCount();
    // Routines started during this phase lie past the count; they have already taken their first
    // step.
    const std::size_t count = _routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        detail::RoutineState& s = *_routines[i];
        if (s.finished || s.running) continue;
        bool due = false;
        if (endOfFrame) {
            // A wait given in frame 7 before its end-of-frame phase resumes at the end of frame 7;
            // one given during that phase resumes at the end of frame 8.
            due = s.kind == WaitKind::EndOfFrame && (!s.waitGivenAtEndOfFrame || s.waitFrame < frame);
        } else if (s.waitFrame < frame) {
            switch (s.kind) {
                case WaitKind::NextFrame: due = true; break;
                case WaitKind::GameSeconds: due = Time::TimeSinceStartPrecise() >= s.until; break;
                case WaitKind::RealSeconds: due = Time::RealtimeSinceStartupPrecise() >= s.until; break;
                // The poll in await_ready covered the frame the wait was given in, so polling here
                // begins one frame later.
                case WaitKind::Custom: due = s.custom == nullptr || !s.custom->KeepWaiting(); break;
                case WaitKind::Async: due = s.async == nullptr || s.async->IsDone(); break;
                case WaitKind::EndOfFrame:
                case WaitKind::Running: break;
            }
        }
        // A custom wait's poll may have stopped this routine.
        if (due && !s.finished) ResumeRoutine(s);
    }
    // Finished states are erased only after the loop, which keeps its indexes and references
    // valid.
    CompactRoutines();
}

void World::CompactRoutines() {
    _routines.erase(std::remove_if(_routines.begin(), _routines.end(), [](const auto& s) { return s->finished; }),
                    _routines.end());
}

}  // namespace engine
