#pragma once
// The spin-wheel screen: a free first spin, then spins after a rewarded ad, up to the day's count; the
// weighted pick of a wedge, the curve-driven turn that stops the wheel on it, and the award. A stand-in
// of the drawn screen until the menu screens land: buttons are objects shown or hidden, labels keep their
// text and the wheel's turn is kept as an angle as well as set on its object.
//
// The prize is decided and granted (with the day's count, in one save) when the spin starts; the turn
// only shows it, so closing the game mid-spin loses nothing.
//
// Data: data/ScriptableObjects/SpinWheelData.json, {"CurrencyItems": [wedge, ...], "spinCurve": [keys],
// "rotations": 2}, wedges in wheel order (form in docs/editor-data.md).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/progression/RewardTypes.h"
#include "game/progression/RewardsManager.h"

class UI_Image;

// One wedge's view.
class SpinWheelWedge final : public engine::Component {
public:
    int starObjects = 5;  // the stars the wedge has room for

    std::string nameText;
    bool nameTextShown = true;
    std::string icon;
    bool starsParentShown = false;
    int starsShown = 0;  // the first this many stars are shown
    bool starShieldShown = false;
    std::string starShieldText;

    // `currencyAmount` is the wedge's amount at the store's current stage.
    void Initialise(const SpinWheelReward& reward, int currencyAmount);
};

class UI_SpinWheel final : public engine::Component {
public:
    static constexpr std::string_view DataPath = "ScriptableObjects/SpinWheelData";

    engine::Handle<engine::GameObject> wheelTransform;
    engine::Handle<engine::GameObject> spinButtonFree;
    engine::Handle<engine::GameObject> spinButtonAd;
    engine::Handle<engine::GameObject> spinButtonAdInactive;
    engine::Handle<engine::GameObject> closeButton;
    engine::Handle<engine::GameObject> remainingTimeLabel;
    std::string remainingTimeText;
    std::vector<engine::Handle<SpinWheelWedge>> wedges;
    std::string tickedIcon = "SpinWheel_Ticked";
    std::string untickedIcon = "SpinWheel_Unticked";
    std::vector<engine::Handle<UI_Image>> tickImages;
    std::vector<SpinWheelReward> spinWheelData;  // the wedges in wheel order
    engine::AnimationCurve spinCurve;
    int rotations = 2;
    // The rewards manager; the registry's when unset.
    engine::Handle<::RewardsManager> rewardsManager;

    // Reads the wheel's data; a missing or bad file keeps what is set, after an error line.
    void LoadData(std::string_view path = DataPath);

    void Start() override;
    void Update() override;

    void ButtonEvent_SpinWheel();
    void ButtonEvent_SpinWheelFree();
    void SpinWheel();
    void RefreshDisplay();
    [[nodiscard]] const SpinWheelReward* SelectRandomItem(int& itemIndex) const;
    void AwardItem(const SpinWheelReward& item);

    [[nodiscard]] bool CanSpin() const;
    [[nodiscard]] int totalSpins() const;
    [[nodiscard]] bool IsSpinning() const { return _spinning; }
    [[nodiscard]] bool HasSeenFTUE() const { return _hasSeenFTUE; }
    [[nodiscard]] float SlotSize() const { return _slotSize; }
    [[nodiscard]] float SpinTime() const { return _spinTime; }
    // The wheel's z rotation in degrees, as last set (unwrapped).
    [[nodiscard]] float WheelAngle() const { return _wheelAngle; }
    // Degrees the wheel turns to stop on the wedge at `index`.
    [[nodiscard]] float StopAngle(int index) const;

private:
    [[nodiscard]] ::RewardsManager* Rewards() const;
    void SetUp();
    engine::Routine Spin(int index, RewardsManager::SpinWheelPrize prize);
    void SetShown(const engine::Handle<engine::GameObject>& object, bool shown);

    bool _setUp = false;
    bool _spinning = false;
    bool _hasSeenFTUE = false;
    float _spinTime = 0.0f;
    float _slotSize = 0.0f;
    float _wheelAngle = 0.0f;
};
