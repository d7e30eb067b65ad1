#include "game/core/BugReportMail.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/core/ExtendedPlayerPrefs.h"
#include "game/core/SaveManager.h"

namespace {

MailSettings Settings() {
    MailSettings settings;
    settings.mailbox = "reports@studio.test";
    settings.server = "mail.studio.test";
    settings.password = "hunter2-secret";
    return settings;
}

class BugReportMailTest : public ::testing::Test {
protected:
    BugReportMailTest() { ExtendedPlayerPrefs::UsePreferences(_prefs); }
    ~BugReportMailTest() override { ExtendedPlayerPrefs::UsePreferences(nullptr); }

    std::shared_ptr<engine::InMemoryPreferences> _prefs = std::make_shared<engine::InMemoryPreferences>();
    std::shared_ptr<RecordingMailTransport> _transport = std::make_shared<RecordingMailTransport>();
    BugReportMailer _mailer{_transport, Settings()};
    engine::ScopedLogCapture _capture;
};

TEST_F(BugReportMailTest, TheReportCountsItselfAndCarriesTheDetailsAndTheOlderStore) {
    SaveManager save(_prefs, [] { return std::string("g"); });
    save.SetInt(SavedValueName::TimesSentBugReport, 10);
    ExtendedPlayerPrefs::SetInt("CurrentLanguage", 2);
    int completed = 0;
    const BugReportDetails details{"1.4.0", "user-77", "Pixel 8", "test_a: B\ntest_b: A"};
    EXPECT_TRUE(_mailer.SendSaveDataToDevTeam(save, details, "The chest would not open.", [&] { ++completed; }));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(save.GetInt(SavedValueName::TimesSentBugReport), 11);
    EXPECT_TRUE(save.IsDirty(SavedValueName::TimesSentBugReport));

    ASSERT_EQ(_transport->sent.size(), 1U);
    const MailMessage& mail = _transport->sent[0];
    EXPECT_EQ(mail.from, "reports@studio.test");
    EXPECT_EQ(mail.to, "reports@studio.test");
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

TEST_F(BugReportMailTest, AMailSentAtOnceThatFailsIsLoggedAndReturnsFalse) {
    _transport->failWith = "connection refused";
    int failed = 0;
    EXPECT_FALSE(_mailer.SendSmtpMail("body", nullptr, [&] { ++failed; }));
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(_capture.Sink().Lines(engine::LogLevel::Error),
              std::vector<std::string>{"[Global] Failed to send mail because connection refused"});
}

TEST_F(BugReportMailTest, ABackgroundSendThatFailsLaterRunsTheFailureActionNotTheSentOne) {
    _transport->holdBackgroundSends = true;
    int sent = 0;
    int failed = 0;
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
    EXPECT_EQ(_transport->sent[1].subject, "Automated Mail Bot Email");
}

TEST_F(BugReportMailTest, MissingSettingsFailWithoutSendingOrLoggingThePassword) {
    MailSettings noPassword = Settings();
    noPassword.password.clear();
    BugReportMailer mailer(_transport, noPassword);
    EXPECT_FALSE(mailer.SendSmtpMail("body", nullptr, nullptr));
    EXPECT_TRUE(_transport->sent.empty());

    _transport->failWith = "authentication failed";
    EXPECT_FALSE(_mailer.SendSmtpMail("body", nullptr, nullptr));
    for (const std::string& line : _capture.Sink().Lines()) EXPECT_EQ(line.find("hunter2"), std::string::npos);
}

}  // namespace
