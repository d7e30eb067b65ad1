#include "engine/storage/DataFolder.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/engine/storage/TempFolder.h"

namespace engine {
namespace {

// Sets or clears environment variables for one test and puts them back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _previous = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (_previous) {
            setenv(_name.c_str(), _previous->c_str(), 1);
        } else {
            unsetenv(_name.c_str());
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string _name;
    std::optional<std::string> _previous;
};

TEST(PlayerDataFolder, TheOverrideWinsThenXdgThenHome) {
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv data("THORNVALE_DATA_DIR", "/srv/thornvale");
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg");
        EXPECT_EQ(PlayerDataFolder(), std::filesystem::path("/srv/thornvale"));
    }
    ScopedEnv noData("THORNVALE_DATA_DIR", nullptr);
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg");
        EXPECT_EQ(PlayerDataFolder(), std::filesystem::path("/xdg/thornvale-front"));
    }
    {
        ScopedEnv relative("XDG_DATA_HOME", "relative/path");  // not absolute: ignored
        EXPECT_EQ(PlayerDataFolder(), std::filesystem::path("/home/player/.local/share/thornvale-front"));
    }
    ScopedEnv noXdg("XDG_DATA_HOME", "");
    EXPECT_EQ(PlayerDataFolder(), std::filesystem::path("/home/player/.local/share/thornvale-front"));
}

TEST(PlayerDataFolder, NewFoldersAreTheOwnersAloneAndBadFilesAreMovedNotDeleted) {
    test_support::TempFolder temp;
    const std::filesystem::path folder = temp.Path() / "a" / "b";
    ASSERT_TRUE(EnsureDataFolder(folder));
    struct stat info {};
    stat(folder.c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0700U);

    const std::filesystem::path file = folder / "save.db";
    std::ofstream(file) << "x";
    const std::optional<std::filesystem::path> first = MoveFileAside(file);
    std::ofstream(file) << "y";
    const std::optional<std::filesystem::path> second = MoveFileAside(file);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(std::filesystem::exists(*first));
    EXPECT_TRUE(std::filesystem::exists(*second));
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace engine
