#pragma once
// What the game and the game backend say to each other over HTTP: the routes, the identity kinds as the
// backend spells them, and the error codes. Every body is JSON. Every route but login carries
// "Authorization: Bearer <session token>"; an answer that is not 200 carries {"code", "error", "errorMessage"}.

#include <array>
#include <optional>
#include <string_view>

#include "services/backend/BackendTypes.h"

namespace services::backend {

namespace routes {
inline constexpr std::string_view Health = "/v1/health";                  // GET, no session
inline constexpr std::string_view Login = "/v1/login";                    // the only route without a session
inline constexpr std::string_view Link = "/v1/identity/link";
inline constexpr std::string_view Unlink = "/v1/identity/unlink";
inline constexpr std::string_view GetPlayerData = "/v1/data/get";
inline constexpr std::string_view UpdatePlayerData = "/v1/data/update";
inline constexpr std::string_view ExecuteFunction = "/v1/functions/execute";
inline constexpr std::string_view PostScore = "/v1/leaderboard/post";
inline constexpr std::string_view GetLeaderboard = "/v1/leaderboard/get";
}  // namespace routes

enum class BackendErrorCode : int {
    Ok = 0,
    InvalidRequest = 1000,         // the body is not JSON or lacks a field of the right type
    AccountNotFound = 1001,        // no account holds the identity (the usual answer for a new device)
    NotAuthenticated = 1002,       // no session, or an unknown or expired one
    InvalidCredentials = 1003,     // a device secret that does not match, or a token that is forged or expired
    TokenAlreadyUsed = 1004,       // a sign-in token replayed for a link
    IdentityNotLinked = 1005,      // an unlink of an identity the account does not hold
    IdentityAlreadyLinked = 1012,  // a link without force of an identity another account holds
    UnknownFunction = 1123,
    AccountDeleted = 1322,
    ServiceUnavailable = 1500,  // the store failed, or a test's fault switch
};

[[nodiscard]] std::string_view ErrorName(BackendErrorCode code);

// Identity kinds by the names the backend answers with (GetLinkedAccounts) and the login route takes.
inline constexpr std::array<std::pair<LoginIdentityProvider, std::string_view>, 8> IdentityKindNames{{
    {LoginIdentityProvider::Unknown, "Unknown"},
    {LoginIdentityProvider::BackendAccount, "BackendAccount"},
    {LoginIdentityProvider::CustomId, "CustomId"},
    {LoginIdentityProvider::GamesService, "GamesService"},
    {LoginIdentityProvider::SocialNetwork, "SocialNetwork"},
    {LoginIdentityProvider::IOSDevice, "IOSDevice"},
    {LoginIdentityProvider::AndroidDevice, "AndroidDevice"},
    {LoginIdentityProvider::PlatformSignIn, "PlatformSignIn"},
}};

[[nodiscard]] std::string_view IdentityKindName(LoginIdentityProvider kind);
[[nodiscard]] std::optional<LoginIdentityProvider> IdentityKindFromName(std::string_view name);
// Device kinds prove themselves with the install's secret; the others with a signed sign-in token.
[[nodiscard]] bool IsDeviceKind(LoginIdentityProvider kind);

}  // namespace services::backend
