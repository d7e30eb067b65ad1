#pragma once
// Loads content by address (a key such as "Fonts/Japanese"), asynchronously: a load starts at once and its
// handle reports when it finishes. The loader owns the load until it is released through it.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/TypeName.h"
#include "engine/core/content/LoadHandle.h"

namespace engine {

class IContentLoader {
public:
    virtual ~IContentLoader() = default;

    template <typename T>
    [[nodiscard]] LoadHandle<T> LoadAsync(std::string_view address) {
        return LoadHandle<T>(StartLoad(address, typeid(T), TypeName<T>()));
    }

    // Starts a load of an asset of the given type. Never null: a load that cannot start fails.
    [[nodiscard]] virtual std::shared_ptr<LoadOperation> StartLoad(std::string_view address, std::type_index assetType,
                                                                   const std::string& assetTypeName) = 0;

    // Ends the load: its asset is let go and every copy of the handle becomes invalid.
    virtual void Release(const LoadHandleBase& handle) = 0;
};

}  // namespace engine
