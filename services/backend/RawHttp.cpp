/*
 * Sends one JSON POST per call through a fresh client and turns the outcome into a plain
 * RawAnswer.
 */
#include "services/backend/RawHttp.h"

#include <httplib.h>

namespace services::backend {

RawAnswer PostRaw(int port, const std::string& path, const std::string& body, const std::string& session,
                  int timeoutSeconds) {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(timeoutSeconds, 0);
    httplib::Headers headers;
    if (!session.empty()) headers.emplace("Authorization", "Bearer " + session);
    auto result = client.Post(path.c_str(), headers, body, "application/json");
    // Without any response, a timed-out read included, the status stays 0.
    if (!result) return {};
    return {result->status, result->body};
}

}  // namespace services::backend
