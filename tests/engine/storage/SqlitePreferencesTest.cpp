#include "engine/storage/SqlitePreferences.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/storage/TempFolder.h"

namespace engine {
namespace {

class SqlitePreferencesTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return _folder.Path() / "nested" / "preferences.sqlite3"; }

    std::vector<std::filesystem::path> FilesInFolder() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(File().parent_path())) files.push_back(entry.path());
        return files;
    }

    test_support::TempFolder _folder;
};

TEST_F(SqlitePreferencesTest, SavedValuesSurviveReopeningAndUnsavedOnesDoNot) {
    {
        SqlitePreferences prefs(File());
        ASSERT_TRUE(prefs.IsPersistent());
        prefs.SetInt("SavedValue_Coins", 250);
        prefs.SetFloat("volume", 0.1f);
        prefs.SetString("'; DROP TABLE preferences; --", std::string("zero\0byte", 9));
        prefs.SetFloat("nan", std::nanf(""));
        ASSERT_TRUE(prefs.Save());
        prefs.SetInt("SavedValue_Coins", 999);
        prefs.SetInt("unsaved", 1);
    }
    SqlitePreferences reopened(File());
    EXPECT_EQ(reopened.GetInt("SavedValue_Coins"), 250);
    EXPECT_EQ(reopened.GetFloat("volume"), 0.1f);
    EXPECT_EQ(reopened.GetString("'; DROP TABLE preferences; --"), std::string("zero\0byte", 9));
    EXPECT_TRUE(std::isnan(reopened.GetFloat("nan")));
    EXPECT_FALSE(reopened.HasKey("unsaved"));
    EXPECT_EQ(reopened.Keys().size(), 4U);
}

TEST_F(SqlitePreferencesTest, DeletesReachTheFileWithTheNextSave) {
    {
        SqlitePreferences prefs(File());
        prefs.SetInt("a", 1);
        prefs.SetInt("b", 2);
        ASSERT_TRUE(prefs.Save());
        prefs.DeleteKey("a");
        ASSERT_TRUE(prefs.Save());
    }
    {
        SqlitePreferences prefs(File());
        EXPECT_EQ(prefs.Keys(), std::vector<std::string>{"b"});
        prefs.DeleteAll();
        prefs.SetString("c", "after");
        ASSERT_TRUE(prefs.Save());
    }
    EXPECT_EQ(SqlitePreferences(File()).Keys(), std::vector<std::string>{"c"});
}

TEST_F(SqlitePreferencesTest, AGarbageFileIsMovedAsideAndTheStoreStartsEmpty) {
    std::filesystem::create_directories(File().parent_path());
    std::ofstream(File()) << "this is not a database, but it is the player's file";
    {
        ScopedLogCapture capture;
        SqlitePreferences prefs(File());
        EXPECT_TRUE(prefs.IsPersistent());
        EXPECT_TRUE(prefs.Keys().empty());
        const std::vector<std::string> errors = capture.Sink().Lines(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1U);
        EXPECT_NE(errors[0].find("could not be read"), std::string::npos);
        prefs.SetInt("fresh", 1);
        ASSERT_TRUE(prefs.Save());
    }
    EXPECT_EQ(SqlitePreferences(File()).GetInt("fresh"), 1);

    bool keptAside = false;
    for (const std::filesystem::path& file : FilesInFolder()) {
        if (file.filename().string().starts_with("preferences.sqlite3.unreadable-")) {
            std::ifstream in(file);
            std::string text;
            std::getline(in, text);
            EXPECT_EQ(text, "this is not a database, but it is the player's file");
            keptAside = true;
        }
    }
    EXPECT_TRUE(keptAside);
}

TEST_F(SqlitePreferencesTest, WithoutAUsableFolderValuesLiveInMemoryAndSaveFails) {
    std::filesystem::create_directories(_folder.Path());
    std::ofstream(_folder.Path() / "nested") << "a file where the folder should be";
    ScopedLogCapture capture;
    SqlitePreferences prefs(File());
    EXPECT_FALSE(prefs.IsPersistent());
    prefs.SetInt("a", 1);
    EXPECT_EQ(prefs.GetInt("a"), 1);
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(prefs.HasPendingChanges());
    EXPECT_FALSE(capture.Sink().Lines(LogLevel::Error).empty());
}

