#pragma once
// The game backend's two server functions, run for the logged-in player: "GetLinkedAccounts" lists the
// identity kinds of the player's account, "DeleteCurrentPlayerAccount" deletes it. Failures are logged
// with a crash report and surface as null, an empty list or false.

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/EnumNames.h"
#include "game/core/AsyncResult.h"
#include "services/backend/BackendTypes.h"

namespace services::backend {
class IBackendClient;
}

#define THORNVALE_SERVER_ENDPOINTS(X) X(GetLinkedAccounts, 0) X(DeleteCurrentPlayerAccount, 1)
THORNVALE_ENUM(ServerEndpoints, int, THORNVALE_SERVER_ENDPOINTS)

class ServerFunctions final {
public:
    enum class ResultKind { Array, Object };

    // The function's result when it is of the asked kind; null on any failure.
    [[nodiscard]] static std::shared_ptr<AsyncResult<nlohmann::json>> Request(services::backend::IBackendClient& client,
                                                                             ServerEndpoints endpoint, ResultKind kind);
    // Null elements become Unknown; names no kind has, and other values, are dropped.
    [[nodiscard]] static std::shared_ptr<AsyncResult<std::vector<services::backend::LoginIdentityProvider>>>
    RequestLinkedAccounts(services::backend::IBackendClient& client);
    // True exactly when the answer holds "successful": true.
    [[nodiscard]] static std::shared_ptr<AsyncResult<bool>> RequestDeleteAccount(services::backend::IBackendClient& client);
};
