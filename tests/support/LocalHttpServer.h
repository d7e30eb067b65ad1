#pragma once
// A real HTTP server on 127.0.0.1 at a free port, started and stopped by the test that owns it.
// Handlers are cpp-httplib's; a handler may hold its answer until Release, to stand for a slow host.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <httplib.h>

namespace testing_support {

class LocalHttpServer {
public:
    LocalHttpServer() = default;
    ~LocalHttpServer() { Stop(); }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    httplib::Server& Server() { return _server; }

    // Binds a free port and serves on a thread of its own until Stop.
    void Start() {
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Stop() {
        Release();
        if (_thread.joinable()) {
            _server.stop();
            _thread.join();
        }
    }
    [[nodiscard]] int Port() const { return _port; }
    [[nodiscard]] std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }

    // For a handler: waits until Release (or ten seconds, so a broken test cannot hang).
    void HoldUntilReleased() {
        std::unique_lock lock(_lock);
        _released.wait_for(lock, std::chrono::seconds(10), [this] { return _isReleased; });
    }
    void Release() {
        {
            std::lock_guard lock(_lock);
            _isReleased = true;
        }
        _released.notify_all();
    }

private:
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    std::mutex _lock;
    std::condition_variable _released;
    bool _isReleased = false;
};

}  // namespace testing_support
