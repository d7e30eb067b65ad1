/*
 * Checks the bug report mailer from the composed text to the stored counter. Most tests use a
 * recording transport that can fail or hold a send, and the last one writes mail files into a
 * temporary folder. The fixture gives the save manager and the older static preferences one
 * in-memory store and captures the log. Report sends one report and returns the outcomes known at
 * that moment, while _outcomes stays linked to the completion, so a held send can be read after
 * FinishHeldSends. The counter is expected to rise only when a send succeeds.
 */
#include "game/core/BugReportMail.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SystemClock.h"
#include "engine/storage/DataFolder.h"
#include "game/core/ExtendedPlayerPrefs.h"
#include "game/core/SaveManager.h"
#include "tests/engine/storage/TempFolder.h"

namespace {

MailSettings Settings() { return MailSettings{"reports@studio.test"}; }

const BugReportDetails kDetails{"1.4.0", "user-77", "Pixel 8", "test_a: B\ntest_b: A"};

class BugReportMailTest : public ::testing::Test {
protected:
    BugReportMailTest() {
        // The older static preferences need a store before a report is built, because the mail's
        // save data section is read from them.
        ExtendedPlayerPrefs::UsePreferences(_prefs);
        // With 10 reports already counted, the next one has to call itself the 11th.
        _save.SetInt(SavedValueName::TimesSentBugReport, 10);
    }
    // The static store outlives the fixture, so it is cleared here; otherwise a later test would
    // still use this one.
    ~BugReportMailTest() override { ExtendedPlayerPrefs::UsePreferences(nullptr); }

    // Sends a report and answers what its completion said (nothing when it has not run yet).
    std::vector<bool> Report(BugReportMailer& mailer, bool* returned = nullptr) {
        // Shared with the completion, which may run long after this method has returned; a local
        // vector captured by reference would be gone by then.
        auto outcomes = std::make_shared<std::vector<bool>>();
        const bool result =
            mailer.SendSaveDataToDevTeam(_save, kDetails, "The chest would not open.", [outcomes](bool sent) {
                outcomes->push_back(sent);
            });
        if (returned != nullptr) *returned = result;
        _outcomes = outcomes;
        // This is a copy taken now. For a held send it is empty, and the later outcome shows only
        // through _outcomes.
        return *outcomes;
    }

