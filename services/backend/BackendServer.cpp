/*
 * Answers the backend's HTTP routes from a store. Routes registers each POST handler through one
 * wrapper, which applies the hold switches, checks the session, parses the body and turns whatever
 * the handler returns or throws into a JSON answer. Handlers refuse by throwing through Refuse, so
 * they hold no error plumbing of their own. Start listens on a thread of its own and Run on the
 * caller's; both bind first, and Stop releases held requests before it joins that thread.
 */
#include "services/backend/BackendServer.h"

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "services/backend/BackendProtocol.h"
#include "services/backend/Secrets.h"

namespace services::backend {

namespace {

using Json = nlohmann::json;

constexpr std::size_t kMaxIdLength = 128;
constexpr std::size_t kMinSecretLength = 32;  // 128 bits as hexadecimal
// Bounds device secrets and also the session token accepted in the Authorization header.
constexpr std::size_t kMaxSecretLength = 256;
constexpr std::size_t kMaxKeyLength = 256;
// The leaderboard route's refusal text spells this limit out, so the two change together.
constexpr int kMaxLeaderboardCount = 100;

// Thrown by Refuse and caught in the route wrapper. It does not derive from std::exception, which
// keeps refusals apart from store failures there. The message reaches the client word for word.
struct ApiError {
    BackendErrorCode code;
    std::string message;
};

int HttpStatusOf(BackendErrorCode code) {
    switch (code) {
        case BackendErrorCode::InvalidRequest:
        case BackendErrorCode::UnknownFunction: return 400;
        case BackendErrorCode::NotAuthenticated:
        case BackendErrorCode::InvalidCredentials:
        case BackendErrorCode::TokenAlreadyUsed: return 401;
        case BackendErrorCode::AccountNotFound:
        case BackendErrorCode::IdentityNotLinked: return 404;
        case BackendErrorCode::IdentityAlreadyLinked: return 409;
        case BackendErrorCode::AccountDeleted: return 410;
        case BackendErrorCode::ServiceUnavailable: return 503;
        case BackendErrorCode::Ok: return 200;
    }
    // A value outside the enum, such as 7 from the login fault switch, ends here as 500.
    return 500;
}

// Wall-clock time, because session expiries are handed to the store as absolute seconds and
// compared with a later reading.
std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

[[noreturn]] void Refuse(BackendErrorCode code, std::string message) { throw ApiError{code, std::move(message)}; }

// A missing field and an explicit null look the same to callers, as both give a null value. The
// reference points into body or at the static null, so it must not outlive body.
const Json& Field(const Json& body, const char* name) {
    static const Json missing;
    auto it = body.find(name);
    return it == body.end() ? missing : *it;
}

// Lengths count bytes, not characters. The default minimum of 1 refuses an empty text.
std::string RequiredString(const Json& body, const char* name, std::size_t maxLength, std::size_t minLength = 1) {
    const Json& value = Field(body, name);
    if (!value.is_string()) Refuse(BackendErrorCode::InvalidRequest, std::string("\"") + name + "\" must be a text");
    auto text = value.get<std::string>();
    if (text.size() < minLength || text.size() > maxLength) {
        Refuse(BackendErrorCode::InvalidRequest, std::string("\"") + name + "\" has the wrong length");
    }
    return text;
}

// Absent or null means false; a text such as "true" is refused rather than converted.
bool OptionalBool(const Json& body, const char* name) {
    const Json& value = Field(body, name);
    if (value.is_null()) return false;
    if (!value.is_boolean()) Refuse(BackendErrorCode::InvalidRequest, std::string("\"") + name + "\" must be true or false");
    return value.get<bool>();
}

// Narrower than the name table: the three device kinds, SocialNetwork and PlatformSignIn pass,
// while "Unknown", "BackendAccount" and "GamesService" are refused although they have names.
LoginIdentityProvider RequiredKind(const Json& body) {
    auto kind = IdentityKindFromName(RequiredString(body, "kind", 64));
    if (!kind || (!IsDeviceKind(*kind) && *kind != LoginIdentityProvider::SocialNetwork &&
                  *kind != LoginIdentityProvider::PlatformSignIn)) {
        Refuse(BackendErrorCode::InvalidRequest, "\"kind\" names no identity kind that can sign in");
    }
    return *kind;
}

// An identity as its caller proved it: a device with its secret, or a sign-in token's subject.
struct ProvenIdentity {
    // The playerId is not set while proving; Link fills it from the session before storing the
    // record.
    IdentityRecord record;
    // Empty for device kinds, which is how later steps tell a secret-proven identity from a
    // token-proven one.
    std::optional<SignInClaims> claims;
};

}  // namespace

// Counts from the updates already seen: after 5 updates, n = 2 stores 7, so the next one passes
// and the one after it fails. Values below 1 are ignored, and several failures can be pending at
// once.
void BackendFaults::FailNthUpdate(int n) {
    std::lock_guard lock(_mutex);
    if (n >= 1) _failingUpdates.insert(_updatesSeen + n);
}

void BackendFaults::ClearUpdateFailures() {
    std::lock_guard lock(_mutex);
    _failingUpdates.clear();
}

// Must run once per update, since the call itself advances the count. Erasing the number makes
// each planned failure fire a single time.
bool BackendFaults::ShouldFailUpdate() {
    std::lock_guard lock(_mutex);
    ++_updatesSeen;
    return _failingUpdates.erase(_updatesSeen) > 0;
}

BackendServer::BackendServer(std::shared_ptr<IBackendStore> store, BackendServerSettings settings)
    : _store(std::move(store)), _settings(std::move(settings)), _http(std::make_unique<httplib::Server>()) {
    InitialiseSecrets();
    // The route wrapper calls the log unchecked from inside a catch block, where an empty
    // std::function would throw again.
    if (!_settings.log) _settings.log = [](const std::string&) {};
    Routes();
}

// Stop joins the listening thread; destroying a thread that is still joinable would terminate the
// process.
BackendServer::~BackendServer() { Stop(); }

// Meaningful only after a successful Bind, which sets the port, including one the system picked
// for port 0.
std::string BackendServer::BaseUrl() const { return "http://" + _settings.address + ":" + std::to_string(_port); }

bool BackendServer::Bind() {
    if (_settings.port == 0) {
        _port = _http->bind_to_any_port(_settings.address);
        return _port > 0;
    }
    if (!_http->bind_to_port(_settings.address, _settings.port)) return false;
    _port = _settings.port;
    return true;
}

// Binding happens on the calling thread, so a port in use is reported as false at once and BaseUrl
// is ready on return.
bool BackendServer::Start() {
    if (!Bind()) return false;
    _thread = std::thread([this] { _http->listen_after_bind(); });
    // Waits for the other thread to begin listening, giving up after 5000 sleeps of at least 1 ms,
    // roughly five seconds.
    for (int waited = 0; !_http->is_running() && waited < 5000; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return _http->is_running();
}

// Blocks the calling thread until the server stops, so Stop has to come from another thread.
bool BackendServer::Run() {
    if (!Bind()) return false;
    return _http->listen_after_bind();
}

// The flag is set first so that held requests see it and return; otherwise a request under
// neverAnswer would keep its worker busy and the join waiting. A second call finds no joinable
// thread, so the destructor may follow an explicit Stop.
void BackendServer::Stop() {
    _stopping = true;
    _holdChanged.notify_all();
    if (_http) _http->stop();
    if (_thread.joinable()) _thread.join();
}

// Applies the delay first, then neverAnswer. Changing the delay does not shorten a wait already
// begun, as that wait watches only _stopping.
void BackendServer::HoldIfAsked() {
    if (int delay = _faults.delayMilliseconds.load(); delay > 0) {
        std::unique_lock lock(_holdMutex);
        _holdChanged.wait_for(lock, std::chrono::milliseconds(delay), [this] { return _stopping.load(); });
    }
    std::unique_lock lock(_holdMutex);
    while (_faults.neverAnswer.load() && !_stopping.load()) {
        // The short time-out re-reads the switch about every 20 ms, so clearing it frees held
        // requests without a notify.
        _holdChanged.wait_for(lock, std::chrono::milliseconds(20));
    }
}

void BackendServer::Routes() {
    _http->set_payload_max_length(_settings.maxBodyBytes);
    _http->set_keep_alive_max_count(1000);

    // Registered outside the wrapper, so it answers without a session and is untouched by the
    // fault switches.
    _http->Get(std::string(routes::Health), [](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"status":"ok"})", "application/json");
    });

