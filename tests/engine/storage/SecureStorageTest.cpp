/*
 * Checks that the file-backed secret store keeps its values between instances, keeps its file and
 * folder closed to other users, and recovers from a file it cannot parse. Log capture runs
 * alongside, because the secrets must not turn up in any message, not even one about a broken
 * file.
 */
#include "engine/storage/SecureStorage.h"

#include <fstream>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/storage/TempFolder.h"

namespace engine {
namespace {

// Only the permission bits are kept, so the result compares directly with 0600 or 0700.
mode_t ModeOf(const std::filesystem::path& file) {
    struct stat info {};
    stat(file.c_str(), &info);
    return info.st_mode & 0777;
}

TEST(FileSecureStorage, SecretsPersistInAnOwnerOnlyFileAndNeverReachTheLog) {
    test_support::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "data" / "secrets.json";
    ScopedLogCapture capture;
    {
        FileSecureStorage storage(file);
        ASSERT_TRUE(storage.Set("identity_token", "tok-3141592653"));
        ASSERT_TRUE(storage.Set("email", "player@example.org"));
        ASSERT_TRUE(storage.Delete("email"));
    }
    EXPECT_EQ(ModeOf(file), 0600U);
    EXPECT_EQ(ModeOf(file.parent_path()), 0700U);
    // The first instance is gone by now, so what this one returns must have come from the file.
    FileSecureStorage reopened(file);
    EXPECT_EQ(reopened.Get("identity_token"), "tok-3141592653");
    EXPECT_FALSE(reopened.Has("email"));
    for (const std::string& line : capture.Sink().Lines()) EXPECT_EQ(line.find("tok-3141592653"), std::string::npos);
}

TEST(FileSecureStorage, AFileOpenToOthersIsClosedAndAnUnreadableOneMovedAside) {
    test_support::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "secrets.json";
    std::ofstream(file) << R"({"token":"abc"})";
    // An explicit mode makes the file readable by others whatever the umask of the test run.
    chmod(file.c_str(), 0644);
    {
        ScopedLogCapture capture;
        FileSecureStorage storage(file);
        EXPECT_EQ(storage.Get("token"), "abc");
        EXPECT_EQ(ModeOf(file), 0600U);
        EXPECT_EQ(capture.Sink().Lines(LogLevel::Warning).size(), 1U);
    }
    // Overwriting an existing file keeps its mode of 0600, so the broken content is the only thing
    // wrong this time.
    std::ofstream(file) << "{secret-token-in-broken-json";
    ScopedLogCapture capture;
    FileSecureStorage storage(file);
    EXPECT_FALSE(storage.Has("token"));
    ASSERT_EQ(capture.Sink().Lines(LogLevel::Error).size(), 1U);
    EXPECT_EQ(capture.Sink().Lines(LogLevel::Error)[0].find("secret-token"), std::string::npos);
    // Opening the store has already moved the broken file away, and the Set below shows that the
    // same instance can still save.
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(storage.Set("token", "new"));
}

}  // namespace
}  // namespace engine
