#pragma once
// Secrets of the sign-in services in a file of the player's data folder that only the user can read
// (mode 0600), apart from the stored preferences. Every change is written at once and atomically.
// Secret values never reach the log.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/SecureStorage.h"

namespace engine {

class FileSecureStorage final : public ISecureStorage {
public:
    static constexpr std::string_view FileName = "secrets.json";

    // The file FileName in PlayerDataFolder().
    FileSecureStorage();
    explicit FileSecureStorage(std::filesystem::path file);

    [[nodiscard]] std::optional<std::string> Get(std::string_view key) const override;
    bool Set(std::string_view key, std::string_view secret) override;
    bool Delete(std::string_view key) override;

    [[nodiscard]] const std::filesystem::path& File() const { return _file; }

private:
    using SecretMap = std::map<std::string, std::string, std::less<>>;

    void Load();
    bool Write(const SecretMap& secrets) const;

    std::filesystem::path _file;
    SecretMap _secrets;
};

}  // namespace engine