    using Handler = std::function<Json(const Json& body, const std::string& playerId)>;
    // The registered lambda keeps path as a view and outlives this call, so path must refer to
    // static storage, as the routes constants do.
    auto add = [this](std::string_view path, bool needsSession, Handler handler) {
        _http->Post(std::string(path), [this, path, needsSession, handler = std::move(handler)](
                                           const httplib::Request& request, httplib::Response& response) {
            // Held before anything is read from or written to the store, so a request that times
            // out at the client has changed nothing yet while it waits.
            HoldIfAsked();
            Json answer;
            int status = 200;
            try {
                std::string playerId;
                if (needsSession) {
                    const std::string header = request.get_header_value("Authorization");
                    constexpr std::string_view bearer = "Bearer ";
                    // The scheme is matched exactly, including case and the space, and oversized
                    // tokens are refused before any hashing.
                    if (!header.starts_with(bearer) || header.size() > bearer.size() + kMaxSecretLength) {
                        Refuse(BackendErrorCode::NotAuthenticated, "A session token is needed");
                    }
                    // Login stores sessions under the same hash, so the lookup never hands the
                    // store the plain token.
                    auto player = _store->SessionPlayer(HashSecret(header.substr(bearer.size())), NowSeconds());
                    if (!player) Refuse(BackendErrorCode::NotAuthenticated, "The session is unknown or has expired");
                    playerId = *player;
                }
                // With exceptions off, malformed text gives a discarded value that is not an
                // object, so it gets the same refusal as a valid array or number.
                Json body = Json::parse(request.body, nullptr, false);
                if (!body.is_object()) Refuse(BackendErrorCode::InvalidRequest, "The body must be a JSON object");
                answer = handler(body, playerId);
            } catch (const ApiError& error) {
                status = HttpStatusOf(error.code);
                answer = Json{{"code", static_cast<int>(error.code)},
                              {"error", std::string(ErrorName(error.code))},
                              {"errorMessage", error.message}};
            } catch (const std::exception& error) {
                // The exception's text goes only to the log; the client gets a fixed message with
                // status 503.
                _settings.log(std::string(path) + ": the store failed: " + error.what());
                status = HttpStatusOf(BackendErrorCode::ServiceUnavailable);
                answer = Json{{"code", static_cast<int>(BackendErrorCode::ServiceUnavailable)},
                              {"error", std::string(ErrorName(BackendErrorCode::ServiceUnavailable))},
                              {"errorMessage", "The service could not complete the request"}};
            }
            response.status = status;
            response.set_content(answer.dump(), "application/json");
        });
    };

