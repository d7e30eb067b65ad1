#include "game/core/ContentExtensions.h"

#include "engine/core/content/ContentReference.h"
#include "engine/core/content/IContentLoader.h"

bool NeedToLoad(engine::ContentReferenceBase& reference, engine::IContentLoader& loader) {
    const engine::LoadHandleBase& operation = reference.OperationHandle();
    if (!operation.IsValid()) return true;
    if (operation.Status() == engine::LoadStatus::Failed) {
        reference.ReleaseAsset(loader);
        return true;
    }
    return false;
}
