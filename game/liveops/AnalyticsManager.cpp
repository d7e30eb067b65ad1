#include "game/liveops/AnalyticsManager.h"

#include "services/LiveServices.h"
#include "services/remoteconfig/IRemoteConfigService.h"

void AnalyticsManager::Initialise() {
    if (!BeginInitialise()) return;
    SetInstance();
    DontDestroy();
    StartRoutine(StartUp(this));
}

engine::Routine AnalyticsManager::StartUp(AnalyticsManager* self) {
    _installer = std::make_unique<ConfigServiceInstaller>(*self, services::LiveServices::RemoteConfigShared());
    co_await _installer->InitRoutine();
    Logger::DebugLog(*self, "Setting initialised.");
    self->SetInitialised();
}

IRemoteConfig& AnalyticsManager::RemoteConfig() {
    if (_installer && _installer->GetRemoteConfig() != nullptr) return *_installer->GetRemoteConfig();
    return ::RemoteConfig::Fallback();
}

bool AnalyticsManager::ConfigServiceInitialised() { return _installer && _installer->ConfigServiceInitialised(); }

void AnalyticsManager::SendConfigServiceEvent(const std::string& name) {
    if (_installer) _installer->SendConfigServiceEvent(name);
}

void AnalyticsManager::ResetConfigService() { _installer.reset(); }

void AnalyticsManager::SetLevelDataCSV(const std::string& fileName) {
    _levelDataCSVFilename = fileName.empty() ? "base_csv" : fileName;
    engine::Json parameters = engine::Json::object();
    parameters["fileName"] = _levelDataCSVFilename;
    SendDDNAEvent("levelDataCsvSet", parameters, true);
}
