/*
 * Drives several independent screen components that reach their targets through handles and mostly
 * skip their work when one is missing. The shrinking list, the touch effect and the custom mesh
 * work every frame, while the hints, the background and the grid paging respond to enabling, scene
 * events or button presses. Paging turns the scroll position into content units, moves it by a
 * step, turns it back and gives the result to a tween. Whether the hints are finished is kept in
 * the save manager, which must be available before the hint component is enabled.
 */
#include "game/ui/CommonWidgets.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "game/core/MasterManager.h"
#include "game/core/SavedValueName.h"

// ---------------------------------------------------------------- one-time hints

void MiniFTUE::OnEnable() {
    engine::GameObject* hierarchy = ftueHierarchy.Get();
    if (hierarchy == nullptr) return;
    currentFTUE = nullptr;
    const bool complete = MasterManager::SaveManager().GetBool(SavedValueName::MiniFtueComplete);
    for (std::size_t i = 0; i < ftues.size(); ++i) {
        engine::GameObject* hint = ftues[i].Get();
        if (hint == nullptr) continue;
        // Only the first entry can be shown, and only while the saved flag is unset. The others
        // are switched off whatever state the scene left them in: three hints become on, off, off.
        const bool show = i == 0 && !complete;
        hint->SetActive(show);
        if (show) currentFTUE = hint;
    }
    // The whole overlay is hidden when no hint was picked: the flag is set, the list is empty or
    // its first handle is null.
    hierarchy->SetActive(currentFTUE.Get() != nullptr);
}

void MiniFTUE::MiniFTUEComplete() {
    engine::GameObject* current = currentFTUE.Get();
    // This check comes before the save is touched, so a call with no hint showing throws without
    // marking the hints as complete.
    if (current == nullptr) throw std::logic_error("currentFTUEScreen is null - FTUE screen was not enabled");
    ISaveManager& save = MasterManager::SaveManager();
    save.SetBool(SavedValueName::MiniFtueComplete, true);
    save.Save();
    if (engine::GameObject* hierarchy = ftueHierarchy.Get()) hierarchy->SetActive(false);
    current->SetActive(false);
    currentFTUE = nullptr;
}

// Walks up to the root and puts each parent's name in front, so Hint under Panel under Canvas
// gives MiniFTUE_Shown_Canvas/Panel/Hint. Renaming or moving an object changes its key, and
// siblings with equal names share one.
std::string MiniFTUE::GetPlayerPrefsKey(const engine::GameObject& go) {
    std::string path = go.Name();
    for (const engine::GameObject* p = go.Parent(); p != nullptr; p = p->Parent()) path = p->Name() + "/" + path;
    return "MiniFTUE_Shown_" + path;
}

// ---------------------------------------------------------------- shrinking scroll list

void ScrollShrinkItem::SetScale(float scale) {
    if (!GetGameObject().ActiveInHierarchy()) return;
    // With an animator the value goes to its Scale parameter and the transform is not written
    // here; without one the transform is scaled evenly.
    if (engine::Animator* animator = anim.Get()) {
        animator->SetFloat("Scale", scale);
    } else {
        GetTransform().localScale = {scale, scale, scale};
    }
}

void ScrollShrink::Collect() {
    scrollRect = GetComponent<engine::ScrollRect>();
    engine::ScrollRect* scroll = scrollRect.Get();
    if (scroll == nullptr) return;
    content = scroll->content;
    viewport = scroll->viewport;
    engine::RectTransform* c = content.Get();
    engine::RectTransform* v = viewport.Get();
    if (c != nullptr && v != nullptr) {
        // Update reads item position plus content position as an offset from the middle of the
        // viewport. These pivots set that up: content is placed by its left or top edge, the
        // viewport by its centre.
        if (direction == Directions::Horizontal) {
            c->pivot.x = 0.0f;
            v->pivot.x = 0.5f;
        } else {
            c->pivot.y = 1.0f;
            v->pivot.y = 0.5f;
        }
    }
    // Awake and each OnEnable both collect, so the list is rebuilt from empty to avoid duplicates.
    // Items added later are not scaled until the next collection.
    scrollItems.clear();
    if (c != nullptr) {
        for (ScrollShrinkItem* item : c->GetGameObject().GetComponentsInChildren<ScrollShrinkItem>(true)) {
            scrollItems.emplace_back(item);
        }
    }
}

