#pragma once
// A reference to content by address, with the handle of its current load, if any. Screens keep one per
// asset they may need (a font per language) and load it only when needed.

#include <memory>
#include <string>
#include <utility>

#include "engine/core/content/IContentLoader.h"
#include "engine/core/content/LoadHandle.h"

namespace engine {

class ContentReferenceBase {
public:
    ContentReferenceBase() = default;
    explicit ContentReferenceBase(std::string address) : _address(std::move(address)) {}
    virtual ~ContentReferenceBase() = default;

    [[nodiscard]] const std::string& Address() const { return _address; }
    // The current load; an invalid handle when none was started or it was released.
    [[nodiscard]] const LoadHandleBase& OperationHandle() const { return _operation; }

    // Releases the current load through the loader and forgets it, so that a fresh load can start.
    void ReleaseAsset(IContentLoader& loader);

protected:
    void SetOperation(LoadHandleBase operation) { _operation = std::move(operation); }

private:
    std::string _address;
    LoadHandleBase _operation;
};

template <typename T>
class ContentReference final : public ContentReferenceBase {
public:
    using ContentReferenceBase::ContentReferenceBase;

    // Starts a load unless the current one is still valid, and returns the current load.
    LoadHandle<T> LoadAssetAsync(IContentLoader& loader) {
        if (!OperationHandle().IsValid()) SetOperation(loader.LoadAsync<T>(Address()));
        return Handle();
    }

    [[nodiscard]] LoadHandle<T> Handle() const { return LoadHandle<T>::From(OperationHandle()); }
    // The loaded asset, null until the current load has succeeded.
    [[nodiscard]] std::shared_ptr<T> Asset() const { return Handle().Result(); }
};

}  // namespace engine
