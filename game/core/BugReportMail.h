#pragma once
// The bug-report mail to the developers: its subject and body, and sending it through a mail transport
// (SMTP on port 587 with transport encryption and the platform's certificate validation in a real one).
// Mailbox, mail server and password are settings; the password is never logged.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ISaveManager;

struct MailSettings {
    std::string mailbox;   // the report address: sender, recipient and the account signed in with
    std::string server;    // the mail server's host
    int port = 587;
    std::string password;  // secret

    [[nodiscard]] bool IsComplete() const { return !mailbox.empty() && !server.empty() && !password.empty(); }
    // THORNVALE_REPORT_MAILBOX, THORNVALE_REPORT_MAIL_SERVER and THORNVALE_REPORT_MAIL_PASSWORD; a missing
    // one stays empty.
    static MailSettings FromEnvironment();
};

struct MailMessage {
    std::string from;
    std::string to;
    std::string subject;
    std::string body;
};

class IMailTransport {
public:
    // Nothing on success, else the error's message.
    using Completion = std::function<void(const std::optional<std::string>& error)>;

    virtual ~IMailTransport() = default;
    // Sends at once.
    virtual std::optional<std::string> Send(const MailMessage& message, const MailSettings& settings) = 0;
    // Sends in the background; the completion runs on the main thread when the send has ended.
    virtual void SendInBackground(const MailMessage& message, const MailSettings& settings, Completion completion) = 0;
};

// Stand-in transport: records the messages instead of sending them. It can fail every send, and can hold
// background sends until the test finishes them.
class RecordingMailTransport final : public IMailTransport {
public:
    std::optional<std::string> Send(const MailMessage& message, const MailSettings& settings) override;
    void SendInBackground(const MailMessage& message, const MailSettings& settings, Completion completion) override;

    // Ends every held background send with the failure set now (or success).
    void FinishHeldSends();

    std::vector<MailMessage> sent;
    std::optional<std::string> failWith;  // every send fails with this message
    bool holdBackgroundSends = false;

private:
    std::vector<Completion> _held;
};

// What the report says about the player and the build, gathered by the caller from the analytics and
// A/B services.
struct BugReportDetails {
    std::string clientVersion;
    std::string userId;
    std::string deviceModel;
    std::string abAssignmentLogs;
};

class BugReportMailer {
public:
    static constexpr std::string_view Platform = "ANDROID";
    static constexpr std::string_view DefaultSubject = "Automated Mail Bot Email";

    BugReportMailer(std::shared_ptr<IMailTransport> transport, MailSettings settings);

    // Counts the report in TimesSentBugReport (not saved here) and mails the explanation with the player's
    // details and the older preferences' JSON text. onComplete runs for both outcomes.
    bool SendSaveDataToDevTeam(ISaveManager& save, const BugReportDetails& details, std::string_view explanation,
                               std::function<void()> onComplete);

    // With onSent the mail goes in the background: onSent runs when it has been sent, onSendFailed (and
    // the error line) when the send failed. Without onSent it is sent at once. False, with the line
    // "Failed to send mail because " + the error, when it could not be sent or started.
    bool SendSmtpMail(std::string_view subject, std::string_view contents, std::function<void()> onSent,
                      std::function<void()> onSendFailed);
    bool SendSmtpMail(std::string_view contents, std::function<void()> onSent, std::function<void()> onSendFailed);

    [[nodiscard]] static std::string ReportSubject(const BugReportDetails& details, int reportNumber);
    [[nodiscard]] static std::string ReportBody(const BugReportDetails& details, std::string_view explanation,
                                                std::string_view saveData);

private:
    std::shared_ptr<IMailTransport> _transport;
    MailSettings _settings;
};
