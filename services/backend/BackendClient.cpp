/*
 * Sends backend calls as JSON over HTTP POST, one worker thread per call, and delivers the answers
 * from Update. Each public operation builds a body and hands Send two callbacks; the worker stores
 * the raw answer in a shared Call record, and Update judges it and runs a callback on its own
 * caller's thread. The mutex guards the call list and the result fields. Update must be called
 * regularly, since without it no callback runs and no time-out is noticed.
 */
#include "services/backend/BackendClient.h"

#include <utility>

#include <httplib.h>

#include "services/backend/BackendProtocol.h"

namespace services::backend {

namespace {

using Json = nlohmann::json;

// Codes for failures the backend did not describe itself: kOffline when no address is set,
// kUnreachable for transport errors, time-outs and answers that cannot be used. An integer code in
// an error answer replaces them.
constexpr int kOffline = -1;
constexpr int kUnreachable = -2;

}  // namespace

std::string BackendError::GenerateErrorReport() const {
    return error + " (" + std::to_string(code) + "): " + message;
}

// Shared by the client's list and the worker, so the record outlives whichever lets go first. An
// empty transportError on a finished call means that an HTTP answer came, with whatever status.
struct HttpBackendClient::Call {
    std::thread worker;
    bool finished = false;   // the worker has its answer (guarded by the client's mutex)
    bool abandoned = false;  // timed out: the answer, when it comes, is dropped
    int status = 0;
    std::string body;
    std::string transportError;
    std::chrono::steady_clock::time_point deadline;
    Success success;
    ErrorCallback failed;
};

HttpBackendClient::HttpBackendClient(std::string baseUrl, std::chrono::milliseconds timeout)
    : _baseUrl(std::move(baseUrl)), _timeout(timeout) {}

// Waits for the listed workers, abandoned ones included, because a worker uses the client's mutex.
// Undelivered answers are dropped without a callback. The list is swapped out first so the joins
// run without the lock, which a worker needs in order to finish.
HttpBackendClient::~HttpBackendClient() {
    std::list<std::shared_ptr<Call>> calls;
    {
        std::lock_guard lock(_mutex);
        calls.swap(_calls);
    }
    for (auto& call : calls) {
        if (call->worker.joinable()) call->worker.join();
    }
}

int HttpBackendClient::PendingCalls() const {
    std::lock_guard lock(_mutex);
    int pending = 0;
    // A timed-out call stays listed until its worker ends, but no longer counts as pending.
    for (const auto& call : _calls) pending += call->abandoned ? 0 : 1;
    return pending;
}

void HttpBackendClient::Send(const std::string& path, Json body, Success success, ErrorCallback failed) {
    auto call = std::make_shared<Call>();
    call->success = std::move(success);
    call->failed = std::move(failed);
    // The deadline covers the whole call from here, while the HTTP client applies the timeout to
    // connecting, reading and writing separately, so a worker can outlive it.
    call->deadline = std::chrono::steady_clock::now() + _timeout;
    if (_baseUrl.empty()) {
        // Queued as already finished instead of failing at once, so the callback still comes from
        // Update and never from inside Send.
        call->finished = true;
        call->transportError = "offline";
        std::lock_guard lock(_mutex);
        _calls.push_back(call);
        return;
    }
    std::string payload = body.dump();
    // Copied on the calling thread, because a login answer delivered by Update changes _session
    // while workers run. A call sent before that delivery carries the earlier session, or none.
    std::string session = _session;
    {
        std::lock_guard lock(_mutex);
        _calls.push_back(call);
    }
    // The worker holds only the call's own record and copies of what it sends.
    call->worker = std::thread([this, call, path, payload = std::move(payload), session = std::move(session),
                                baseUrl = _baseUrl, timeout = _timeout] {
        httplib::Client client(baseUrl);
        // The library takes whole seconds plus the rest in microseconds: 2500 ms becomes 2 s and
        // 500000 microseconds.
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
        const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(timeout - seconds);
        client.set_connection_timeout(seconds.count(), micros.count());
        client.set_read_timeout(seconds.count(), micros.count());
        client.set_write_timeout(seconds.count(), micros.count());
        httplib::Headers headers;
        if (!session.empty()) headers.emplace("Authorization", "Bearer " + session);
        auto result = client.Post(path.c_str(), headers, payload, "application/json");
        std::lock_guard lock(_mutex);
        if (result) {
            call->status = result->status;
            call->body = result->body;
        } else {
            call->transportError = httplib::to_string(result.error());
        }
        // Set last and under the lock, so Update sees the complete answer and its join has almost
        // nothing to wait for.
        call->finished = true;
    });
}

void HttpBackendClient::Update() {
    std::vector<std::shared_ptr<Call>> ready;
    std::vector<std::shared_ptr<Call>> timedOut;
    {
        std::lock_guard lock(_mutex);
        const auto now = std::chrono::steady_clock::now();
        for (auto it = _calls.begin(); it != _calls.end();) {
            auto& call = *it;
            // Tested before the deadline, so an answer that is already here wins: with a 10 s
            // timeout, one stored at 9.9 s is still delivered if Update next runs at 10.1 s.
            if (call->finished) {
                if (!call->abandoned) ready.push_back(call);
                else if (call->worker.joinable()) timedOut.push_back(call);  // joined below, answer dropped
                it = _calls.erase(it);
                continue;
            }
            if (!call->abandoned && now >= call->deadline) {
                // The running request is not cancelled. Its record stays listed for a later join,
                // and a separate finished record holding just the failure callback reports the
                // time-out now. The flag keeps this from happening twice.
                call->abandoned = true;
                auto failed = call->failed;
                // Delivered below, outside the lock.
                ready.push_back(std::make_shared<Call>());
                ready.back()->finished = true;
                ready.back()->transportError = "timed out";
                ready.back()->failed = std::move(failed);
            }
            ++it;
        }
    }
    // Joining is required: destroying a std::thread that is still joinable would end the program.
    for (auto& call : timedOut) call->worker.join();
    // Callbacks run without the lock, so they may start new calls, which Send adds to the list for
    // a later Update.
    for (auto& call : ready) {
        if (call->worker.joinable()) call->worker.join();
        if (!call->transportError.empty()) {
            const bool offline = call->transportError == "offline";
            BackendError error{offline ? kOffline : kUnreachable, 0, offline ? "Offline" : "Unreachable",
                               offline ? "No game backend is configured" : "The backend could not be reached: " +
                                                                               call->transportError};
            if (call->transportError == "timed out") error = {kUnreachable, 0, "RequestTimedOut",
                                                              "The backend did not answer in time"};
            if (call->failed) call->failed(error);
            continue;
        }
        // With exceptions off, bad JSON gives a discarded value, which is not an object: a 200
        // answer then fails as BadAnswer, and another status keeps its HttpError.
        Json answer = Json::parse(call->body, nullptr, false);
        if (call->status != 200) {
            BackendError error{kUnreachable, call->status, "HttpError", "HTTP status " + std::to_string(call->status)};
            if (answer.is_object() && answer.contains("code") && answer["code"].is_number_integer()) {
                error.code = answer["code"].get<int>();
                error.error = answer.value("error", std::string());
                error.message = answer.value("errorMessage", std::string());
            }
            if (call->failed) call->failed(error);
            continue;
        }
        if (!answer.is_object()) {
            if (call->failed) call->failed({kUnreachable, call->status, "BadAnswer", "The answer is not JSON"});
            continue;
        }
        if (call->success) call->success(answer);
    }
}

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
             // Update guarantees an object but no particular key, so a 200 answer without a
             // session must fail here; that is why failed is copied into this callback as well as
             // passed to Send.
             if (!answer.contains("sessionToken") || !answer["sessionToken"].is_string()) {
                 if (failed) failed({kUnreachable, 200, "BadAnswer", "The login answer carries no session"});
                 return;
             }
             // Stored before done runs, so calls started inside done already carry the new
             // session.
             _session = answer["sessionToken"].get<std::string>();
             if (done) done({answer.value("playerId", std::string()), answer.value("newlyCreated", false)});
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
    // No keys leaves the field out, whereas an empty list is sent as [].
    if (keys) body["keys"] = *keys;
    Send(std::string(routes::GetPlayerData), std::move(body),
         [done = std::move(done), failed](const Json& answer) {
             GetUserDataResult result;
             // The conditional makes a copy whose life the reference extends. Missing data gives
             // null, which fails the object test below.
             const Json& data = answer.contains("data") ? answer["data"] : Json();
             if (!data.is_object()) {
                 if (failed) failed({kUnreachable, 200, "BadAnswer", "The player data answer has no records"});
                 return;
             }
             for (auto it = data.begin(); it != data.end(); ++it) {
                 // Entries without a string value are skipped, so one malformed record does not
                 // fail the rest.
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
             // An error inside the script still arrives through done, in result.error; failed is
             // for calls that got no usable answer.
             result.result = answer.contains("result") ? answer["result"] : Json();
             if (answer.contains("error") && answer["error"].is_object()) {
                 const Json& e = answer["error"];
                 result.error = ScriptError{e.value("name", std::string()), e.value("message", std::string()),
                                            e.value("stackTrace", std::string())};
             }
             if (answer.contains("logs") && answer["logs"].is_array()) {
                 for (const auto& log : answer["logs"]) {
                     if (!log.is_object()) continue;
                     result.logs.push_back({log.value("data", std::string()), log.value("level", std::string()),
                                            log.value("message", std::string())});
                 }
             }
             if (done) done(result);
         },
         std::move(failed));
}

void HttpBackendClient::UpdatePlayerStatistic(const std::string& board, std::int64_t score,
                                              std::function<void()> done, ErrorCallback failed) {
    // The braces form key and value pairs: board b with score 5 sends {"board":"b","score":5}. The
    // answer's content is ignored.
    Send(std::string(routes::PostScore), Json{{"board", board}, {"score", score}},
         [done = std::move(done)](const Json&) { if (done) done(); }, std::move(failed));
}

}  // namespace services::backend
