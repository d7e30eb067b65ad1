#include "services/signin/PlatformSignIn.h"

namespace services::signin {

namespace {

void Deliver(const PlatformSignInStandIn::Answer& answer, const std::function<void(const PlatformCredential&)>& done,
             const std::function<void(const PlatformSignInError&)>& failed) {
    if (answer.credential) {
        done(*answer.credential);
    } else {
        failed(answer.error.value_or(PlatformSignInError{1000, false, "The operation couldn't be completed.",
                                                         "Not authorised", "Sign in on the device"}));
    }
}

}  // namespace

void PlatformSignInStandIn::Update() {
    auto pending = std::move(_pending);
    _pending.clear();
    for (auto& call : pending) call();
}

void PlatformSignInStandIn::GetCredentialState(const std::string& userId, std::function<void(CredentialState)> done,
                                               std::function<void(const PlatformSignInError&)> failed) {
    calls.push_back("GetCredentialState " + userId);
    _pending.push_back([this, done = std::move(done), failed = std::move(failed)] {
        if (stateError) failed(*stateError);
        else done(state.value_or(CredentialState::NotFound));
    });
}

void PlatformSignInStandIn::QuickLogin(std::function<void(const PlatformCredential&)> done,
                                       std::function<void(const PlatformSignInError&)> failed) {
    calls.push_back("QuickLogin");
    _pending.push_back([this, done = std::move(done), failed = std::move(failed)] { Deliver(quick, done, failed); });
}

void PlatformSignInStandIn::LoginWithNameAndEmail(std::function<void(const PlatformCredential&)> done,
                                                  std::function<void(const PlatformSignInError&)> failed) {
    calls.push_back("LoginWithNameAndEmail");
    _pending.push_back([this, done = std::move(done), failed = std::move(failed)] { Deliver(full, done, failed); });
}

std::string PlatformSignInStandIn::FormatName(const PersonName& name) const {
    if (name.givenName.empty()) return name.familyName;
    if (name.familyName.empty()) return name.givenName;
    return name.givenName + " " + name.familyName;
}

}  // namespace services::signin