    // The identity the body names, with the proof it carries checked. A device identity new to the store
    // is proven by its secret alone; a known one only by the secret whose hash it holds.
    auto prove = [this](const Json& body) -> ProvenIdentity {
        const LoginIdentityProvider kind = RequiredKind(body);
        ProvenIdentity proven;
        proven.record.kind = std::string(IdentityKindName(kind));
        if (IsDeviceKind(kind)) {
            proven.record.externalId = RequiredString(body, "id", kMaxIdLength);
            // Hashed at once, so the record passed to the store never holds the plain secret.
            proven.record.secretHash = HashSecret(RequiredString(body, "secret", kMaxSecretLength, kMinSecretLength));
            return proven;
        }
        const std::string token = RequiredString(body, "token", 4096);
        // Proving does not claim the token's nonce. Only Link does, so a login leaves the token
        // usable for a link afterwards.
        proven.claims = VerifySignInToken(_settings.signInKeyHex, token, NowSeconds());
        if (!proven.claims) Refuse(BackendErrorCode::InvalidCredentials, "The sign-in token is not valid");
        proven.record.externalId = proven.claims->subject;
        return proven;
    };
    // Token identities carry no secret to compare; their proof was the token check in prove.
    auto checkSecret = [](const ProvenIdentity& proven, const IdentityRecord& stored) {
        if (!proven.claims && !HashesEqual(proven.record.secretHash, stored.secretHash)) {
            Refuse(BackendErrorCode::InvalidCredentials, "The device secret does not match");
        }
    };

