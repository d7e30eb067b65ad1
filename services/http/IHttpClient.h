#pragma once
// Sends web requests. The request runs off the main thread; the caller waits on the returned handle
// from a routine and reads the answer on the frame loop. Server certificates are always verified.

#include <memory>

#include "services/http/HttpTypes.h"

namespace services::http {

class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    [[nodiscard]] virtual std::shared_ptr<HttpRequestHandle> Send(HttpRequest request) = 0;
};

// The client the game uses, one per process: the libcurl client unless a test or host put another in.
class HttpClients final {
public:
    [[nodiscard]] static IHttpClient& Current();
    // Null puts the default client back.
    static void SetCurrent(std::shared_ptr<IHttpClient> client);
};

}  // namespace services::http
