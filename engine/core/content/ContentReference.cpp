/*
 * Gives a valid load back to its loader, then empties the handle.
 */
#include "engine/core/content/ContentReference.h"

namespace engine {

void ContentReferenceBase::ReleaseAsset(IContentLoader& loader) {
    if (_operation.IsValid()) loader.Release(_operation);
    _operation = LoadHandleBase();
}

}  // namespace engine
