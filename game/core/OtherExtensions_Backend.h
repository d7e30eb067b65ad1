#pragma once
// Conversions of the game backend's answers used by the cloud save and the login flows.

#include <map>
#include <string>
#include <vector>

#include "services/backend/BackendTypes.h"

namespace OtherExtensions {

// One entry per record: record key to the record's value text.
[[nodiscard]] std::map<std::string, std::string> GetValues(const services::backend::GetUserDataResult& response);

// True when some provider is none of the custom id and the two device logins.
[[nodiscard]] bool HaveNonDeviceAccounts(const std::vector<services::backend::LoginIdentityProvider>& accountTypes);

}  // namespace OtherExtensions
