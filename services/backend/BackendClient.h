#pragma once
// The game's client of the game backend (BackendServer.h): logins, links, player data, server functions
// and leaderboards as JSON over HTTP. Each call runs on a worker thread of its own and its callback is
// handed to the main thread by Update, which the owner calls every frame. A call that has not answered
// within the time-out (real time) ends with a time-out error and its late answer is dropped. With no
// base address configured the client is offline: every call fails at the next Update with code -1.
//
// The session token lives in memory only; ForgetAllCredentials drops it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/backend/BackendTypes.h"

namespace services::backend {

struct BackendError {
    int code = 0;           // BackendErrorCode; -1 offline, -2 timed out or unreachable
    int httpStatus = 0;
    std::string error;
    std::string message;
    // "<error> (<code>): <message>", as the game logs it.
    [[nodiscard]] std::string GenerateErrorReport() const;
};

using ErrorCallback = std::function<void(const BackendError&)>;

struct LoginAnswer {
    std::string playerId;
    bool newlyCreated = false;
};

// One identity and its proof: a device with its install secret, or a sign-in token.
struct IdentityProof {
    LoginIdentityProvider kind = LoginIdentityProvider::AndroidDevice;
    std::string id;      // device kinds
    std::string secret;  // device kinds: the install's secret, never logged
    std::string token;   // sign-in kinds
};

struct ScriptLogStatement {
    std::string data;
    std::string level;
    std::string message;
};

struct ScriptError {
    std::string name;
    std::string message;
    std::string stackTrace;
};

struct FunctionResult {
    nlohmann::json result;
    std::optional<ScriptError> error;
    std::vector<ScriptLogStatement> logs;
};

class IBackendClient {
public:
    virtual ~IBackendClient() = default;

    virtual void SetTitleId(std::string titleId) = 0;
    [[nodiscard]] virtual bool IsClientLoggedIn() const = 0;
    [[nodiscard]] virtual bool IsConfigured() const = 0;
    virtual void ForgetAllCredentials() = 0;

    virtual void Login(const IdentityProof& identity, bool createAccount, std::function<void(const LoginAnswer&)> done,
                       ErrorCallback failed) = 0;
    virtual void Link(const IdentityProof& identity, bool force, std::function<void()> done, ErrorCallback failed) = 0;
    // Device kinds name the id; sign-in kinds remove every identity of the kind from the account.
    virtual void Unlink(LoginIdentityProvider kind, const std::string& id, std::function<void()> done,
                        ErrorCallback failed) = 0;
    // All records when no keys are given.
    virtual void GetUserData(const std::optional<std::vector<std::string>>& keys,
                             std::function<void(const GetUserDataResult&)> done, ErrorCallback failed) = 0;
    virtual void UpdateUserData(const std::map<std::string, std::string>& data, std::function<void()> done,
                                ErrorCallback failed) = 0;
    virtual void ExecuteFunction(const std::string& name, std::function<void(const FunctionResult&)> done,
                                 ErrorCallback failed) = 0;
    virtual void UpdatePlayerStatistic(const std::string& board, std::int64_t score, std::function<void()> done,
                                       ErrorCallback failed) = 0;

    // Hands finished calls to their callbacks; the owner calls it every frame on the main thread.
    virtual void Update() = 0;
};

class HttpBackendClient final : public IBackendClient {
public:
    // baseUrl "http://127.0.0.1:8642"; empty for offline.
    HttpBackendClient(std::string baseUrl, std::chrono::milliseconds timeout);
    ~HttpBackendClient() override;
    HttpBackendClient(const HttpBackendClient&) = delete;
    HttpBackendClient& operator=(const HttpBackendClient&) = delete;

    void SetTitleId(std::string titleId) override { _titleId = std::move(titleId); }
    [[nodiscard]] const std::string& TitleId() const { return _titleId; }
    [[nodiscard]] bool IsClientLoggedIn() const override { return !_session.empty(); }
    [[nodiscard]] bool IsConfigured() const override { return !_baseUrl.empty(); }
    void ForgetAllCredentials() override { _session.clear(); }
    // Calls still waiting for their answer.
    [[nodiscard]] int PendingCalls() const;
    // For tests: the session token (secret), to try it where it does not belong.
    [[nodiscard]] const std::string& SessionTokenForTests() const { return _session; }

    void Login(const IdentityProof& identity, bool createAccount, std::function<void(const LoginAnswer&)> done,
               ErrorCallback failed) override;
    void Link(const IdentityProof& identity, bool force, std::function<void()> done, ErrorCallback failed) override;
    void Unlink(LoginIdentityProvider kind, const std::string& id, std::function<void()> done,
                ErrorCallback failed) override;
    void GetUserData(const std::optional<std::vector<std::string>>& keys,
                     std::function<void(const GetUserDataResult&)> done, ErrorCallback failed) override;
    void UpdateUserData(const std::map<std::string, std::string>& data, std::function<void()> done,
                        ErrorCallback failed) override;
    void ExecuteFunction(const std::string& name, std::function<void(const FunctionResult&)> done,
                         ErrorCallback failed) override;
    void UpdatePlayerStatistic(const std::string& board, std::int64_t score, std::function<void()> done,
                               ErrorCallback failed) override;
    void Update() override;

private:
    struct Call;
    using Success = std::function<void(const nlohmann::json&)>;
    void Send(const std::string& path, nlohmann::json body, Success success, ErrorCallback failed);

    std::string _baseUrl;
    std::chrono::milliseconds _timeout;
    std::string _titleId;
    std::string _session;
    mutable std::mutex _mutex;
    std::list<std::shared_ptr<Call>> _calls;
};

}  // namespace services::backend
