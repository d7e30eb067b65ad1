#pragma once
// The view of one active buff over a unit: its icon sprite in its tint.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/ui/UI_Image.h"

class ActiveBuffViewModel;

class UI_ActiveBuff final : public engine::Component {
public:
    UI_ActiveBuff() { SkipFrameCallbacks(); }

    engine::Handle<UI_Image> _iconImage;

    void BindTo(std::shared_ptr<ActiveBuffViewModel> viewModel);
    [[nodiscard]] const std::shared_ptr<ActiveBuffViewModel>& ViewModel() const { return _viewModel; }

    // The shipped template: the view with its icon image on the same object.
    [[nodiscard]] static engine::Prefab MakeTemplate();

private:
    std::shared_ptr<ActiveBuffViewModel> _viewModel;
};
