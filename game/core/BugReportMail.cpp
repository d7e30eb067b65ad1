#include "game/core/BugReportMail.h"

#include <cstdlib>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "engine/core/SystemClock.h"
#include "engine/storage/DataFolder.h"
#include "game/core/ExtendedPlayerPrefs.h"
#include "game/core/Global.h"
#include "game/core/ISaveManager.h"
#include "game/core/Logger.h"

namespace {

constexpr std::string_view kTag = "Global";

void LogFailure(std::string_view error) {
    Logger::DebugLogError(kTag, "Failed to send mail because " + std::string(error));
}

std::string HeaderValue(std::string_view value) {
    std::string text(value);
    for (char& c : text) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return text;
}

}  // namespace

MailSettings MailSettings::FromEnvironment() {
    MailSettings settings;
    if (const char* mailbox = std::getenv("THORNVALE_REPORT_MAILBOX")) settings.mailbox = mailbox;
    return settings;
}

std::filesystem::path OutboxMailTransport::DefaultFolder() { return engine::PlayerDataFolder() / FolderName; }

OutboxMailTransport::OutboxMailTransport() : OutboxMailTransport(DefaultFolder()) {}

OutboxMailTransport::OutboxMailTransport(std::filesystem::path folder) : _folder(std::move(folder)) {}

std::string OutboxMailTransport::FileText(const MailMessage& message) {
    return "From: " + HeaderValue(message.from) + "\nTo: " + HeaderValue(message.to) +
           "\nSubject: " + HeaderValue(message.subject) + "\nContent-Type: text/plain; charset=utf-8\n\n" +
           message.body;
}

std::optional<std::string> OutboxMailTransport::Send(const MailMessage& message) {
    const std::string stamp = engine::SystemClock::Current().UtcNow().ToString("yyyyMMdd-HHmmss");
    std::filesystem::path file = _folder / ("report-" + stamp + ".eml");
    std::error_code error;
    for (int n = 2; std::filesystem::exists(file, error); ++n) {
        file = _folder / fmt::format("report-{}-{}.eml", stamp, n);
    }
    if (std::optional<std::string> failure = engine::WriteOwnerOnlyFile(file, FileText(message))) {
        return fmt::format("the report could not be written to {}: {}", file.string(), *failure);
    }
    Logger::DebugLog(kTag, "The report waits in the outbox as " + file.string());
    return std::nullopt;
}

void OutboxMailTransport::SendInBackground(const MailMessage& message, Completion completion) {
    std::optional<std::string> error = Send(message);
    if (completion) completion(error);
}

std::optional<std::string> RecordingMailTransport::Send(const MailMessage& message) {
    if (failWith) return failWith;
    sent.push_back(message);
    return std::nullopt;
}

void RecordingMailTransport::SendInBackground(const MailMessage& message, Completion completion) {
    if (!holdBackgroundSends) {
        completion(Send(message));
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
    : _transport(transport ? std::move(transport) : std::make_shared<OutboxMailTransport>()),
      _settings(std::move(settings)) {}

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
                                            std::string_view explanation, std::function<void(bool sent)> onComplete) {
    const int reportNumber = save.GetInt(SavedValueName::TimesSentBugReport) + 1;
    const std::string subject = ReportSubject(details, reportNumber);
    const std::string body = ReportBody(details, explanation, ExtendedPlayerPrefs::SerialisePlayerPrefs());
    auto done = std::make_shared<std::function<void(bool)>>(std::move(onComplete));
    ISaveManager* store = &save;
    // Counted only once it has gone: a failed report is no report, and the next one keeps its number.
    const auto sent = [store, done] {
        store->SetInt(SavedValueName::TimesSentBugReport, store->GetInt(SavedValueName::TimesSentBugReport) + 1);
        if (*done) (*done)(true);
    };
    const auto failed = [done] {
        if (*done) (*done)(false);
    };
    return SendSmtpMail(subject, body, sent, failed);
}

bool BugReportMailer::SendSmtpMail(std::string_view contents, std::function<void()> onSent,
                                   std::function<void()> onSendFailed) {
    return SendSmtpMail(DefaultSubject, contents, std::move(onSent), std::move(onSendFailed));
}

bool BugReportMailer::SendSmtpMail(std::string_view subject, std::string_view contents, std::function<void()> onSent,
                                   std::function<void()> onSendFailed) {
    MailMessage message;
    message.from = _settings.mailbox;
    message.to = _settings.mailbox;
    message.subject = std::string(subject);
    message.body = std::string(contents) + "\n\n\nKind wishes and best regards,\nMail Bot";

    if (!onSent) {
        if (std::optional<std::string> error = _transport->Send(message)) {
            LogFailure(*error);
            if (onSendFailed) onSendFailed();
            return false;
        }
        return true;
    }
    struct Progress {
        bool returned = false;
        bool failedEarly = false;
    };
    auto progress = std::make_shared<Progress>();
    // A background send that fails later is reported as a failure then, never as sent.
    _transport->SendInBackground(message, [progress, sent = std::move(onSent), failed = std::move(onSendFailed)](
                                              const std::optional<std::string>& error) {
        if (!error) {
            sent();
            return;
        }
        LogFailure(*error);
        if (!progress->returned) progress->failedEarly = true;
        if (failed) failed();
    });
    progress->returned = true;
    return !progress->failedEarly;
}