    add(routes::Login, false, [this, prove, checkSecret](const Json& body, const std::string&) {
        const bool createAccount = OptionalBool(body, "createAccount");
        ProvenIdentity proven = prove(body);
        // Placed after the proof, so a malformed or unproven identity still gets its own error,
        // and before the store is touched. A code of 1001 answers 404 "AccountNotFound".
        if (int code = _faults.loginErrorCode.load(); code != 0) {
            Refuse(static_cast<BackendErrorCode>(code), "Answered by a fault switch");
        }
        bool created = false;
        std::string playerId;
        if (auto stored = _store->FindIdentity(proven.record.kind, proven.record.externalId)) {
            // Checked before the deletion test, so a caller with the wrong secret is not told that
            // the account was deleted.
            checkSecret(proven, *stored);
            if (_store->IsDeleted(stored->playerId)) Refuse(BackendErrorCode::AccountDeleted, "The account was deleted");
            playerId = stored->playerId;
        } else if (createAccount) {
            playerId = _store->CreatePlayer(proven.record);
            created = true;
        } else {
            Refuse(BackendErrorCode::AccountNotFound, "No account holds this identity");
        }
        const std::string sessionToken = RandomHex(32);
        // Only the hash and an absolute expiry are stored: with sessionSeconds 3600, a login at
        // second 1000 expires at 4600. The plain token exists only in the answer.
        _store->CreateSession(HashSecret(sessionToken), playerId, NowSeconds() + _settings.sessionSeconds);
        return Json{{"sessionToken", sessionToken}, {"playerId", playerId}, {"newlyCreated", created}};
    });

    add(routes::Link, true, [this, prove, checkSecret](const Json& body, const std::string& playerId) {
        const bool force = OptionalBool(body, "force");
        ProvenIdentity proven = prove(body);
        // The target account comes from the session, never from the body.
        proven.record.playerId = playerId;
        auto stored = _store->FindIdentity(proven.record.kind, proven.record.externalId);
        if (stored) {
            // Runs even with force: moving a known device identity to this account still takes its
            // secret.
            checkSecret(proven, *stored);
            if (stored->playerId == playerId) return Json::object();  // already here: nothing moves
            if (!force) Refuse(BackendErrorCode::IdentityAlreadyLinked, "Another account holds this identity");
        }
        // Claimed only once the link is sure to go ahead, so a refusal for lack of force leaves
        // the token unspent for a second try with force. It precedes the write, so a replayed
        // token changes no identity.
        if (proven.claims && !_store->ClaimNonce(proven.claims->nonce, proven.claims->expiresAt)) {
            Refuse(BackendErrorCode::TokenAlreadyUsed, "The sign-in token was used for a link already");
        }
        _store->PutIdentity(proven.record);
        return Json::object();
    });

    add(routes::Unlink, true, [this](const Json& body, const std::string& playerId) {
        const LoginIdentityProvider kind = RequiredKind(body);
        std::optional<std::string> externalId;
        // For sign-in kinds the id stays empty, which asks the store to remove the whole kind from
        // this account.
        if (IsDeviceKind(kind)) externalId = RequiredString(body, "id", kMaxIdLength);
        if (_store->RemoveIdentities(playerId, std::string(IdentityKindName(kind)), externalId) == 0) {
            Refuse(BackendErrorCode::IdentityNotLinked, "The account holds no such identity");
        }
        return Json::object();
    });

    add(routes::GetPlayerData, true, [this](const Json& body, const std::string& playerId) {
        std::optional<std::vector<std::string>> keys;
        const Json& keyList = Field(body, "keys");
        // Absent or null keys leave the optional empty, which asks for all records; an empty list
        // is passed on as a list with no keys.
        if (!keyList.is_null()) {
            if (!keyList.is_array()) Refuse(BackendErrorCode::InvalidRequest, "\"keys\" must be a list of texts");
            keys.emplace();
            for (const auto& key : keyList) {
                if (!key.is_string()) Refuse(BackendErrorCode::InvalidRequest, "\"keys\" must be a list of texts");
                keys->push_back(key.get<std::string>());
            }
        }
        Json data = Json::object();
        // Each record is wrapped in an object: "coins" holding "5" becomes {"coins": {"value":
        // "5"}}.
        for (auto& [key, value] : _store->GetPlayerData(playerId, keys)) data[key] = Json{{"value", value}};
        return Json{{"data", std::move(data)}};
    });

