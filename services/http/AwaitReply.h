#pragma once

#include <memory>

#include "engine/core/Routine.h"
#include "services/http/HttpTypes.h"

namespace services::http {

// The margin a request is given, beyond its own time-out, before its caller stops waiting for it.
inline constexpr float ReplyGraceSeconds = 5.0f;

// Waits a frame at a time until the request is done, or until its own time-out plus the grace has
// passed in unscaled time; the caller reads IsDone() afterwards to tell the two apart. A request that
// is already done is not waited for at all.
engine::Routine AwaitReply(std::shared_ptr<HttpRequestHandle> handle);

}  // namespace services::http
