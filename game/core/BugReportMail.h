#pragma once
// The bug-report mail to the developers: its subject and body, and handing it to a mail transport. The
// client holds no mail credential: the default transport leaves each report as a file in an outbox folder
// of the player's data folder, for an uploader that carries the account on the server side.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ISaveManager;

struct MailSettings {
    std::string mailbox;  // the report address, sender and recipient; an address, no secret

    // THORNVALE_REPORT_MAILBOX; empty when unset.
    static MailSettings FromEnvironment();
};

struct MailMessage {
    std::string from;
    std::string to;
    std::string subject;
    std::string body;
};

// Where a mail goes. A transport that talks to a mail server takes its server, account and password from
// settings at run time (never from the client's build), sends only over TLS with the server's certificate
// and host name verified, and never writes the password to the log.
class IMailTransport {
public:
    // Nothing on success, else the error's message.
    using Completion = std::function<void(const std::optional<std::string>& error)>;

    virtual ~IMailTransport() = default;
    // Sends at once.
    virtual std::optional<std::string> Send(const MailMessage& message) = 0;
    // Sends in the background; the completion runs on the main thread when the send has ended (inside the
    // call for a transport that finishes at once).
    virtual void SendInBackground(const MailMessage& message, Completion completion) = 0;
};

// The default transport: one file per mail, "report-<yyyyMMdd-HHmmss>.eml" (UTC; "-2", "-3"... when
// taken), written whole and readable by the owner only, in a folder only the owner can enter.
class OutboxMailTransport final : public IMailTransport {
public:
    static constexpr std::string_view FolderName = "outbox";

    // engine::PlayerDataFolder() / "outbox".
    [[nodiscard]] static std::filesystem::path DefaultFolder();

    OutboxMailTransport();
    explicit OutboxMailTransport(std::filesystem::path folder);

    std::optional<std::string> Send(const MailMessage& message) override;
    void SendInBackground(const MailMessage& message, Completion completion) override;

    [[nodiscard]] const std::filesystem::path& Folder() const { return _folder; }
    // The mail as its file holds it. Line breaks in header values become blanks, so no value can add a
    // header of its own.
    [[nodiscard]] static std::string FileText(const MailMessage& message);

private:
    std::filesystem::path _folder;
};

// Stand-in transport for tests: records the messages instead of sending them. It can fail every send, and
// can hold background sends until the test finishes them.
class RecordingMailTransport final : public IMailTransport {
public:
    std::optional<std::string> Send(const MailMessage& message) override;
    void SendInBackground(const MailMessage& message, Completion completion) override;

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

    // Null transport: the outbox in the player's data folder.
    BugReportMailer(std::shared_ptr<IMailTransport> transport, MailSettings settings);

    // Mails the explanation with the player's details and the older preferences' JSON text, numbered as
    // the next report. Only a report that was sent counts in TimesSentBugReport (not saved here).
    // onComplete runs once with whether it was sent. False when it failed before this returns. The save
    // store must outlive a background send (the registry's store lives for the process).
    bool SendSaveDataToDevTeam(ISaveManager& save, const BugReportDetails& details, std::string_view explanation,
                               std::function<void(bool sent)> onComplete);

    // With onSent the mail goes in the background: onSent runs when it has been sent, onSendFailed (and
    // the error line) when the send failed. Without onSent it is sent at once. False, with the line
    // "Failed to send mail because " + the error, when it failed before this returns.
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
