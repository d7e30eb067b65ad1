#include "game/core/BugReportMail.h"

#include <cstdlib>
#include <utility>

#include "game/core/ExtendedPlayerPrefs.h"
#include "game/core/Global.h"
#include "game/core/ISaveManager.h"
#include "game/core/Logger.h"

namespace {

constexpr std::string_view kTag = "Global";

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

void LogFailure(std::string_view error) {
    Logger::DebugLogError(kTag, "Failed to send mail because " + std::string(error));
}

}  // namespace

MailSettings MailSettings::FromEnvironment() {
    MailSettings settings;
    settings.mailbox = Env("THORNVALE_REPORT_MAILBOX");
    settings.server = Env("THORNVALE_REPORT_MAIL_SERVER");
    settings.password = Env("THORNVALE_REPORT_MAIL_PASSWORD");
    return settings;
}

std::optional<std::string> RecordingMailTransport::Send(const MailMessage& message, const MailSettings&) {
    if (failWith) return failWith;
    sent.push_back(message);
    return std::nullopt;
}

void RecordingMailTransport::SendInBackground(const MailMessage& message, const MailSettings& settings,
                                              Completion completion) {
    if (!holdBackgroundSends) {
        completion(Send(message, settings));
        return;
    }
    sent.push_back(message);
    _held.push_back(std::move(completion));
}

void RecordingMailTransport::FinishHeldSends() {
    std::vector<Completion> held = std::move(_held);
    _held.clear();
    for (Completion& completion : held) completion(failWith);
}

BugReportMailer::BugReportMailer(std::shared_ptr<IMailTransport> transport, MailSettings settings)
    : _transport(std::move(transport)), _settings(std::move(settings)) {}

std::string BugReportMailer::ReportSubject(const BugReportDetails& details, int reportNumber) {
    const std::string counter = std::to_string(reportNumber) + std::string(Global::GetCounterSuffix(reportNumber));
    return "Bug Report (v" + details.clientVersion + ") (" + std::string(Platform) + "): (" + counter +
           " Report From User: " + details.userId + ")";
}

std::string BugReportMailer::ReportBody(const BugReportDetails& details, std::string_view explanation,
                                        std::string_view saveData) {
    std::string body(explanation);
    const auto section = [&body](std::string_view heading, std::string_view content) {
        body += "\n\n";
        body += heading;
        body += "\n";
        body += content;
    };
    section("Analytics User ID:", details.userId);
    section("Version:", details.clientVersion);
    section("Device Info:", std::string(Platform) + " => " + details.deviceModel);
    section("A/B Grouping:", details.abAssignmentLogs);
    section("Save Data:", saveData);
    return body;
}

bool BugReportMailer::SendSaveDataToDevTeam(ISaveManager& save, const BugReportDetails& details,
                                            std::string_view explanation, std::function<void()> onComplete) {
    const int reportNumber = save.GetInt(SavedValueName::TimesSentBugReport) + 1;
    save.SetInt(SavedValueName::TimesSentBugReport, reportNumber);
    const std::string subject = ReportSubject(details, reportNumber);
    const std::string body = ReportBody(details, explanation, ExtendedPlayerPrefs::SerialisePlayerPrefs());
    std::function<void()> onFailed = onComplete;
    return SendSmtpMail(subject, body, std::move(onComplete), std::move(onFailed));
}

bool BugReportMailer::SendSmtpMail(std::string_view contents, std::function<void()> onSent,
                                   std::function<void()> onSendFailed) {
    return SendSmtpMail(DefaultSubject, contents, std::move(onSent), std::move(onSendFailed));
}

bool BugReportMailer::SendSmtpMail(std::string_view subject, std::string_view contents, std::function<void()> onSent,
                                   std::function<void()> onSendFailed) {
    const auto fail = [&onSendFailed](std::string_view error) {
        LogFailure(error);
        if (onSendFailed) onSendFailed();
        return false;
    };
    if (!_transport) return fail("no mail transport is set up");
    if (!_settings.IsComplete()) return fail("the report mail settings (mailbox, server, password) are incomplete");

    MailMessage message;
    message.from = _settings.mailbox;
    message.to = _settings.mailbox;
    message.subject = std::string(subject);
    message.body = std::string(contents) + "\n\n\nKind wishes and best regards,\nMail Bot";

    if (!onSent) {
        if (std::optional<std::string> error = _transport->Send(message, _settings)) return fail(*error);
        return true;
    }
    // A background send that fails later is reported as a failure then, not as sent.
    _transport->SendInBackground(message, _settings,
                                 [sent = std::move(onSent), failed = std::move(onSendFailed)](
                                     const std::optional<std::string>& error) {
                                     if (!error) {
                                         sent();
                                         return;
                                     }
                                     LogFailure(*error);
                                     if (failed) failed();
                                 });
    return true;
}
