/*
 * Carries a load from running to finished and tells its listeners. Succeed or Fail settles the
 * status once and Finish then runs the queued callbacks, while Release marks the load and drops
 * its asset and queue. Handles read the shared operation and add listeners through AddCallback,
 * which also answers for invalid handles.
 */
#include "engine/core/content/LoadHandle.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

const std::string& InvalidHandleError() {
    static const std::string text = "The load handle is not valid: it was never started or has been released";
    return text;
}

const std::string& NoAddress() {
    static const std::string text;
    return text;
}

}  // namespace

LoadOperation::LoadOperation(std::string address, std::type_index assetType, std::string assetTypeName)
    : _address(std::move(address)), _assetType(assetType), _assetTypeName(std::move(assetTypeName)) {}

void LoadOperation::SetProgress(float progress) {
    if (_status != LoadStatus::None || _isReleased) return;
    _progress = std::clamp(progress, 0.0f, 1.0f);
}

void LoadOperation::Succeed(std::shared_ptr<void> asset) {
    // The first outcome stands: a later Fail changes nothing, and a result arriving after Release
    // cannot bring an asset back.
    if (_status != LoadStatus::None || _isReleased) return;
    _asset = std::move(asset);
    _status = LoadStatus::Succeeded;
    _progress = 1.0f;
    // Comes last so that callbacks see the final status, asset and progress.
    Finish();
}

void LoadOperation::Fail(std::string error) {
    if (_status != LoadStatus::None || _isReleased) return;
    _error = std::move(error);
    _status = LoadStatus::Failed;
    // Progress stays where it was: a load that fails at 0.4 still reports 0.4.
    Finish();
}

void LoadOperation::Release() {
    _isReleased = true;
    _asset.reset();
    // Listeners still queued are dropped without being called.
    _callbacks.clear();
}

void LoadOperation::AddCompletedCallback(std::function<void()> callback) {
    if (!callback) return;
    if (_status == LoadStatus::None && !_isReleased) {
        _callbacks.push_back(std::move(callback));
        return;
    }
    callback();
}

void LoadOperation::Finish() {
    // The queue is moved to a local because a callback may call Release, which clears the member
    // during the loop. The remaining callbacks still run and then see an invalid handle.
    std::vector<std::function<void()>> callbacks = std::move(_callbacks);
    _callbacks.clear();
    for (std::function<void()>& callback : callbacks) {
        try {
            callback();
        } catch (const std::exception& e) {
            // The other listeners of this load still have to hear of it.
            EngineLog::Error(fmt::format("A completion callback of the load of \"{}\" threw: {}", _address, e.what()));
        }
    }
}

const std::string& LoadHandleBase::Error() const { return IsValid() ? _operation->Error() : InvalidHandleError(); }

const std::string& LoadHandleBase::Address() const { return _operation ? _operation->Address() : NoAddress(); }

void LoadHandleBase::OnCompleted(std::function<void(const LoadHandleBase&)> callback) const {
    AddCallback([callback = std::move(callback)](const std::shared_ptr<LoadOperation>& operation) {
        callback(LoadHandleBase(operation));
    });
}

void LoadHandleBase::AddCallback(std::function<void(const std::shared_ptr<LoadOperation>&)> callback) const {
    if (!callback) return;
    if (!IsValid()) {
        // The listener is called at once with the null or released operation, so the handle built
        // from it reads as failed.
        callback(_operation);
        return;
    }
    // The operation stores this callback, so a strong pointer in it would form a cycle. If the
    // load is already done, the callback runs within this call.
    std::weak_ptr<LoadOperation> weak = _operation;
    _operation->AddCompletedCallback([weak, callback = std::move(callback)] {
        if (std::shared_ptr<LoadOperation> operation = weak.lock()) callback(operation);
    });
}

}  // namespace engine
