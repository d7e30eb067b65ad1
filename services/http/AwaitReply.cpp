/*
 * Polls the handle once per frame while holding a shared pointer to it; with the default timeout
 * of 10, polling stops after 15 seconds.
 */
#include "services/http/AwaitReply.h"

#include <utility>

#include "engine/core/Time.h"

namespace services::http {

engine::Routine AwaitReply(std::shared_ptr<HttpRequestHandle> handle) {
    const float limit = static_cast<float>(handle->Request().timeoutSeconds) + ReplyGraceSeconds;
    float waited = 0.0f;
    while (!handle->IsDone() && waited < limit) {
        co_await engine::NextFrame();
        waited += engine::Time::UnscaledDeltaTime();
    }
}

}  // namespace services::http
