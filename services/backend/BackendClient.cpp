#include "services/backend/BackendClient.h"

#include <utility>

#include "services/http/HttpTypes.h"
#include "services/http/IHttpClient.h"

#include "services/backend/BackendProtocol.h"

namespace services::backend {

namespace {

using Json = nlohmann::json;

constexpr int kOffline = -1;
constexpr int kUnreachable = -2;

}  // namespace

std::string BackendError::GenerateErrorReport() const {
    return error + " (" + std::to_string(code) + "): " + message;
}

struct HttpBackendClient::Call {
    std::shared_ptr<services::http::HttpRequestHandle> request;  // null when offline
    std::chrono::steady_clock::time_point deadline;
    Success success;
    ErrorCallback failed;
};

HttpBackendClient::HttpBackendClient(std::string baseUrl, std::chrono::milliseconds timeout,
                                     std::shared_ptr<services::http::IHttpClient> http)
    : _baseUrl(std::move(baseUrl)), _timeout(timeout), _http(std::move(http)) {
    while (!_baseUrl.empty() && _baseUrl.back() == '/') _baseUrl.pop_back();
}

HttpBackendClient::~HttpBackendClient() = default;

services::http::IHttpClient& HttpBackendClient::Http() const {
    return _http ? *_http : services::http::HttpClients::Current();
}

int HttpBackendClient::PendingCalls() const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(_calls.size());
}

void HttpBackendClient::Send(const std::string& path, Json body, Success success, ErrorCallback failed) {
    auto call = std::make_shared<Call>();
    call->success = std::move(success);
    call->failed = std::move(failed);
    call->deadline = std::chrono::steady_clock::now() + _timeout;
    if (!_baseUrl.empty()) {
        services::http::HttpRequest request;
        request.method = "POST";
        request.url = _baseUrl + path;
        request.headers.emplace_back("Content-Type", "application/json");
        if (!_session.empty()) request.headers.emplace_back("Authorization", "Bearer " + _session);
        request.body = body.dump();
        request.timeoutSeconds = std::chrono::duration<double>(_timeout).count();
        call->request = Http().Send(std::move(request));
    }
    std::lock_guard lock(_mutex);
    _calls.push_back(std::move(call));
}

void HttpBackendClient::Update() {
    // Finished and timed-out calls leave the list first, so a callback may start new calls.
    std::vector<std::pair<std::shared_ptr<Call>, BackendError>> failures;
    std::vector<std::shared_ptr<Call>> answered;
    {
        std::lock_guard lock(_mutex);
        const auto now = std::chrono::steady_clock::now();
        for (auto it = _calls.begin(); it != _calls.end();) {
            const auto& call = *it;
            if (!call->request) {
                failures.emplace_back(call, BackendError{kOffline, 0, "Offline", "No game backend is configured"});
            } else if (call->request->IsDone()) {
                answered.push_back(call);
            } else if (now >= call->deadline) {
                // Abandoned: the web client's own time-out ends the request; its answer is never read.
                failures.emplace_back(call,
                                      BackendError{kUnreachable, 0, "RequestTimedOut", "The backend did not answer in time"});
            } else {
                ++it;
                continue;
            }
            it = _calls.erase(it);
        }
    }
    for (auto& [call, error] : failures) {
        if (call->failed) call->failed(error);
    }
    for (auto& call : answered) {
        const services::http::HttpResponse& response = call->request->Response();
        if (response.networkError) {
            if (call->failed) {
                call->failed({kUnreachable, 0, "Unreachable", "The backend could not be reached: " + response.error});
            }
            continue;
        }
        Json answer = Json::parse(response.body, nullptr, false);
        const int status = static_cast<int>(response.status);
        if (status != 200) {
            BackendError error{kUnreachable, status, "HttpError", "HTTP status " + std::to_string(status)};
            if (answer.is_object() && answer.contains("code") && answer["code"].is_number_integer()) {
                error.code = answer["code"].get<int>();
                if (answer.contains("error") && answer["error"].is_string()) error.error = answer["error"].get<std::string>();
                if (answer.contains("errorMessage") && answer["errorMessage"].is_string()) {
                    error.message = answer["errorMessage"].get<std::string>();
                }
            }
            if (call->failed) call->failed(error);
            continue;
        }
        if (!answer.is_object()) {
            if (call->failed) call->failed({kUnreachable, status, "BadAnswer", "The answer is not JSON"});
            continue;
        }
        if (call->success) call->success(answer);
    }
}