    // Members are initialised in declaration order: _prefs has to come before _save and _transport
    // before _mailer, since each is passed to the next.
    std::shared_ptr<engine::InMemoryPreferences> _prefs = std::make_shared<engine::InMemoryPreferences>();
    SaveManager _save{_prefs, [] { return std::string("g"); }};
    std::shared_ptr<RecordingMailTransport> _transport = std::make_shared<RecordingMailTransport>();
    BugReportMailer _mailer{_transport, Settings()};
    std::shared_ptr<std::vector<bool>> _outcomes;
    engine::ScopedLogCapture _capture;
};

TEST_F(BugReportMailTest, TheReportCountsItselfAndCarriesTheDetailsAndTheOlderStore) {
    // Written through the older static store, this is the one entry expected in the mail's save
    // data; the counter set through _save does not appear there.
    ExtendedPlayerPrefs::SetInt("CurrentLanguage", 2);
    bool returned = false;
    EXPECT_EQ(Report(_mailer, &returned), std::vector<bool>{true});
    EXPECT_TRUE(returned);
    EXPECT_EQ(_save.GetInt(SavedValueName::TimesSentBugReport), 11);
    // The raised counter is still marked as changed after the send.
    EXPECT_TRUE(_save.IsDirty(SavedValueName::TimesSentBugReport));

    ASSERT_EQ(_transport->sent.size(), 1U);
    const MailMessage& mail = _transport->sent[0];
    EXPECT_EQ(mail.from, "reports@studio.test");
    EXPECT_EQ(mail.to, "reports@studio.test");
    // The number in the subject is the stored count plus one, 10 + 1 = 11, because the count
    // itself goes up only after the mail was sent.
    EXPECT_EQ(mail.subject, "Bug Report (v1.4.0) (ANDROID): (11th Report From User: user-77)");
    EXPECT_EQ(mail.body,
              "The chest would not open."
              "\n\nAnalytics User ID:\nuser-77"
              "\n\nVersion:\n1.4.0"
              "\n\nDevice Info:\nANDROID => Pixel 8"
              "\n\nA/B Grouping:\ntest_a: B\ntest_b: A"
              "\n\nSave Data:\n{\"CurrentLanguage\":2}"
              "\n\n\nKind wishes and best regards,\nMail Bot");
}

TEST_F(BugReportMailTest, AFailedReportSaysSoAndIsNotCounted) {
    // Nothing is held here, so the send fails during the call: the completion has already received
    // false when the mailer returns.
    _transport->failWith = "disk full";
    bool returned = true;
    EXPECT_EQ(Report(_mailer, &returned), std::vector<bool>{false});
    EXPECT_FALSE(returned);
    EXPECT_EQ(_save.GetInt(SavedValueName::TimesSentBugReport), 10);
    EXPECT_EQ(_capture.Sink().Lines(engine::LogLevel::Error),
              std::vector<std::string>{"[Global] Failed to send mail because disk full"});

    // A send that ends later: counted only when it went.
    _transport->failWith.reset();
    _transport->holdBackgroundSends = true;
    EXPECT_TRUE(Report(_mailer).empty());
    // The subject is composed when the send starts. The failed report left the count at 10, so
    // this one is the 11th again.
    EXPECT_EQ(_transport->sent.back().subject, "Bug Report (v1.4.0) (ANDROID): (11th Report From User: user-77)");
    // A held send gets its result when it finishes, so a reason set now still makes the accepted
    // send fail.
    _transport->failWith = "timed out";
    _transport->FinishHeldSends();
    EXPECT_EQ(*_outcomes, std::vector<bool>{false});
    EXPECT_EQ(_save.GetInt(SavedValueName::TimesSentBugReport), 10);

    _transport->failWith.reset();
    (void)Report(_mailer);
    _transport->FinishHeldSends();
    // Report installed a fresh outcome list, so the earlier false is not in it.
    EXPECT_EQ(*_outcomes, std::vector<bool>{true});
    EXPECT_EQ(_save.GetInt(SavedValueName::TimesSentBugReport), 11);
}

TEST_F(BugReportMailTest, AMailSentAtOnceThatFailsIsLoggedAndReturnsFalse) {
    _transport->failWith = "connection refused";
    int failed = 0;
    // The sent action may be null. The failure action runs before the call returns, so it can
    // count through a reference to a local.
    EXPECT_FALSE(_mailer.SendSmtpMail("body", nullptr, [&] { ++failed; }));
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(_capture.Sink().Lines(engine::LogLevel::Error),
              std::vector<std::string>{"[Global] Failed to send mail because connection refused"});
}

TEST_F(BugReportMailTest, ABackgroundSendThatFailsLaterRunsTheFailureActionNotTheSentOne) {
    _transport->holdBackgroundSends = true;
    int sent = 0;
    int failed = 0;
    // True means only that the send was accepted; neither action has run until the held send
    // finishes.
    EXPECT_TRUE(_mailer.SendSmtpMail("Subject", "body", [&] { ++sent; }, [&] { ++failed; }));
    EXPECT_EQ(_transport->sent[0].subject, "Subject");
    EXPECT_EQ(sent + failed, 0);
    _transport->failWith = "timed out";
    _transport->FinishHeldSends();
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(_capture.Sink().Lines(engine::LogLevel::Error).size(), 1U);

    _transport->failWith.reset();
    EXPECT_TRUE(_mailer.SendSmtpMail("body", [&] { ++sent; }, nullptr));
    _transport->FinishHeldSends();
    EXPECT_EQ(sent, 1);
    // The overload without a subject falls back to this fixed one.
    EXPECT_EQ(_transport->sent[1].subject, "Automated Mail Bot Email");
}

// Gives just the permission bits: a regular file's 0100600 masked with 0777 leaves 0600. If stat
// fails, the zeroed struct gives 0, which matches no expected mode.
mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

// A file that cannot be opened gives empty text, so the checks on its content fail rather than
// pass.
std::string TextOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(BugReportMailTest, TheDefaultOutboxKeepsOneOwnerOnlyFilePerReport) {
    EXPECT_EQ(OutboxMailTransport::DefaultFolder(), engine::PlayerDataFolder() / "outbox");
    engine::test_support::TempFolder temp;
    // The clock stands still, so both reports fall in the same second and the second file needs
    // the suffix -2 to avoid replacing the first.
    engine::ScopedSystemClock clock(std::make_shared<engine::FakeSystemClock>(engine::DateTime(2024, 3, 5, 7, 8, 9)));
    // The test creates neither data nor outbox, so the transport has to make both levels.
    const std::filesystem::path outbox = temp.Path() / "data" / "outbox";
    BugReportMailer mailer(std::make_shared<OutboxMailTransport>(outbox), Settings());

    EXPECT_EQ(Report(mailer), std::vector<bool>{true});
    EXPECT_EQ(Report(mailer), std::vector<bool>{true});
    const std::filesystem::path first = outbox / "report-20240305-070809.eml";
    const std::filesystem::path second = outbox / "report-20240305-070809-2.eml";
    // A report carries the user id and save data, so group and others get no access to the file or
    // its folder.
    EXPECT_EQ(ModeOf(first), 0600U);
    EXPECT_EQ(ModeOf(outbox), 0700U);
    EXPECT_TRUE(TextOf(first).starts_with("From: reports@studio.test\nTo: reports@studio.test\nSubject: Bug Report "
                                          "(v1.4.0) (ANDROID): (11th Report From User: user-77)\n"));
    EXPECT_NE(TextOf(second).find("(12th Report From User"), std::string::npos);
    EXPECT_EQ(_save.GetInt(SavedValueName::TimesSentBugReport), 12);

    // A value with a line break stays on its header line.
    const std::string text = OutboxMailTransport::FileText({"a@b", "a@b", "Hi\r\nBcc: someone@else", "body"});
    // The carriage return and the line feed each become one space, hence two spaces before Bcc.
    EXPECT_NE(text.find("Subject: Hi  Bcc: someone@else\n"), std::string::npos);
    EXPECT_EQ(text.find("\nBcc:"), std::string::npos);

    // An outbox that cannot be written: the report failed, and says so.
    std::ofstream(temp.Path() / "blocked") << "x";
    // The parent path is a regular file, so no folder can be created below it, whatever the user's
    // rights are.
    BugReportMailer blocked(std::make_shared<OutboxMailTransport>(temp.Path() / "blocked" / "outbox"), Settings());
    bool returned = true;
    EXPECT_EQ(Report(blocked, &returned), std::vector<bool>{false});
    EXPECT_FALSE(returned);
    EXPECT_EQ(_save.GetInt(SavedValueName::TimesSentBugReport), 12);
}

}  // namespace
