#pragma once
// A real backend on 127.0.0.1, on a free port, over a temporary database, for the tests of the backend
// and of the game's client; and a raw JSON caller for it.

#include <memory>
#include <optional>
#include <ctime>
#include <string>

#include <nlohmann/json.hpp>

#include "services/backend/BackendServer.h"
#include "services/backend/RawHttp.h"
#include "services/backend/Secrets.h"
#include "services/backend/SqliteBackendStore.h"
#include "tests/engine/storage/TempFolder.h"

namespace services::backend::test_support {

// A fixed key for tests only; a deployment reads its own from a setting.
inline constexpr const char* kTestSignInKey = "8f1c2a9e4b7d6035f1e2d3c4b5a69788f1c2a9e4b7d6035f1e2d3c4b5a697880";

class TestBackend {
public:
    TestBackend() {
        store = std::make_shared<SqliteBackendStore>((folder.Path() / "backend.db").string());
        BackendServerSettings settings;
        settings.signInKeyHex = kTestSignInKey;
        server = std::make_unique<BackendServer>(store, settings);
        started = server->Start();
    }

    struct Answer {
        int status = 0;
        nlohmann::json body;
        [[nodiscard]] int Code() const { return body.is_object() ? body.value("code", 0) : -1; }
    };

    Answer Post(const std::string& path, const std::string& body, const std::string& session = {}) {
        RawAnswer answer = PostRaw(server->Port(), path, body, session);
        if (answer.status == 0) return {};
        return {answer.status, nlohmann::json::parse(answer.body, nullptr, false)};
    }
    Answer Post(std::string_view path, const nlohmann::json& body, const std::string& session = {}) {
        return Post(std::string(path), body.dump(), session);
    }

    static std::string SignInToken(const std::string& subject, std::int64_t lifetimeSeconds = 600) {
        SignInClaims claims{subject, RandomHex(16), static_cast<std::int64_t>(std::time(nullptr)) + lifetimeSeconds};
        return *SignSignInToken(kTestSignInKey, claims);
    }

    engine::test_support::TempFolder folder;
    std::shared_ptr<SqliteBackendStore> store;
    std::unique_ptr<BackendServer> server;
    bool started = false;
};

}  // namespace services::backend::test_support