    add(routes::UpdatePlayerData, true, [this](const Json& body, const std::string& playerId) {
        const Json& data = Field(body, "data");
        if (!data.is_object()) Refuse(BackendErrorCode::InvalidRequest, "\"data\" must be an object of texts");
        // The whole object is checked before the store is called, so one bad entry leaves all
        // records unchanged.
        std::map<std::string, std::string> records;
        for (auto it = data.begin(); it != data.end(); ++it) {
            if (!it.value().is_string() || it.key().empty() || it.key().size() > kMaxKeyLength) {
                Refuse(BackendErrorCode::InvalidRequest, "\"data\" must be an object of texts");
            }
            records.emplace(it.key(), it.value().get<std::string>());
        }
        // Counted after validation, so malformed requests do not use up a planned failure.
        if (_faults.ShouldFailUpdate()) Refuse(BackendErrorCode::ServiceUnavailable, "Update failed by a fault switch");
        _store->UpdatePlayerData(playerId, records);
        return Json::object();
    });

    add(routes::ExecuteFunction, true, [this](const Json& body, const std::string& playerId) {
        const std::string name = RequiredString(body, "name", 128);
        if (name != "GetLinkedAccounts" && name != "DeleteCurrentPlayerAccount") {
            Refuse(BackendErrorCode::UnknownFunction, "No server function of that name");
        }
        // A script error travels in the body of a 200 answer, not as an HTTP error. The function
        // is not run, so a deletion under this switch deletes nothing.
        if (_faults.scriptError.load()) {
            Json logs = Json::array();
            for (int i = 0; i < 3; ++i) {
                logs.push_back({{"data", "step " + std::to_string(i)}, {"level", "Error"}, {"message", "failing"}});
            }
            return Json{{"result", nullptr},
                        {"error", {{"name", "ScriptError"}, {"message", "fault switch"}, {"stackTrace", "at " + name}}},
                        {"logs", logs}};
        }
        Json result;
        if (name == "GetLinkedAccounts") {
            result = _store->IdentityKinds(playerId);
        } else {
            result = Json{{"successful", _store->DeletePlayer(playerId)}};
        }
        return Json{{"result", std::move(result)}, {"error", nullptr}, {"logs", Json::array()}};
    });

    add(routes::PostScore, true, [this](const Json& body, const std::string& playerId) {
        const std::string board = RequiredString(body, "board", 64);
        const Json& score = Field(body, "score");
        // Judged by the JSON number's form: 12 passes, while 12.0 and "12" are refused.
        if (!score.is_number_integer()) Refuse(BackendErrorCode::InvalidRequest, "\"score\" must be a whole number");
        _store->PostScore(board, playerId, score.get<std::int64_t>());
        return Json::object();
    });

    add(routes::GetLeaderboard, true, [this](const Json& body, const std::string&) {
        const std::string board = RequiredString(body, "board", 64);
        int count = 10;
        const Json& countField = Field(body, "count");
        if (!countField.is_null()) {
            // Compared as 64-bit before narrowing to int; 4294967297 could otherwise wrap to 1 and
            // pass.
            if (!countField.is_number_integer() || countField.get<std::int64_t>() < 1 ||
                countField.get<std::int64_t>() > kMaxLeaderboardCount) {
                Refuse(BackendErrorCode::InvalidRequest, "\"count\" must be from 1 to 100");
            }
            count = countField.get<int>();
        }
        Json entries = Json::array();
        for (const auto& entry : _store->TopScores(board, count)) {
            entries.push_back({{"playerId", entry.playerId}, {"score", entry.score}, {"position", entry.position}});
        }
        return Json{{"entries", std::move(entries)}};
    });
}

}  // namespace services::backend