void ScrollShrink::Update() {
    const engine::RectTransform* c = content.Get();
    const engine::RectTransform* v = viewport.Get();
    if (c == nullptr || v == nullptr) return;
    const bool horizontal = direction == Directions::Horizontal;
    const engine::Rect viewRect = v->GetRect();
    const float half = (horizontal ? viewRect.width : viewRect.height) / 2.0f;
    for (const auto& handle : scrollItems) {
        ScrollShrinkItem* item = handle.Get();
        if (item == nullptr) continue;
        const engine::RectTransform* rect = item->GetComponent<engine::RectTransform>();
        const engine::Vector2 itemPosition = rect != nullptr ? rect->anchoredPosition : engine::Vector2{};
        const float p = horizontal ? itemPosition.x + c->anchoredPosition.x : itemPosition.y + c->anchoredPosition.y;
        // In a viewport 600 wide, half is 300. An item at offset 250 is 550 from the left edge and
        // 50 from the right, so a proximity of 100 gives a scale of 0.5. Past the edge the
        // distance turns negative and is clamped to 0.
        proxToLeft = half + p;
        proxToRight = half - p;
        // A proximity of zero or less would make the division meaningless, so it turns the
        // shrinking off.
        scale = edgeShrinkProximity > 0.0f
                    ? std::clamp(std::min(proxToLeft, proxToRight), 0.0f, edgeShrinkProximity) / edgeShrinkProximity
                    : 1.0f;
        // minScale must not exceed maxScale, because std::clamp is undefined for reversed bounds.
        // The scale field keeps the value from before this limit, and after the loop it describes
        // the last item handled.
        const float s = std::clamp(scale, minScale, maxScale);
        item->GetTransform().localScale = {s, s, s};
    }
    showLeftArrow = false;
    showRightArrow = false;
    if (engine::Animator* left = leftArrowAnim.Get()) left->SetTrigger("Off");
    if (engine::Animator* right = rightArrowAnim.Get()) right->SetTrigger("Off");
}

// ---------------------------------------------------------------- menu background

void UI3DBackground::Awake() {
    // The first background to wake claims the shared handle; a later one takes it only if the
    // handle has become null.
    if (Instance.Get() == nullptr) Instance = this;
    // Hiding goes through ToggleVisibility, so onBGDisabled fires during Awake as well.
    if (disableOnAwake) ToggleVisibility(false);
}

void UI3DBackground::ToggleVisibility(bool visible) {
    // The events fire even when the container is missing or already in the requested state.
    if (engine::GameObject* container = backgroundContainer.Get()) container->SetActive(visible);
    if (visible) {
        onBGEnabled.Invoke();
    } else {
        onBGDisabled.Invoke();
    }
}

void UI3DBackground::SetLocation(UIBackgroundIDs id) {
    // The location is recorded even without a camera animator, so GetCurrentLocation returns the
    // last one requested.
    location = id;
    if (engine::Animator* animator = cameraAnimator.Get()) animator->SetInteger("Location", static_cast<int>(id));
}

void UI3DBackgroundNotifier::SetLocation(int newLocation) {
    // The number is cast straight to the enum, so 1 selects Characters. With no background present
    // the call is dropped.
    if (UI3DBackground* background = UI3DBackground::Instance.Get()) {
        background->SetLocation(static_cast<UIBackgroundIDs>(newLocation));
    }
}

// ---------------------------------------------------------------- grid paging