// A writer killed in the middle of its saves leaves one whole generation of values in the file. The kill
// lands at a different point of a save in each round; every next writer also has to recover from the
// interrupted one.
TEST_F(SqlitePreferencesTest, AProcessKilledWhileSavingLeavesTheOldOrTheNewState) {
    constexpr int keys = 300;
    const auto key = [](int k) { return "key" + std::to_string(k); };
    {
        SqlitePreferences prefs(File());
        for (int k = 0; k < keys; ++k) prefs.SetInt(key(k), 0);
        ASSERT_TRUE(prefs.Save());
    }
    int lastGeneration = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            SqlitePreferences prefs(File());
            // Bounded, so the writer ends by itself should the kill never come.
            for (int generation = lastGeneration + 1; generation <= lastGeneration + 2000; ++generation) {
                for (int k = 0; k < keys; ++k) prefs.SetInt(key(k), generation);
                const char signal = 1;
                (void)!write(ready[1], &signal, 1);  // a save starts now
                (void)prefs.Save();
            }
            _exit(0);
        }
        close(ready[1]);
        char signal = 0;
        const ssize_t got = read(ready[0], &signal, 1);
        // Busy work of a different length each round, so the kill comes early or late in the save.
        volatile std::uint64_t spin = 0;
        for (std::uint64_t i = 0; i < static_cast<std::uint64_t>(round) * 40'000; ++i) spin = spin + i;
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(ready[0]);
        ASSERT_EQ(got, 1);

        SqlitePreferences prefs(File());
        ASSERT_EQ(prefs.Keys().size(), static_cast<std::size_t>(keys));
        const int generation = prefs.GetInt(key(0), -1);
        EXPECT_GE(generation, lastGeneration);
        for (int k = 0; k < keys; ++k) ASSERT_EQ(prefs.GetInt(key(k), -1), generation) << k;
        lastGeneration = generation;
    }
}

std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool AnyMovedAside(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".unreadable-") != std::string::npos) return true;
    }
    return false;
}

TEST_F(SqlitePreferencesTest, ALockedFileIsTriedAgainThenLeftAloneAndReadOnceTheLockIsGone) {
    {
        SqlitePreferences prefs(File());
        prefs.SetInt("SavedValue_Coins", 250);
        ASSERT_TRUE(prefs.Save());
    }
    const std::string before = Contents(File());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        ScopedLogCapture capture;
        SqlitePreferences prefs(File(), {.busyTimeoutMs = 20, .attempts = 2, .retryPauseMs = 1});
        EXPECT_FALSE(prefs.IsPersistent());
        EXPECT_TRUE(prefs.Keys().empty());
        prefs.SetInt("SavedValue_Coins", 1);
        EXPECT_FALSE(prefs.Save());
        const std::vector<std::string> errors = capture.Sink().Lines(LogLevel::Error);
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors[0].find("locked"), std::string::npos) << errors[0];
        EXPECT_EQ(errors[0].find("could not be read"), std::string::npos) << errors[0];
        EXPECT_EQ(capture.Sink().Lines(LogLevel::Warning).size(), 1U);  // the one retry
    }
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    EXPECT_EQ(Contents(File()), before);
    EXPECT_FALSE(AnyMovedAside(File().parent_path()));
    SqlitePreferences after(File());
    EXPECT_TRUE(after.IsPersistent());
    EXPECT_EQ(after.GetInt("SavedValue_Coins"), 250);
}

// The default file system of SQLite with one fault: every write fails as on a full disk, or the database
// file opens read-only.
class FaultyFileSystem {
public:
    enum class Fault { DiskFull, ReadOnly };

