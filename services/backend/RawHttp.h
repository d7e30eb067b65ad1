#pragma once
// One plain HTTP POST to a backend on 127.0.0.1, for tests and the benchmark that speak the protocol
// directly (wrong sessions, malformed bodies). The game uses BackendClient.h.

#include <string>

namespace services::backend {

struct RawAnswer {
    int status = 0;  // 0 when nothing answered
    std::string body;
};

[[nodiscard]] RawAnswer PostRaw(int port, const std::string& path, const std::string& body,
                                const std::string& session = {}, int timeoutSeconds = 10);

}  // namespace services::backend
