/*
 * Copies the buff's icon and tint into the image when bound; nothing here reads them again, so a
 * changed icon needs another BindTo.
 */
#include "game/screens/UI_ActiveBuff.h"

#include "game/screens/ActiveBuffViewModel.h"

void UI_ActiveBuff::BindTo(std::shared_ptr<ActiveBuffViewModel> viewModel) {
    _viewModel = std::move(viewModel);
    UI_Image* image = _iconImage.Get();
    // Binding null clears the stored view model but leaves the last sprite showing.
    if (image == nullptr || !_viewModel) return;
    image->sprite = _viewModel->Icon();
    image->color = _viewModel->IconColor();
}

engine::Prefab UI_ActiveBuff::MakeTemplate() {
    engine::Prefab prefab;
    prefab.name = "UI_ActiveBuff";
    prefab.build = [](engine::GameObject& root) {
        auto* view = root.AddComponent<UI_ActiveBuff>();
        view->_iconImage = root.AddComponent<UI_Image>();
    };
    return prefab;
}
