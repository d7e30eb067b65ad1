#pragma once
// Small helpers over content references.

namespace engine {
class ContentReferenceBase;
class IContentLoader;
}  // namespace engine

// True when the reference has to be loaded: it holds no valid load, or its load failed (that load is
// released here, so that the caller can start a fresh one). A load still running or done gives false, so
// a second load is not started.
[[nodiscard]] bool NeedToLoad(engine::ContentReferenceBase& reference, engine::IContentLoader& loader);
