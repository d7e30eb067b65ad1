#include "game/core/OtherExtensions_Backend.h"

#include <algorithm>

namespace OtherExtensions {

std::map<std::string, std::string> GetValues(const services::backend::GetUserDataResult& response) {
    std::map<std::string, std::string> values;
    for (const auto& [key, record] : response.Data) values.emplace(key, record.Value);
    return values;
}

bool HaveNonDeviceAccounts(const std::vector<services::backend::LoginIdentityProvider>& accountTypes) {
    using services::backend::LoginIdentityProvider;
    return std::any_of(accountTypes.begin(), accountTypes.end(), [](LoginIdentityProvider p) {
        return p != LoginIdentityProvider::CustomId && p != LoginIdentityProvider::IOSDevice &&
               p != LoginIdentityProvider::AndroidDevice;
    });
}

}  // namespace OtherExtensions
