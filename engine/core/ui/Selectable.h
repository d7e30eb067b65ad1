#pragma once
// The UI tree's controls: buttons (click listeners added at run time or bound in the scene data),
// toggles, sliders, an input field. A control acts only while it is interactable and every canvas
// group above it is interactable.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ui/PointerEvents.h"
#include "engine/core/ui/UIEvent.h"

namespace engine {

class Selectable : public Component, public IPointerClickHandler {
public:
    Selectable() { SkipFrameCallbacks(); }

    // The component's own flag and every canvas group's above it.
    [[nodiscard]] bool IsInteractable() const;
    [[nodiscard]] bool Interactable() const { return _interactable; }
    virtual void SetInteractable(bool interactable) { _interactable = interactable; }

private:
    bool _interactable = true;
};

class Button : public Selectable {
public:
    UIEvent onClick;

    void OnPointerClick(const PointerEventData& data) override {
        (void)data;
        Press();
    }
    // A click: the listeners run when the button is interactable and active.
    void Press() {
        if (!IsActiveAndEnabled() || !IsInteractable()) return;
        onClick.Invoke();
    }
};

class Toggle final : public Selectable {
public:
    UIEventT<bool> onValueChanged;
    [[nodiscard]] bool IsOn() const { return _isOn; }
    void SetIsOn(bool on) {
        if (on == _isOn) return;
        _isOn = on;
        onValueChanged.Invoke(on);
    }
    void OnPointerClick(const PointerEventData& data) override {
        (void)data;
        if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!_isOn);
    }

private:
    bool _isOn = false;
};

class Slider final : public Selectable, public IDragHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    UIEventT<float> onValueChanged;

    [[nodiscard]] float Value() const { return _value; }
    void SetValue(float value);
    // The value at the pointer's place along the slider's rectangle.
    void OnDrag(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override { OnDrag(data); }

private:
    float _value = 0.0f;
};

class InputField final : public Selectable {
public:
    int characterLimit = 0;  // 0: no limit
    UIEventT<const std::string&> onValueChanged;
    UIEventT<const std::string&> onEndEdit;

    [[nodiscard]] const std::string& Text() const { return _text; }
    void SetText(std::string text);
    // The keyboard's text for a focused field; ends with onEndEdit.
    void Submit(std::string text) {
        SetText(std::move(text));
        onEndEdit.Invoke(_text);
    }
    void OnPointerClick(const PointerEventData& data) override {
        (void)data;
        _focused = IsInteractable();
    }
    [[nodiscard]] bool IsFocused() const { return _focused; }

private:
    std::string _text;
    bool _focused = false;
};

}  // namespace engine