void UI_GridNavigation::Start() {
    // The listeners capture a handle and not the raw pointer, so a press that arrives after this
    // component is gone does nothing.
    engine::Handle<UI_GridNavigation> self(this);
    if (engine::Button* left = _leftButton.Get()) {
        left->onClick.AddListener([self] {
            if (UI_GridNavigation* nav = self.Get()) nav->DoScroll({-1.0f, 0.0f});
        });
    }
    if (engine::Button* right = _rightButton.Get()) {
        right->onClick.AddListener([self] {
            if (UI_GridNavigation* nav = self.Get()) nav->DoScroll({1.0f, 0.0f});
        });
    }
    _subscribed = true;
}

void UI_GridNavigation::OnDestroy() { _snapTween.Kill(); }

engine::Vector2 UI_GridNavigation::ContentSize() const {
    const engine::ScrollRect* scroll = _scroll.Get();
    const engine::RectTransform* c = scroll != nullptr ? scroll->content.Get() : nullptr;
    if (c == nullptr) return {};
    const engine::Rect r = c->GetRect();
    return {r.width, r.height};
}

engine::Vector2 UI_GridNavigation::ViewportSize() const {
    const engine::RectTransform* v = _viewport.Get();
    if (v == nullptr) return {};
    const engine::Rect r = v->GetRect();
    return {r.width, r.height};
}

// Maps 0 to 1 onto the range the view can travel between the paddings. With content 1000 wide, a
// view of 400 and padding of 20 on each side, startX is 20 and endX is 1000 - 20 - 400 = 580, so
// 0.5 gives 300.
engine::Vector2 UI_GridNavigation::ContentPosition(engine::Vector2 normalized) const {
    const engine::Vector2 anchor{0.0f, 0.0f};
    const engine::GridLayoutGroup* grid = _grid.Get();
    const engine::RectOffset padding = grid != nullptr ? grid->padding : engine::RectOffset{};
    const engine::Vector2 content = ContentSize();
    const engine::Vector2 view = ViewportSize();
    const float sx = std::clamp(normalized.x, 0.0f, 1.0f);
    const float sy = std::clamp(normalized.y, 0.0f, 1.0f);
    const float startX = anchor.x * view.x + static_cast<float>(padding.left);
    const float endX = content.x - static_cast<float>(padding.right) - (1.0f - anchor.x) * view.x;
    const float startY = anchor.y * view.y + static_cast<float>(padding.top);
    const float endY = content.y - static_cast<float>(padding.bottom) - (1.0f - anchor.y) * view.y;
    return {startX + sx * (endX - startX), startY + sy * (endY - startY)};
}

// Inverse of ContentPosition. Both must compute the same start and end, or converting there and
// back would shift the scroll.
engine::Vector2 UI_GridNavigation::Normalized(engine::Vector2 contentPosition) const {
    const engine::Vector2 anchor{0.0f, 0.0f};
    const engine::GridLayoutGroup* grid = _grid.Get();
    const engine::RectOffset padding = grid != nullptr ? grid->padding : engine::RectOffset{};
    const engine::Vector2 content = ContentSize();
    const engine::Vector2 view = ViewportSize();
    const float startX = anchor.x * view.x + static_cast<float>(padding.left);
    const float endX = content.x - static_cast<float>(padding.right) - (1.0f - anchor.x) * view.x;
    const float startY = anchor.y * view.y + static_cast<float>(padding.top);
    const float endY = content.y - static_cast<float>(padding.bottom) - (1.0f - anchor.y) * view.y;
    const auto back = [](float p, float start, float end) {
        // Equal ends leave no room to scroll and would divide by zero. The clamp stops paging at
        // the borders: with a range of 20 to 580, position 700 gives 1.
        return start == end ? 0.0f : std::clamp((p - start) / (end - start), 0.0f, 1.0f);
    };
    return {back(contentPosition.x, startX, endX), back(contentPosition.y, startY, endY)};
}

