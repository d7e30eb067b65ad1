#pragma once
// The game backend's data types as the game sees them: player-data records and login providers.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace services::backend {

struct UserDataRecord {
    std::string Value;
};

struct GetUserDataResult {
    std::map<std::string, UserDataRecord> Data;
};

struct LeaderboardEntry {
    std::string playerId;
    std::int64_t score = 0;
    int position = 0;  // 0 for the best
};

// The backend client's numeric provider codes.
enum class LoginIdentityProvider : int {
    Unknown = 0,
    BackendAccount = 1,
    CustomId = 2,
    GamesService = 4,
    SocialNetwork = 9,
    IOSDevice = 10,
    AndroidDevice = 11,
    PlatformSignIn = 19,
};

}  // namespace services::backend
