/*
 * Checks where the player's data folder is looked for, how it is created, how a bad file is set
 * aside, and how a private file is written. The folder tests change the process environment
 * through ScopedEnv, which restores it at the end of each scope, so nested scopes can try one
 * variable at a time. The file tests work on the real file system inside a temporary folder and
 * read modes and contents back from it.
 */
#include "engine/storage/DataFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/storage/TempFolder.h"

namespace engine {
namespace {

// Sets or clears environment variables for one test and puts them back afterwards.
class ScopedEnv {
public:
    // A null value removes the variable, while an empty string sets it to empty; the tests need
    // both cases.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The old value is copied before the change, because the pointer from getenv may no longer
        // be valid after setenv or unsetenv.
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
    // A copy would restore the variable a second time, at the wrong moment.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string _name;
    // Empty when the variable was not set at all, which is restored differently from one set to an
    // empty string.
    std::optional<std::string> _previous;
};

TEST(PlayerDataFolder, TheOverrideWinsThenXdgThenHome) {
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv data("THORNVALE_DATA_DIR", "/srv/thornvale");
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg");
        // The override is used exactly as given, whereas the XDG and HOME paths get the game's own
        // folder name added.
        EXPECT_EQ(PlayerDataFolder(), std::filesystem::path("/srv/thornvale"));
    }
    // Cleared for the rest of the test, so that a value from the machine running it cannot win
    // over the cases below.
    ScopedEnv noData("THORNVALE_DATA_DIR", nullptr);
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg");
        EXPECT_EQ(PlayerDataFolder(), std::filesystem::path("/xdg/thornvale-front"));
    }
    {
        ScopedEnv relative("XDG_DATA_HOME", "relative/path");  // not absolute: ignored
        EXPECT_EQ(PlayerDataFolder(), std::filesystem::path("/home/player/.local/share/thornvale-front"));
    }
    // Set but empty has to count as not set, so the path falls back to HOME.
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
    // The same name is moved aside a second time, so the two results must differ or the later file
    // would replace the earlier one.
    std::ofstream(file) << "y";
    const std::optional<std::filesystem::path> second = MoveFileAside(file);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(std::filesystem::exists(*first));
    EXPECT_TRUE(std::filesystem::exists(*second));
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(PlayerDataFolder, OwnerOnlyFilesAreWrittenWholeAndClosedToOthers) {
    test_support::TempFolder temp;
    const std::filesystem::path file = temp.Path() / "outbox" / "report.eml";
    std::filesystem::create_directories(file.parent_path());
    // A link planted under the name a fixed temporary file would have, aimed at another file of the user.
    const std::filesystem::path victim = temp.Path() / "victim.txt";
    std::ofstream(victim) << "the user's own text";
    std::filesystem::path planted = file;
    planted += ".tmp";
    // Writing through this link would overwrite the victim file, so its unchanged text below shows
    // that the link was not followed.
    std::filesystem::create_symlink(victim, planted);

    // The function returns an error when it fails, so nullopt means success.
    ASSERT_EQ(WriteOwnerOnlyFile(file, "first"), std::nullopt);
    ASSERT_EQ(WriteOwnerOnlyFile(file, "second"), std::nullopt);
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "second");
    struct stat info {};
    // lstat looks at the name itself and not at a link's target, so a result that had become a
    // link would fail the regular-file check.
    lstat(file.c_str(), &info);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600U);
    std::ifstream victimIn(victim);
    const std::string victimText((std::istreambuf_iterator<char>(victimIn)), std::istreambuf_iterator<char>());
    EXPECT_EQ(victimText, "the user's own text");
    // No temporary file is left beside it.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 2);  // the file and the planted link

    // A folder that is a file cannot hold it: an error, not a crash or a silent success.
    std::ofstream(temp.Path() / "blocked") << "x";
    ScopedLogCapture capture;
    EXPECT_TRUE(WriteOwnerOnlyFile(temp.Path() / "blocked" / "report.eml", "text").has_value());
}

}  // namespace
}  // namespace engine