void UI_GridNavigation::DoScroll(engine::Vector2 direction) {
    const engine::ScrollRect* scroll = _scroll.Get();
    const engine::GridLayoutGroup* grid = _grid.Get();
    if (scroll == nullptr || grid == nullptr) return;
    // A press during a running animation counts from its target, not from the point reached so
    // far. With a step of 210 and a range of 20 to 580, two quick presses from the start aim at
    // 230 and then 440.
    const engine::Vector2 from = _animatingScrollNormalized.value_or(scroll->NormalizedPosition());
    const float step = grid->cellSize.x + grid->spacing.x / 2.0f;
    const engine::Vector2 position = ContentPosition(from) + engine::Vector2{step * direction.x, step * direction.y};
    AnimateTo(Normalized(position));
}

void UI_GridNavigation::SetScrollToIndex(int index) {
    const engine::ScrollRect* scroll = _scroll.Get();
    const engine::GridLayoutGroup* grid = _grid.Get();
    if (scroll == nullptr || grid == nullptr) return;
    engine::Vector2 position = ContentPosition(scroll->NormalizedPosition());
    // Only x is replaced, so the vertical position carries over. An index beyond the last page
    // ends at the border through the clamp in Normalized.
    position.x = (grid->cellSize.x + grid->spacing.x / 2.0f) * static_cast<float>(index);
    AnimateTo(Normalized(position));
}

void UI_GridNavigation::AnimateTo(engine::Vector2 normalized) {
    engine::ScrollRect* scroll = _scroll.Get();
    if (scroll == nullptr) return;
    _animatingScrollNormalized = normalized;
    scroll->StopMovement();
    // The old tween must end before the new one starts, or both would write the scroll position.
    // The new one begins at the position reached so far, so an interrupted move continues without
    // a jump.
    _snapTween.Kill();
    const engine::Vector2 start = scroll->NormalizedPosition();
    engine::Handle<UI_GridNavigation> self(this);
    _snapTween = engine::Tween::To(
        GetWorld(), 0.0f, 1.0f, _snapDuration, _snapEase,
        [self, start, normalized](float t) {
            UI_GridNavigation* nav = self.Get();
            engine::ScrollRect* s = nav != nullptr ? nav->_scroll.Get() : nullptr;
            if (s != nullptr) s->SetNormalizedPosition(start + (normalized - start) * t);
        },
        [self] {
            // Clearing the target lets the next press start from the real scroll position, which
            // may have changed since by other means.
            if (UI_GridNavigation* nav = self.Get()) nav->_animatingScrollNormalized.reset();
        });
}

// ---------------------------------------------------------------- touch effect

void UI_TouchEffects::Update() {
    engine::RectTransform* effect = touchPfxRect.Get();
    engine::Animator* animator = touchPfxAnimator.Get();
    const engine::RectTransform* parent = parentRect.Get();
    if (effect == nullptr || animator == nullptr || parent == nullptr) return;
    const engine::InputSystem& input = GetWorld().Input();
    // Only the frame in which the first touch begins gets through, so holding or dragging does not
    // replay the effect.
    if (input.TouchCount() < 1 || input.GetTouch(0).phase != engine::TouchPhase::Began) return;
    const engine::Vector2 at = input.GetTouch(0).position;
    const engine::Rect r = parent->GetRect();
    // A reported size of zero is raised to 1 to keep the division below valid.
    const float w = static_cast<float>(std::max(1, engine::Screen::Width()));
    const float h = static_cast<float>(std::max(1, engine::Screen::Height()));
    // Scales screen pixels to the parent's size and moves the origin to its middle: a touch at 750
    // on a screen 1000 wide, in a parent 500 wide, gives 0.75 * 500 - 250 = 125.
    effect->anchoredPosition = {at.x / w * r.width - r.width / 2.0f, at.y / h * r.height - r.height / 2.0f};
    animator->SetTrigger("Play");
}

// ---------------------------------------------------------------- custom mesh

void CanvasMesh::Update() {
    // Handing both over every frame makes a changed material or mesh show at the next update and
    // refills the renderer after OnDisable has cleared it. While CustomMesh is null, the renderer
    // keeps what it was last given.
    if (!CustomMesh) return;
    canvasRenderer.material = material;
    canvasRenderer.mesh = CustomMesh;
}