namespace {

// A text field of an answer, or empty when it is missing or of another kind.
std::string TextOf(const Json& answer, const char* name) {
    auto it = answer.find(name);
    return it != answer.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

namespace {

Json ProofBody(const IdentityProof& identity) {
    Json body{{"kind", std::string(IdentityKindName(identity.kind))}};
    if (IsDeviceKind(identity.kind)) {
        body["id"] = identity.id;
        body["secret"] = identity.secret;
    } else {
        body["token"] = identity.token;
    }
    return body;
}

}  // namespace

void HttpBackendClient::Login(const IdentityProof& identity, bool createAccount,
                              std::function<void(const LoginAnswer&)> done, ErrorCallback failed) {
    Json body = ProofBody(identity);
    body["createAccount"] = createAccount;
    body["titleId"] = _titleId;
    Send(std::string(routes::Login), std::move(body),
         [this, done = std::move(done), failed](const Json& answer) {
             if (!answer.contains("sessionToken") || !answer["sessionToken"].is_string()) {
                 if (failed) failed({kUnreachable, 200, "BadAnswer", "The login answer carries no session"});
                 return;
             }
             _session = answer["sessionToken"].get<std::string>();
             const bool created = answer.contains("newlyCreated") && answer["newlyCreated"].is_boolean() &&
                                  answer["newlyCreated"].get<bool>();
             if (done) done({TextOf(answer, "playerId"), created});
         },
         failed);
}

void HttpBackendClient::Link(const IdentityProof& identity, bool force, std::function<void()> done,
                             ErrorCallback failed) {
    Json body = ProofBody(identity);
    body["force"] = force;
    Send(std::string(routes::Link), std::move(body), [done = std::move(done)](const Json&) { if (done) done(); },
         std::move(failed));
}

void HttpBackendClient::Unlink(LoginIdentityProvider kind, const std::string& id, std::function<void()> done,
                               ErrorCallback failed) {
    Json body{{"kind", std::string(IdentityKindName(kind))}};
    if (IsDeviceKind(kind)) body["id"] = id;
    Send(std::string(routes::Unlink), std::move(body), [done = std::move(done)](const Json&) { if (done) done(); },
         std::move(failed));
}

void HttpBackendClient::GetUserData(const std::optional<std::vector<std::string>>& keys,
                                    std::function<void(const GetUserDataResult&)> done, ErrorCallback failed) {
    Json body = Json::object();
    if (keys) body["keys"] = *keys;
    Send(std::string(routes::GetPlayerData), std::move(body),
         [done = std::move(done), failed](const Json& answer) {
             GetUserDataResult result;
             const Json& data = answer.contains("data") ? answer["data"] : Json();
             if (!data.is_object()) {
                 if (failed) failed({kUnreachable, 200, "BadAnswer", "The player data answer has no records"});
                 return;
             }
             for (auto it = data.begin(); it != data.end(); ++it) {
                 if (it->is_object() && it->contains("value") && (*it)["value"].is_string()) {
                     result.Data[it.key()] = UserDataRecord{(*it)["value"].get<std::string>()};
                 }
             }
             if (done) done(result);
         },
         failed);
}

void HttpBackendClient::UpdateUserData(const std::map<std::string, std::string>& data, std::function<void()> done,
                                       ErrorCallback failed) {
    Send(std::string(routes::UpdatePlayerData), Json{{"data", data}},
         [done = std::move(done)](const Json&) { if (done) done(); }, std::move(failed));
}

void HttpBackendClient::ExecuteFunction(const std::string& name, std::function<void(const FunctionResult&)> done,
                                        ErrorCallback failed) {
    Send(std::string(routes::ExecuteFunction), Json{{"name", name}},
         [done = std::move(done)](const Json& answer) {
             FunctionResult result;
             result.result = answer.contains("result") ? answer["result"] : Json();
             if (answer.contains("error") && answer["error"].is_object()) {
                 const Json& e = answer["error"];
                 result.error = ScriptError{TextOf(e, "name"), TextOf(e, "message"), TextOf(e, "stackTrace")};
             }
             if (answer.contains("logs") && answer["logs"].is_array()) {
                 for (const auto& log : answer["logs"]) {
                     if (!log.is_object()) continue;
                     result.logs.push_back({TextOf(log, "data"), TextOf(log, "level"), TextOf(log, "message")});
                 }
             }
             if (done) done(result);
         },
         std::move(failed));
}

void HttpBackendClient::UpdatePlayerStatistic(const std::string& board, std::int64_t score,
                                              std::function<void()> done, ErrorCallback failed) {
    Send(std::string(routes::PostScore), Json{{"board", board}, {"score", score}},
         [done = std::move(done)](const Json&) { if (done) done(); }, std::move(failed));
}

void HttpBackendClient::GetLeaderboard(const std::string& board, int count,
                                       std::function<void(const std::vector<LeaderboardEntry>&)> done,
                                       ErrorCallback failed) {
    Send(std::string(routes::GetLeaderboard), Json{{"board", board}, {"count", count}},
         [done = std::move(done), failed](const Json& answer) {
             if (!answer.contains("entries") || !answer["entries"].is_array()) {
                 if (failed) failed({kUnreachable, 200, "BadAnswer", "The leaderboard answer has no entries"});
                 return;
             }
             std::vector<LeaderboardEntry> entries;
             for (const auto& entry : answer["entries"]) {
                 if (!entry.is_object() || !entry.contains("score") || !entry["score"].is_number_integer()) continue;
                 LeaderboardEntry read{TextOf(entry, "playerId"), entry["score"].get<std::int64_t>(), 0};
                 if (entry.contains("position") && entry["position"].is_number_integer()) {
                     read.position = entry["position"].get<int>();
                 }
                 entries.push_back(std::move(read));
             }
             if (done) done(entries);
         },
         failed);
}

}  // namespace services::backend
