/*
 * Follows sign-in credentials as they move from a plain record in the save store to the secure
 * storage. One PreferencesDisk outlives each SaveManager, so building a new manager over it stands
 * for restarting the game. The tests cover a normal move, a conflict between both places, a
 * storage that refuses writes and records that cannot be parsed. A log capture runs throughout, to
 * show that tokens and addresses are not written there.
 */
#include "game/core/SignInCredentialStore.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SecureStorage.h"
#include "game/core/SaveManager.h"

namespace {

// A secure storage that cannot write, as on a device whose keystore is locked.
class RefusingSecureStorage final : public engine::ISecureStorage {
public:
    // Reads find nothing and writes report failure, so a caller can tell a refused write only by
    // the returned false.
    [[nodiscard]] std::optional<std::string> Get(std::string_view) const override { return std::nullopt; }
    bool Set(std::string_view, std::string_view) override { return false; }
    bool Delete(std::string_view) override { return false; }
};

constexpr const char* kOldRecord =
    R"({"token":"tok-3141592653","userId":"001.abc","email":"ada@example.org","name":"Ada"})";

class SignInCredentialStoreTest : public ::testing::Test {
protected:
    // The members are already constructed when this body runs, so Reopen can use _disk.
    SignInCredentialStoreTest() { Reopen(); }

    // Writes to the disk first and then reopens, so the SaveManager under test is built over the
    // changed data.
    void StoreOldRecord(const std::string& text) {
        _disk->values["SavedValue_AppleAuthCredentials"] = text;
        Reopen();
    }
    // Destroys the previous SaveManager. A SignInCredentialStore made from it must be replaced as
    // well, as the first test does.
    void Reopen() {
        _save = std::make_unique<SaveManager>(std::make_shared<engine::InMemoryPreferences>(_disk),
                                              [] { return std::string("guid"); });
    }
    // Reads the disk directly, past the SaveManager, so a change that was made only in memory does
    // not show up here.
    std::string StoredPlainText() const {
        return std::get<std::string>(_disk->values.at("SavedValue_AppleAuthCredentials"));
    }
    // Looks for the token and the email only; the user id and the name are not searched for.
    void ExpectNoSecretInTheLog() {
        for (const std::string& line : _capture.Sink().Lines()) {
            EXPECT_EQ(line.find("tok-3141592653"), std::string::npos) << line;
            EXPECT_EQ(line.find("ada@example.org"), std::string::npos) << line;
        }
    }

    // Declared first, so it is capturing before the other members are built and until they are
    // gone.
    engine::ScopedLogCapture _capture;
    std::shared_ptr<engine::PreferencesDisk> _disk = std::make_shared<engine::PreferencesDisk>();
    std::unique_ptr<SaveManager> _save;
    std::shared_ptr<engine::InMemorySecureStorage> _secure = std::make_shared<engine::InMemorySecureStorage>();
};

TEST_F(SignInCredentialStoreTest, AnOldPlainRecordMovesToTheSecureStorageOnceAndLeavesTheSaveStore) {
    StoreOldRecord(kOldRecord);
    SignInCredentialStore store(_secure, *_save);
    const SignInCredentials expected{"tok-3141592653", "001.abc", "ada@example.org", "Ada"};
    EXPECT_EQ(store.Load(), expected);
    EXPECT_EQ(StoredPlainText(), "{}");  // saved at once, not at some later save
    EXPECT_TRUE(_save->IsDefault(SavedValueName::AppleAuthCredentials));
    EXPECT_TRUE(_secure->Has(SignInCredentialStore::SecureKey));

    Reopen();
    SignInCredentialStore again(_secure, *_save);
    // The line count is taken before the second Load, so an equal count afterwards shows that this
    // Load logged nothing.
    const std::size_t lines = _capture.Sink().Lines().size();
    EXPECT_EQ(again.Load(), expected);
    EXPECT_EQ(_capture.Sink().Lines().size(), lines);  // nothing left to move
    ExpectNoSecretInTheLog();
}

TEST_F(SignInCredentialStoreTest, ANewerSecureRecordWinsOverAnOldPlainOne) {
    SignInCredentialStore store(_secure, *_save);
    const SignInCredentials current{"tok-new", "002.def", "", ""};
    ASSERT_TRUE(store.Store(current));
    // A cloud restore from an older version brings the plain record back.
    _save->SetSerializedObject(SavedValueName::AppleAuthCredentials, kOldRecord);
    // The secure record is returned and the restored plain one is dropped rather than merged or
    // moved over it.
    EXPECT_EQ(store.Load(), current);
    EXPECT_TRUE(_save->IsDefault(SavedValueName::AppleAuthCredentials));
    EXPECT_EQ(*_secure->Get(SignInCredentialStore::SecureKey), R"({"token":"tok-new","userId":"002.def"})");

    EXPECT_TRUE(store.Clear());
    // Nothing comes back after Clear, because the plain copy was already removed by the Load
    // above.
    EXPECT_EQ(store.Load(), std::nullopt);
}

TEST_F(SignInCredentialStoreTest, ARecordTheSecureStorageRefusesStaysForTheNextTry) {
    StoreOldRecord(kOldRecord);
    SignInCredentialStore store(std::make_shared<RefusingSecureStorage>(), *_save);
    EXPECT_FALSE(store.MigrateFromSaveStore());
    // Load does not fall back to the plain record when the move fails; the caller sees no
    // credentials.
    EXPECT_EQ(store.Load(), std::nullopt);
    EXPECT_EQ(StoredPlainText(), kOldRecord);
    EXPECT_FALSE(_capture.Sink().Lines(engine::LogLevel::Error).empty());
    ExpectNoSecretInTheLog();

    // The same record moves once a store with a working storage tries again, which is why a failed
    // move must leave it in place.
    SignInCredentialStore later(_secure, *_save);
    EXPECT_TRUE(later.MigrateFromSaveStore());
    EXPECT_EQ(later.Load()->token, "tok-3141592653");
}

TEST_F(SignInCredentialStoreTest, UnreadableRecordsMoveUntouchedAndNeverReachTheLog) {
    StoreOldRecord(R"({"token":"tok-3141592653","email":"ada@example.org")");  // cut short
    SignInCredentialStore store(_secure, *_save);
    EXPECT_EQ(store.Load(), std::nullopt);
    // The broken text is kept byte for byte under a separate key, so it cannot be taken for a
    // valid record.
    EXPECT_EQ(*_secure->Get(SignInCredentialStore::UnreadableSecureKey),
              R"({"token":"tok-3141592653","email":"ada@example.org")");
    EXPECT_EQ(StoredPlainText(), "{}");

    ASSERT_TRUE(_secure->Set(SignInCredentialStore::SecureKey, "[\"tok-3141592653\""));
    EXPECT_EQ(store.Load(), std::nullopt);
    // One error line is counted over both loads together, the cut-off plain record and the broken
    // secure one.
    EXPECT_EQ(_capture.Sink().Lines(engine::LogLevel::Error).size(), 1U);
    ExpectNoSecretInTheLog();
}

}  // namespace
