#pragma once
// The version of the downloadable content. At start-up it asks the content host (a setting; empty means
// no host) for the latest version, and remembers the highest version seen in stored preferences.

#include <memory>
#include <string>
#include <string_view>

#include "game/core/Manager.h"

class RuntimeContentVariables final : public Tarnwick::Manager::ManagerBase<RuntimeContentVariables> {
public:
    static constexpr int InitialBuildVersion = 14;
    static constexpr std::string_view VersionFileName = "latest.txt";
    static constexpr std::string_view DeveloperVersionFileName = "latest-dev.txt";
    static constexpr std::string_view LastContentVersionKey = "LastContentVersion";

    static inline int BuildVersion = InitialBuildVersion;
    [[nodiscard]] static std::string BuildVersionStr() { return std::to_string(BuildVersion); }

    // Runs when the application loads, before the first scene.
    static void Init() { BuildVersion = InitialBuildVersion; }
    void Initialise() override;

    [[nodiscard]] static int LastContentVersion();
    static void SetLastContentVersion(int version);
    // The content base address from the settings, with its placeholders resolved.
    [[nodiscard]] static std::string BaseContentUrl();
    [[nodiscard]] static std::string ContentUrl();
    [[nodiscard]] static std::string ResolveContentUrl(std::string_view baseUrl);

    struct Download {
        bool succeeded = false;
        long status = 0;
        int version = 0;
        std::string error;
    };
    // The latest content version into `version`, or 0; a 404 falls back once to the other file.
    static engine::Routine FetchLatestContentVersion(bool useDeveloperFile, bool fallBack, std::shared_ptr<int> version);
    static engine::Routine DownloadContentVersion(std::string url, std::shared_ptr<Download> result);
    engine::Routine InitRuntimeVariables();
};
