/*
 * Connects suspended coroutines to the frame loop. An awaiter hands its wait to the current
 * world's scheduler, RunPolls resumes the waits that are ready or cancelled, and DestroyAll ends
 * the coroutines that are left. The factory functions at the end differ in their condition and in
 * whether it is tried before suspending.
 */
#include "engine/core/Task.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine::detail {

TaskScheduler* TaskScheduler::Current() {
    World* world = World::Current();
    return world != nullptr ? &world->Tasks() : nullptr;
}

// An address that is not listed is ignored, which DestroyAll relies on.
void TaskScheduler::RemoveFrame(void* address) {
    auto it = std::find_if(_frames.begin(), _frames.end(), [&](const Frame& f) { return f.address == address; });
    if (it != _frames.end()) _frames.erase(it);
}

void TaskScheduler::RunPolls() {
    const long long frame = Time::FrameCount();
    std::vector<Poll> polls;
    // The list is taken out first because a resumed coroutine may add new waits to _polls during
    // the loop.
    polls.swap(_polls);
    std::vector<Poll> keep;
    keep.reserve(polls.size());
    for (std::size_t i = 0; i < polls.size(); ++i) {
        Poll& p = polls[i];
        auto alive = p.alive.lock();
        if (!alive || !*alive) continue;
        // A wait given in frame 7 is kept during frame 7 and first tried in frame 8; without this,
        // NextFrameAsync could resume in the same frame.
        if (p.givenFrame >= frame) {
            keep.push_back(std::move(p));
            continue;
        }
        // Cancellation is tested first, so the condition is not called for a cancelled wait; the
        // awaiter throws once resumed.
        if (p.token.IsCancellationRequested() || p.ready()) {
            p.handle.resume();
        } else {
            keep.push_back(std::move(p));
        }
    }
    // Waits given while the polls ran are in _polls now; keep both, oldest first.
    keep.insert(keep.end(), std::make_move_iterator(_polls.begin()), std::make_move_iterator(_polls.end()));
    _polls.swap(keep);
}

void TaskScheduler::DestroyAll() {
    _polls.clear();
    while (!_frames.empty()) {
        Frame f = _frames.back();
        _frames.pop_back();
        f.handle.destroy();  // its promise removes nothing more: already popped
    }
}

bool PolledAwaiter::Suspend(std::coroutine_handle<> handle, const std::shared_ptr<bool>& alive) {
    TaskScheduler* scheduler = TaskScheduler::Current();
    if (scheduler == nullptr) return false;  // no frame loop would ever resume it: go on at once
    // The condition is moved out, but the token is copied because await_resume still reads it.
    scheduler->AddPoll({handle, alive, std::move(_ready), _token, Time::FrameCount()});
    return true;
}

}  // namespace engine::detail

namespace engine {

Task<void> CompletedTask() {
    TaskCompletionSource<void> source;
    source.TrySetResult();
    return source.GetTask();
}

detail::PolledAwaiter NextFrameAsync(CancellationToken token) {
    return detail::PolledAwaiter([] { return true; }, std::move(token), false);
}

detail::PolledAwaiter DelayAsync(float seconds, CancellationToken token, bool realtime) {
    // The deadline is fixed when this is called, not when it is awaited: 1.5 seconds asked for at
    // time 10 ends at 11.5.
    const double until = (realtime ? Time::RealtimeSinceStartupPrecise() : Time::TimeSinceStartPrecise()) + seconds;
    return detail::PolledAwaiter(
        [until, realtime] {
            return (realtime ? Time::RealtimeSinceStartupPrecise() : Time::TimeSinceStartPrecise()) >= until;
        },
        std::move(token), seconds <= 0.0f);
}

detail::PolledAwaiter WaitUntilAsync(std::function<bool()> condition, CancellationToken token) {
    return detail::PolledAwaiter(std::move(condition), std::move(token), true);
}

}  // namespace engine