    explicit FaultyFileSystem(Fault fault) {
        _real = sqlite3_vfs_find(nullptr);
        _fault = fault;
        _vfs = *_real;
        _vfs.zName = "thornvale-faulty";
        _vfs.pNext = nullptr;
        _vfs.xOpen = &Open;
        sqlite3_vfs_register(&_vfs, 1);
    }
    ~FaultyFileSystem() {
        sqlite3_vfs_unregister(&_vfs);
        sqlite3_vfs_register(_real, 1);
    }
    FaultyFileSystem(const FaultyFileSystem&) = delete;
    FaultyFileSystem& operator=(const FaultyFileSystem&) = delete;

private:
    static int Write(sqlite3_file*, const void*, int, sqlite3_int64) { return SQLITE_FULL; }
    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        if (_fault == Fault::ReadOnly && (flags & SQLITE_OPEN_MAIN_DB) != 0) {
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        const int result = _real->xOpen(_real, name, file, flags, outFlags);
        if (result == SQLITE_OK && _fault == Fault::DiskFull && file->pMethods != nullptr) {
            _methods = *file->pMethods;
            _methods.xWrite = &Write;
            file->pMethods = &_methods;
        }
        return result;
    }

    static inline sqlite3_vfs* _real = nullptr;
    static inline Fault _fault = Fault::DiskFull;
    static inline sqlite3_io_methods _methods{};
    sqlite3_vfs _vfs{};
};

// None of these is a damaged file: each keeps the player's file where and as it is.
TEST_F(SqlitePreferencesTest, AFullDiskOrAReadOnlyFileKeepsTheFile) {
    struct Case {
        const char* name;
        FaultyFileSystem::Fault fault;
        bool storedBefore;  // a store with a value, or a brand-new file at the first start
    };
    for (const Case& c : {Case{"full disk at the first start", FaultyFileSystem::Fault::DiskFull, false},
                          Case{"full disk", FaultyFileSystem::Fault::DiskFull, true},
                          Case{"read-only, new", FaultyFileSystem::Fault::ReadOnly, false},
                          Case{"read-only", FaultyFileSystem::Fault::ReadOnly, true}}) {
        SCOPED_TRACE(c.name);
        // A folder of its own for each case: a file of an earlier case is not reused.
        const std::filesystem::path file = _folder.Path() / std::string(c.name) / "preferences.sqlite3";
        if (c.storedBefore) {
            SqlitePreferences prefs(file);
            prefs.SetInt("SavedValue_Coins", 250);
            ASSERT_TRUE(prefs.Save());
        }
        const std::string before = Contents(file);
        {
            FaultyFileSystem faulty(c.fault);
            ScopedLogCapture capture;
            SqlitePreferences prefs(file);
            if (c.storedBefore) {
                EXPECT_EQ(prefs.GetInt("SavedValue_Coins"), 250);
            }
            prefs.SetInt("SavedValue_Coins", 7);
            EXPECT_FALSE(prefs.Save());
            // A full disk fails the save of a store that opened; the other cases open none for writing.
            if (c.fault == FaultyFileSystem::Fault::ReadOnly || !c.storedBefore) {
                EXPECT_FALSE(prefs.IsPersistent());
            }
            for (const std::string& line : capture.Sink().Lines(LogLevel::Error)) {
                EXPECT_EQ(line.find("could not be read"), std::string::npos) << line;
            }
        }
        EXPECT_TRUE(std::filesystem::exists(file));
        EXPECT_EQ(Contents(file), before);
        EXPECT_FALSE(AnyMovedAside(file.parent_path()));
    }
}

TEST_F(SqlitePreferencesTest, TheStoreIsTheOwnersAloneAndAFolderThatCannotBeWrittenIsSaidSo) {
    {
        SqlitePreferences prefs(File());
        prefs.SetInt("a", 1);
        ASSERT_TRUE(prefs.Save());
    }
    struct stat info {};
    ASSERT_EQ(stat(File().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600U);

    // A file an older build left open to everyone is closed to others at the next start.
    chmod(File().c_str(), 0644);
    { SqlitePreferences prefs(File()); }
    ASSERT_EQ(stat(File().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600U);

    // Not even the superuser may make files here.
    ScopedLogCapture capture;
    SqlitePreferences prefs(std::filesystem::path("/proc/self") / "preferences.sqlite3");
    EXPECT_FALSE(prefs.IsPersistent());
    const std::vector<std::string> errors = capture.Sink().Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_NE(errors[0].find("cannot be created"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find("could not be read"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace engine
