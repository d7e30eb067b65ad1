/*
 * Fills a registry of screen references by looking each one up on its panel in the static panel
 * table. Initialise runs one lookup per screen, and the lookups share a single string that gathers
 * the names of panels that gave nothing. That string decides the ending: no further log when it is
 * empty, a debug line when the table holds no panel at all, otherwise one error line.
 */
#include "game/ui/UIManager.h"

#include <algorithm>
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "game/core/Logger.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelManager.h"

namespace {

// Takes the screen component of type T from the panel `id` into `field`; names the panel in `missing` when
// it cannot.
template <typename T>
void Take(PanelID id, engine::Handle<T>& field, std::string& missing) {
    const auto& panels = PanelManager::Panels();
    const auto index = static_cast<std::size_t>(id);
    // The enum value is the slot in the table, so an id beyond the table's end, as with an empty
    // table, gives null instead of a read out of range.
    Panel* panel = index < panels.size() ? panels[index].Get() : nullptr;
    T* screen = panel != nullptr ? panel->GetGameObject().template GetComponent<T>() : nullptr;
    if (screen == nullptr) {
        // The separator goes in only after a first name, so Currency and then HUD read as
        // "Currency, HUD".
        missing += (missing.empty() ? "" : ", ") + std::string(engine::EnumName(id));
        return;
    }
    field = screen;
}

}  // namespace

void UIManager::Initialise() {
    Logger::DebugLog(*this, "Initialise");
    std::string missing;
    Take(PanelID::Currency, currencyPanel, missing);
    Take(PanelID::CollectionDetails, animalInfoPanel, missing);
    Take(PanelID::Unlock, rewardMoment, missing);
    Take(PanelID::MainMenu, mainMenuScreen, missing);
    Take(PanelID::HUD, uiHud, missing);
    Take(PanelID::BattlefieldSetUp, battleFieldSetup, missing);
    Take(PanelID::Collection, collectionScreen, missing);
    Take(PanelID::Missions, missionsScreen, missing);
    Take(PanelID::DailyQuestProgress, missionNotifier, missing);
    Take(PanelID::NewAnimalUnlock, newAnimalUnlock, missing);
    Take(PanelID::NewCard, newCard, missing);
    Take(PanelID::Nav, nav, missing);
    Take(PanelID::StageSelect, stageSelect, missing);
    Take(PanelID::Store, storeScreen, missing);
    Take(PanelID::ToyPreview, toyPreview, missing);
    Take(PanelID::YearCounter, yearCounter, missing);
    Take(PanelID::VIP, vipInfo, missing);
    Take(PanelID::Debug, debugPanel, missing);
    if (missing.empty()) return;
    const auto& panels = PanelManager::Panels();
    // A single live panel is enough to turn the gaps into an error.
    const bool anyPanel = std::any_of(panels.begin(), panels.end(), [](const auto& p) { return p.Get() != nullptr; });
    if (!anyPanel) {
        // A scene without a screen tree (the game before its screens exist, a test): nothing to take.
        Logger::DebugLog(*this, "The scene has no screens; the registry keeps what it was given.");
        return;
    }
    Logger::DebugLogError(*this, "These screens are not on their panels in the scene: " + missing);
}
