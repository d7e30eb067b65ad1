#pragma once
// A web request and its answer as the game sees them, and the handle a routine waits on while the
// request runs elsewhere. The handle is an engine async operation: `co_await handle;` in a routine
// resumes on the frame loop once the answer is in, so the answer is only ever read on the main thread.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"

namespace services::http {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    HttpHeaders headers;
    std::string body;
    // The whole request, connection included, must finish within this time or it fails as a time-out.
    double timeoutSeconds = 10.0;
};

struct HttpResponse {
    // True when no HTTP answer came back at all (no connection, time-out, refused certificate).
    bool networkError = false;
    // The transport's error text for a network error, else the status line's meaning for an error status.
    std::string error;
    long status = 0;
    HttpHeaders headers;
    std::string body;

    [[nodiscard]] bool IsHttpError() const { return !networkError && (status < 200 || status >= 300); }
    [[nodiscard]] bool Succeeded() const { return !networkError && !IsHttpError(); }
    // The first header of that name, compared without regard to case; empty when there is none.
    [[nodiscard]] std::string Header(std::string_view name) const;
};

// One request in flight. Written once by whoever runs the request, read on the main thread after IsDone.
class HttpRequestHandle final : public engine::IAsyncOperation {
public:
    explicit HttpRequestHandle(HttpRequest request) : _request(std::move(request)) {}

    [[nodiscard]] bool IsDone() const override { return _done.load(std::memory_order_acquire); }
    [[nodiscard]] const HttpRequest& Request() const { return _request; }
    // Only meaningful once IsDone.
    [[nodiscard]] const HttpResponse& Response() const { return _response; }

    // Called once, from any thread.
    void Finish(HttpResponse response) {
        std::lock_guard lock(_finishing);
        if (_done.load(std::memory_order_relaxed)) return;
        _response = std::move(response);
        _done.store(true, std::memory_order_release);
    }

private:
    HttpRequest _request;
    HttpResponse _response;
    std::mutex _finishing;
    std::atomic<bool> _done{false};
};

}  // namespace services::http
