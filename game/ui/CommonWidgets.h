#pragma once
// Small reusable components that designers place on screens: a one-time hint overlay, a scroll list whose
// items shrink near its edges, the 3D background behind the menus, left and right paging of a grid, a
// touch effect and a canvas element that draws a custom mesh.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/animation/Animator.h"
#include "engine/core/animation/Tween.h"
#include "engine/core/render/Material.h"
#include "engine/core/ui/RectTransform.h"
#include "engine/core/ui/Selectable.h"
#include "engine/core/ui/UIEvent.h"

// A series of hint screens shown until the player has dismissed the first one (saved value MiniFtueComplete).
class MiniFTUE final : public engine::Component {
public:
    MiniFTUE() { SkipFrameCallbacks(); }
    engine::Handle<engine::GameObject> ftueHierarchy;
    std::vector<engine::Handle<engine::GameObject>> ftues;
    engine::Handle<engine::GameObject> currentFTUE;

    void OnEnable() override;
    // Bound to the hint's button; throws std::logic_error when no hint is shown.
    void MiniFTUEComplete();
    [[nodiscard]] static std::string GetPlayerPrefsKey(const engine::GameObject& go);
};

class ScrollShrinkItem final : public engine::Component {
public:
    ScrollShrinkItem() { SkipFrameCallbacks(); }
    engine::Handle<engine::Animator> anim;
    void SetScale(float scale);
};

// Items of a scroll view shrink as they come within `edgeShrinkProximity` of the viewport's edges.
class ScrollShrink final : public engine::Component {
public:
    enum class Directions : int { Horizontal = 0, Vertical = 1 };

    Directions direction = Directions::Horizontal;
    engine::Handle<engine::Animator> leftArrowAnim;
    engine::Handle<engine::Animator> rightArrowAnim;
    float edgeShrinkProximity = 100.0f;
    float minScale = 0.0f;
    float maxScale = 1.0f;

    engine::Handle<engine::ScrollRect> scrollRect;
    engine::Handle<engine::RectTransform> content;
    engine::Handle<engine::RectTransform> viewport;
    std::vector<engine::Handle<ScrollShrinkItem>> scrollItems;
    bool showLeftArrow = false;
    bool showRightArrow = false;
    float scale = 1.0f;
    float proxToLeft = 0.0f;
    float proxToRight = 0.0f;

    void Awake() override { Collect(); }
    void OnEnable() override { Collect(); }
    void Update() override;
    // Takes the scroll view, its content and viewport, sets their pivots and collects the items.
    void Collect();
};

enum class UIBackgroundIDs : int { MainMenu = 0, Characters = 1 };

// The 3D scene behind the menu screens.
class UI3DBackground final : public engine::Component {
public:
    UI3DBackground() { SkipFrameCallbacks(); }
    static inline engine::Handle<UI3DBackground> Instance;

    bool disableOnAwake = false;
    engine::Handle<engine::Animator> cameraAnimator;
    engine::Handle<engine::GameObject> backgroundContainer;
    engine::UIEvent onBGEnabled;
    engine::UIEvent onBGDisabled;
    UIBackgroundIDs location = UIBackgroundIDs::MainMenu;

    void Awake() override;
    void ToggleVisibility(bool visible);
    void SetLocation(UIBackgroundIDs id);
    [[nodiscard]] UIBackgroundIDs GetCurrentLocation() const { return location; }
};

class UI3DBackgroundNotifier final : public engine::Component {
public:
    UI3DBackgroundNotifier() { SkipFrameCallbacks(); }
    UIBackgroundIDs location = UIBackgroundIDs::MainMenu;
    // Bound to a scene event: forwards to the background's SetLocation.
    void SetLocation(int newLocation);
};

// Pages a grid inside a scroll view left and right by one cell per press, animated.
class UI_GridNavigation final : public engine::Component {
public:
    UI_GridNavigation() { SkipFrameCallbacks(); }
    engine::Handle<engine::ScrollRect> _scroll;
    engine::Handle<engine::RectTransform> _viewport;
    engine::Handle<engine::GridLayoutGroup> _grid;
    engine::Handle<engine::Button> _leftButton;
    engine::Handle<engine::Button> _rightButton;
    float _snapDuration = 0.5f;
    engine::Ease _snapEase = engine::Ease::Linear;
    engine::Tween _snapTween;
    std::optional<engine::Vector2> _animatingScrollNormalized;

    void Start() override;
    void OnDestroy() override;
    // `direction` is whole cells: (-1, 0) one to the left, (1, 0) one to the right.
    void DoScroll(engine::Vector2 direction);
    void SetScrollToIndex(int index);

    // The content position of a normalised scroll position, and back.
    [[nodiscard]] engine::Vector2 ContentPosition(engine::Vector2 normalized) const;
    [[nodiscard]] engine::Vector2 Normalized(engine::Vector2 contentPosition) const;

private:
    void AnimateTo(engine::Vector2 normalized);
    [[nodiscard]] engine::Vector2 ContentSize() const;
    [[nodiscard]] engine::Vector2 ViewportSize() const;
    bool _subscribed = false;
};

// Plays a touch effect where the first touch begins.
class UI_TouchEffects final : public engine::Component {
public:
    engine::Handle<engine::RectTransform> parentRect;
    engine::Handle<engine::RectTransform> touchPfxRect;
    engine::Handle<engine::Animator> touchPfxAnimator;
    void Update() override;
};

// A canvas element that draws a custom mesh with a material; the host draws what it hands its renderer.
class CanvasMesh final : public engine::Component {
public:
    struct Mesh {
        std::vector<engine::Vector3> vertices;
        std::vector<int> triangles;
    };
    struct CanvasRenderer {
        std::shared_ptr<engine::Material> material;
        std::shared_ptr<const Mesh> mesh;
        void Clear() {
            material.reset();
            mesh.reset();
        }
    };
    CanvasRenderer canvasRenderer;
    std::shared_ptr<engine::Material> material;
    std::shared_ptr<const Mesh> CustomMesh;

    void Update() override;
    void OnDisable() override { canvasRenderer.Clear(); }
};
