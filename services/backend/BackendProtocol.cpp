/*
 * Translates error codes and identity kinds into the texts that travel in the JSON bodies, and
 * kind names back into kinds, with one table serving both directions.
 */
#include "services/backend/BackendProtocol.h"

namespace services::backend {

std::string_view ErrorName(BackendErrorCode code) {
    switch (code) {
        case BackendErrorCode::Ok: return "Ok";
        case BackendErrorCode::InvalidRequest: return "InvalidRequest";
        case BackendErrorCode::AccountNotFound: return "AccountNotFound";
        case BackendErrorCode::NotAuthenticated: return "NotAuthenticated";
        case BackendErrorCode::InvalidCredentials: return "InvalidCredentials";
        case BackendErrorCode::TokenAlreadyUsed: return "TokenAlreadyUsed";
        case BackendErrorCode::IdentityNotLinked: return "IdentityNotLinked";
        case BackendErrorCode::IdentityAlreadyLinked: return "IdentityAlreadyLinked";
        case BackendErrorCode::UnknownFunction: return "UnknownFunction";
        case BackendErrorCode::AccountDeleted: return "AccountDeleted";
        case BackendErrorCode::ServiceUnavailable: return "ServiceUnavailable";
    }
    // Reached by a number cast to the enum without being one of its values, which the login fault
    // switch can produce.
    return "Unknown";
}

std::string_view IdentityKindName(LoginIdentityProvider kind) {
    for (const auto& [k, name] : IdentityKindNames) {
        if (k == kind) return name;
    }
    return "Unknown";
}

// The match is exact and case-sensitive. "Unknown" is itself in the table, so it yields
// LoginIdentityProvider::Unknown rather than nullopt, and a caller that wants a usable kind has to
// filter further.
std::optional<LoginIdentityProvider> IdentityKindFromName(std::string_view name) {
    for (const auto& [k, n] : IdentityKindNames) {
        if (n == name) return k;
    }
    return std::nullopt;
}

bool IsDeviceKind(LoginIdentityProvider kind) {
    return kind == LoginIdentityProvider::CustomId || kind == LoginIdentityProvider::IOSDevice ||
           kind == LoginIdentityProvider::AndroidDevice;
}

}  // namespace services::backend
