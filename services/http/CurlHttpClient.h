#pragma once
// The HTTP client over libcurl. Each request runs on a worker thread of its own; the destructor waits
// for the running ones, which their time-outs bound. Only http and https are spoken, redirects are not
// followed, no cookies are kept between requests, and peer and host verification cannot be turned off.

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "services/http/IHttpClient.h"

namespace services::http {

class CurlHttpClient final : public IHttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    [[nodiscard]] std::shared_ptr<HttpRequestHandle> Send(HttpRequest request) override;

    // Runs one request on the calling thread.
    [[nodiscard]] static HttpResponse Perform(const HttpRequest& request);

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<HttpRequestHandle> handle;
    };
    void JoinFinished();

    std::mutex _workersLock;
    std::vector<Worker> _workers;
};

}  // namespace services::http
