/*
 * Runs a named server function through the backend client and turns its callbacks into one
 * AsyncResult. Request does the call, the logging and the check of the answer's shape; the two
 * typed requests build on it and read its JSON. A failure reaches them as JSON null, which they
 * turn into an empty list or false, so their callers need no separate error path.
 */
#include "game/saves/ServerFunctions.h"

#include <fmt/format.h>

#include "game/core/Logger.h"
#include "services/backend/BackendClient.h"
#include "services/backend/BackendProtocol.h"

namespace {
constexpr std::string_view kTag = "ServerFunctions";
}

std::shared_ptr<AsyncResult<nlohmann::json>> ServerFunctions::Request(services::backend::IBackendClient& client,
                                                                      ServerEndpoints endpoint, ResultKind kind) {
    auto result = std::make_shared<AsyncResult<nlohmann::json>>();
    // The flag is shared because `complete` is copied into both callbacks. Whichever runs first
    // sets it, and a later call returns without completing the result twice.
    auto done = std::make_shared<bool>(false);
    auto complete = [result, done](nlohmann::json value) {
        if (*done) return;
        *done = true;
        result->Complete(std::move(value));
    };
    client.ExecuteFunction(
        std::string(engine::EnumName(endpoint)),
        [complete, kind](const services::backend::FunctionResult& answer) {
            // The call itself went through here, but the function reported an error; the second
            // callback handles calls that failed as a whole.
            if (answer.error) {
                std::string logs;
                for (std::size_t i = 0; i < answer.logs.size(); ++i) {
                    // The break goes before each entry but the first, so two entries give
                    // "Statement 0: ...", a line break and "Statement 1: ..." with nothing
                    // trailing.
                    if (i > 0) logs += "\n";
                    logs += fmt::format("Statement {0}: Data: {1}, Level: {2}, Message: {3}.", i, answer.logs[i].data,
                                        answer.logs[i].level, answer.logs[i].message);
                }
                Logger::DebugLogError(kTag,
                                      "Error when call API request. Error: " + answer.error->name +
                                          ", Message: " + answer.error->message +
                                          ", StackTrace: " + answer.error->stackTrace + ", \nLogs: \n" + logs,
                                      true);
                complete(nullptr);
                return;
            }
            // An answer of the other shape, such as an object where an array was asked for,
            // becomes null like a failure, but without a log entry.
            const bool fits = kind == ResultKind::Array ? answer.result.is_array() : answer.result.is_object();
            complete(fits ? answer.result : nlohmann::json());
        },
        [complete](const services::backend::BackendError& error) {
            Logger::DebugLogError(kTag, "Error when call API request: " + error.GenerateErrorReport(), true);
            complete(nullptr);
        });
    return result;
}

std::shared_ptr<AsyncResult<std::vector<services::backend::LoginIdentityProvider>>>
ServerFunctions::RequestLinkedAccounts(services::backend::IBackendClient& client) {
    using services::backend::LoginIdentityProvider;
    auto result = std::make_shared<AsyncResult<std::vector<LoginIdentityProvider>>>();
    Request(client, ServerEndpoints::GetLinkedAccounts, ResultKind::Array)->OnComplete([result](const nlohmann::json& answer) {
        std::vector<LoginIdentityProvider> kinds;
        // A null answer skips the loop, and the list completes empty.
        if (answer.is_array()) {
            for (const auto& element : answer) {
                // For example, [null, 5] gives a list with a single Unknown: the null is kept as a
                // kind, while the number is neither null nor a string and adds nothing.
                if (element.is_null()) {
                    kinds.push_back(LoginIdentityProvider::Unknown);
                } else if (element.is_string()) {
                    if (auto kind = services::backend::IdentityKindFromName(element.get<std::string>())) {
                        kinds.push_back(*kind);
                    }
                }
            }
        }
        result->Complete(std::move(kinds));
    });
    return result;
}

std::shared_ptr<AsyncResult<bool>> ServerFunctions::RequestDeleteAccount(services::backend::IBackendClient& client) {
    auto result = std::make_shared<AsyncResult<bool>>();
    Request(client, ServerEndpoints::DeleteCurrentPlayerAccount, ResultKind::Object)
        ->OnComplete([result](const nlohmann::json& answer) {
            // The order of the tests matters: the key must exist before it is read from a const
            // object, and `get<bool>` throws on a value of another type. {"successful": "true"}
            // holds a string and so gives false.
            const bool deleted = answer.is_object() && answer.contains("successful") &&
                                 answer["successful"].is_boolean() && answer["successful"].get<bool>();
            result->Complete(deleted);
        });
    return result;
}
