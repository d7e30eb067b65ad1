#pragma once
// Loading content by address: a LoadOperation is the shared state of one load, which its loader advances;
// a LoadHandle<T> is what callers keep and poll. Handles are cheap copies of one shared state, so
// releasing a load through its loader invalidates every copy. LoadHandleBase holds a load of any type.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

enum class LoadStatus : int {
    None = 0,  // still running
    Succeeded = 1,
    Failed = 2,
};

class LoadOperation final {
public:
    LoadOperation(std::string address, std::type_index assetType, std::string assetTypeName);
    LoadOperation(const LoadOperation&) = delete;
    LoadOperation& operator=(const LoadOperation&) = delete;

    [[nodiscard]] const std::string& Address() const { return _address; }
    [[nodiscard]] std::type_index AssetType() const { return _assetType; }
    [[nodiscard]] const std::string& AssetTypeName() const { return _assetTypeName; }
    [[nodiscard]] LoadStatus Status() const { return _status; }
    [[nodiscard]] float Progress() const { return _progress; }
    [[nodiscard]] const std::string& Error() const { return _error; }
    [[nodiscard]] const std::shared_ptr<void>& Asset() const { return _asset; }
    [[nodiscard]] bool IsReleased() const { return _isReleased; }

    // The loader's side. Each does nothing once the load has finished or been released.
    void SetProgress(float progress);  // download progress, clamped to [0, 1]
    void Succeed(std::shared_ptr<void> asset);  // an asset of AssetType(); progress becomes 1
    void Fail(std::string error);

    // Drops the asset and the callbacks not run yet; every handle to this load becomes invalid.
    void Release();

    // Runs once when the load finishes; at once when it already has.
    void AddCompletedCallback(std::function<void()> callback);

private:
    void Finish();

    std::string _address;
    std::type_index _assetType;
    std::string _assetTypeName;
    LoadStatus _status = LoadStatus::None;
    float _progress = 0.0f;
    std::string _error;
    std::shared_ptr<void> _asset;
    bool _isReleased = false;
    std::vector<std::function<void()>> _callbacks;
};

class LoadHandleBase {
public:
    LoadHandleBase() = default;
    explicit LoadHandleBase(std::shared_ptr<LoadOperation> operation) : _operation(std::move(operation)) {}

    // False for a handle that never had a load, or whose load was released.
    [[nodiscard]] bool IsValid() const { return _operation && !_operation->IsReleased(); }
    // An invalid handle reads as failed, so that nobody waits on it for ever.
    [[nodiscard]] LoadStatus Status() const { return IsValid() ? _operation->Status() : LoadStatus::Failed; }
    [[nodiscard]] bool IsDone() const { return Status() != LoadStatus::None; }
    [[nodiscard]] float Progress() const { return IsValid() ? _operation->Progress() : 0.0f; }
    [[nodiscard]] const std::string& Error() const;
    [[nodiscard]] const std::string& Address() const;
    [[nodiscard]] const std::shared_ptr<LoadOperation>& Operation() const { return _operation; }

    // Runs callback once when the load finishes; at once when it is done (or the handle is invalid).
    void OnCompleted(std::function<void(const LoadHandleBase&)> callback) const;

    friend bool operator==(const LoadHandleBase& a, const LoadHandleBase& b) { return a._operation == b._operation; }

protected:
    // The callback gets the operation again when it runs; holding a handle inside it would keep a pending
    // load alive through its own callback list.
    void AddCallback(std::function<void(const std::shared_ptr<LoadOperation>&)> callback) const;

private:
    std::shared_ptr<LoadOperation> _operation;
};

template <typename T>
class LoadHandle final : public LoadHandleBase {
public:
    LoadHandle() = default;
    // A load whose asset type is not T gives an invalid handle.
    explicit LoadHandle(std::shared_ptr<LoadOperation> operation)
        : LoadHandleBase(operation && operation->AssetType() == typeid(T) ? std::move(operation) : nullptr) {}

    // The typed view of an untyped handle: invalid when the load is of another type.
    [[nodiscard]] static LoadHandle From(const LoadHandleBase& handle) { return LoadHandle(handle.Operation()); }

    // The asset, null unless the load succeeded and is still held.
    [[nodiscard]] std::shared_ptr<T> Result() const {
        if (Status() != LoadStatus::Succeeded) return nullptr;
        return std::static_pointer_cast<T>(Operation()->Asset());
    }

    void OnCompleted(std::function<void(const LoadHandle&)> callback) const {
        AddCallback([callback = std::move(callback)](const std::shared_ptr<LoadOperation>& operation) {
            callback(LoadHandle(operation));
        });
    }
};

}  // namespace engine
