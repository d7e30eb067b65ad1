#pragma once
// The game backend: an HTTP server (cpp-httplib) over an IBackendStore. It answers the routes of
// BackendProtocol.h with JSON bodies, opens a random bearer session at every login and checks it on every
// other call, and runs the two server functions on the session's own player only. Device identities prove
// themselves with the install's secret (stored hashed), sign-in identities with a token signed by the
// sign-in service; a force link moves only an identity the caller proved, and a token links once.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "services/backend/IBackendStore.h"

namespace httplib {
class Server;
}

namespace services::backend {

struct BackendServerSettings {
    std::string address = "127.0.0.1";
    int port = 0;                   // 0: any free port (see Port)
    std::string signInKeyHex;       // the sign-in service's signing key; empty: sign-in tokens are refused
    std::int64_t sessionSeconds = 24 * 60 * 60;
    std::size_t maxBodyBytes = 1 << 20;
    std::function<void(const std::string&)> log;  // one line per event; never given a secret
};

// Switches that make the server misbehave on purpose, for tests of the game's error paths. Safe to change
// while the server runs.
struct BackendFaults {
    std::atomic<int> delayMilliseconds{0};    // every answer waits this long first
    std::atomic<bool> neverAnswer{false};     // requests wait until this is cleared or the server stops
    std::atomic<bool> scriptError{false};     // server functions answer a script error
    std::atomic<int> loginErrorCode{0};       // when set, every login answers this code (1001, 1322, ...)

    // The nth player-data update from now (1 the next one) fails with ServiceUnavailable.
    void FailNthUpdate(int n);
    void ClearUpdateFailures();

private:
    friend class BackendServer;
    bool ShouldFailUpdate();  // counts one update
    std::mutex _mutex;
    int _updatesSeen = 0;
    std::set<int> _failingUpdates;
};

class BackendServer {
public:
    BackendServer(std::shared_ptr<IBackendStore> store, BackendServerSettings settings);
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    // Binds and starts answering on a thread of its own; false when the address cannot be bound.
    bool Start();
    // Blocks answering until Stop (the program's main loop); false when the address cannot be bound.
    bool Run();
    void Stop();

    [[nodiscard]] int Port() const { return _port; }
    [[nodiscard]] std::string BaseUrl() const;
    [[nodiscard]] BackendFaults& Faults() { return _faults; }

private:
    bool Bind();
    void Routes();
    void HoldIfAsked();

    std::shared_ptr<IBackendStore> _store;
    BackendServerSettings _settings;
    BackendFaults _faults;
    std::unique_ptr<httplib::Server> _http;
    std::thread _thread;
    int _port = 0;
    std::mutex _holdMutex;
    std::condition_variable _holdChanged;
    std::atomic<bool> _stopping{false};
};

}  // namespace services::backend
