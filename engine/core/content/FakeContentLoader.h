#pragma once
// A content loader for tests. Each address is ready (its loads succeed at once), failing (they fail at
// once) or pending (they wait until the test completes, fails or moves them on). Nothing advances by
// itself: there are no threads and no clocks.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/TypeName.h"
#include "engine/core/content/IContentLoader.h"

namespace engine {

class FakeContentLoader final : public IContentLoader {
public:
    template <typename T>
    void Register(std::string address, std::shared_ptr<T> asset) {
        SetEntry(std::move(address), Mode::Ready, std::move(asset), typeid(T), TypeName<T>(), {});
    }
    template <typename T>
    void RegisterPending(std::string address, std::shared_ptr<T> asset) {
        SetEntry(std::move(address), Mode::Pending, std::move(asset), typeid(T), TypeName<T>(), {});
    }
    void RegisterFailure(std::string address, std::string error);

    // The pending loads of an address: progress, success (later loads then succeed at once) or failure
    // (later loads wait again).
    void SetProgress(std::string_view address, float progress);
    void Complete(std::string_view address);
    void Fail(std::string_view address, std::string error);

    [[nodiscard]] int LoadCount(std::string_view address) const;
    [[nodiscard]] int PendingCount(std::string_view address) const;
    [[nodiscard]] int ReleaseCount() const { return _releaseCount; }

    [[nodiscard]] std::shared_ptr<LoadOperation> StartLoad(std::string_view address, std::type_index assetType,
                                                           const std::string& assetTypeName) override;
    void Release(const LoadHandleBase& handle) override;

private:
    enum class Mode : int { Ready = 0, Failing = 1, Pending = 2 };

    struct Entry {
        Mode mode = Mode::Ready;
        std::shared_ptr<void> asset;
        std::type_index type = typeid(void);
        std::string typeName;
        std::string error;
        int loads = 0;
    };

    void SetEntry(std::string address, Mode mode, std::shared_ptr<void> asset, std::type_index type,
                  std::string typeName, std::string error);
    // Takes the pending loads of an address out of the pending list.
    std::vector<std::shared_ptr<LoadOperation>> TakePending(std::string_view address);

    std::map<std::string, Entry, std::less<>> _entries;
    std::vector<std::shared_ptr<LoadOperation>> _pending;
    int _releaseCount = 0;
};

}  // namespace engine
