/*
 * Lays out the UI tree, turns it into an ordered draw list, and sends touches to the handlers on
 * it. LayoutAll computes each root canvas's scale and origin and writes pixel rectangles into the
 * RectTransforms; collection then reads those rectangles, so a layout has to come before drawing
 * or hit testing. Raycast walks the same layers as the draw list, but backwards, so hits agree
 * with what is painted on top. DispatchPointers keeps one press record per finger between frames
 * and uses Raycast to decide which objects get the events.
 */
#include "engine/core/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/ui/Canvas.h"
#include "engine/core/ui/CanvasGroup.h"
#include "engine/core/ui/Graphic.h"
#include "engine/core/ui/RawImage.h"

namespace engine {

namespace {

bool Enabled(const Component* c) { return c != nullptr && c->Enabled(); }

// Lays out the children of an object whose rectangle (canvas units, from the canvas origin) is `parent`.
void LayoutChildren(GameObject& object, Rect parent, Vector2 scale, const UICanvas& canvas);

// Stores the size in canvas units and the rectangle in pixels. With scale 0.5 and origin (100, 0),
// a unit rectangle at (200, 400) sized 300 by 100 lands at (200, 200) sized 150 by 50. An object
// without a RectTransform stores nothing.
void Place(GameObject& object, RectTransform* rect, Rect unitsRect, const UICanvas& canvas) {
    const Rect world{canvas.screenOrigin.x + unitsRect.x * canvas.scaleFactor,
                     canvas.screenOrigin.y + unitsRect.y * canvas.scaleFactor, unitsRect.width * canvas.scaleFactor,
                     unitsRect.height * canvas.scaleFactor};
    if (rect != nullptr) rect->SetLayout({unitsRect.width, unitsRect.height}, world);
    (void)object;
}

// Anchors are fractions of the parent, and sizeDelta is added to the span between them: with equal
// anchors it is the whole size, with stretched anchors it is the difference from the span. In a
// 1000 by 500 parent at the origin, centred anchors and pivot with sizeDelta 200 by 100 give (400,
// 200, 200, 100).
Rect RectIn(const RectTransform& r, Rect parent, Vector2 scale) {
    const Vector2 aMin{parent.x + parent.width * r.anchorMin.x, parent.y + parent.height * r.anchorMin.y};
    const Vector2 aMax{parent.x + parent.width * r.anchorMax.x, parent.y + parent.height * r.anchorMax.y};
    const Vector2 size{(aMax.x - aMin.x) + r.sizeDelta.x, (aMax.y - aMin.y) + r.sizeDelta.y};
    const Vector2 pivotAt{aMin.x + (aMax.x - aMin.x) * r.pivot.x + r.anchoredPosition.x,
                          aMin.y + (aMax.y - aMin.y) * r.pivot.y + r.anchoredPosition.y};
    // Scaling keeps the pivot point in place. In the example above, scale 2 gives (300, 150, 400,
    // 200), still centred on (500, 250).
    const Vector2 scaled{size.x * scale.x, size.y * scale.y};
    return {pivotAt.x - scaled.x * r.pivot.x, pivotAt.y - scaled.y * r.pivot.y, scaled.x, scaled.y};
}

// Inactive children are left out, so they leave no gap in a layout group. The order of this list
// is what ties each child to its entry in GroupRects.
std::vector<GameObject*> LaidOutChildren(GameObject& object) {
    std::vector<GameObject*> children;
    for (const auto& child : object.Children()) {
        if (child->ActiveSelf() && child->GetComponent<RectTransform>() != nullptr) children.push_back(child.get());
    }
    return children;
}

// The rectangles a layout group gives its children, in order; empty when the object has no group.
std::vector<Rect> GroupRects(GameObject& object, Rect parent, const std::vector<GameObject*>& children) {
    std::vector<Rect> rects;
    // The first enabled group wins, tried as horizontal, vertical, then grid; a disabled one falls
    // through to the next.
    if (const auto* h = object.GetComponent<HorizontalLayoutGroup>(); Enabled(h)) {
        float x = parent.x + static_cast<float>(h->padding.left);
        // Y grows upwards, so the top edge is y plus height and a child's own y is its top minus
        // its height. Child sizes come from sizeDelta alone; anchors play no part inside a group.
        const float top = parent.y + parent.height - static_cast<float>(h->padding.top);
        for (GameObject* c : children) {
            const Vector2 size = c->GetComponent<RectTransform>()->sizeDelta;
            rects.push_back({x, top - size.y, size.x, size.y});
            x += size.x + h->spacing;
        }
    } else if (const auto* v = object.GetComponent<VerticalLayoutGroup>(); Enabled(v)) {
        const float x = parent.x + static_cast<float>(v->padding.left);
        float top = parent.y + parent.height - static_cast<float>(v->padding.top);
        for (GameObject* c : children) {
            const Vector2 size = c->GetComponent<RectTransform>()->sizeDelta;
            rects.push_back({x, top - size.y, size.x, size.y});
            // In a parent 500 high at y 0, with top padding 20 and spacing 10, two children 100
            // high get y 380 and then 270.
            top -= size.y + v->spacing;
        }
    } else if (const auto* g = object.GetComponent<GridLayoutGroup>(); Enabled(g)) {
        int columns = g->constraintCount;
        if (columns <= 0) {
            const float inner = parent.width - static_cast<float>(g->padding.left + g->padding.right);
            // A row of n cells has only n - 1 gaps, so one gap is added to the inner width before
            // dividing: 320 wide with cells of 100 and gaps of 10 gives 330 / 110 = 3 columns. The
            // minimum of 1 also keeps the modulo below from dividing by zero.
            columns = std::max(1, static_cast<int>(std::floor((inner + g->spacing.x) / (g->cellSize.x + g->spacing.x))));
        }
        const float left = parent.x + static_cast<float>(g->padding.left);
        const float top = parent.y + parent.height - static_cast<float>(g->padding.top);
        for (std::size_t i = 0; i < children.size(); ++i) {
            const int col = static_cast<int>(i) % columns;
            const int row = static_cast<int>(i) / columns;
            // Cells fill row by row from the top left: with 3 columns, child 4 goes to column 1 of
            // row 1. A row's y is its bottom edge, hence row + 1 cell heights but only row gaps.
            rects.push_back({left + static_cast<float>(col) * (g->cellSize.x + g->spacing.x),
                             top - static_cast<float>(row + 1) * g->cellSize.y - static_cast<float>(row) * g->spacing.y,
                             g->cellSize.x, g->cellSize.y});
        }
    }
    return rects;
}

// A non-null forced rectangle comes from the parent's layout group and replaces the anchor
// calculation. An object without a RectTransform hands its parent's rectangle on unchanged, so
// plain grouping objects do not disturb the layout below them.
void LayoutObject(GameObject& object, Rect parent, Vector2 scale, const UICanvas& canvas, const Rect* forced) {
    RectTransform* rect = object.GetComponent<RectTransform>();
    const Vector2 ownScale{scale.x * object.GetTransform().localScale.x, scale.y * object.GetTransform().localScale.y};
    Rect units = parent;
    if (rect != nullptr) {
        if (forced != nullptr) {
            // A grouped child scales about the centre of its cell, not its pivot: a cell 100 wide
            // at x 0 with scale 2 covers -50 to 150. Its neighbours stay put, because the group
            // measured the unscaled size.
            const Vector2 c = forced->Center();
            units = {c.x - forced->width * ownScale.x * 0.5f, c.y - forced->height * ownScale.y * 0.5f,
                     forced->width * ownScale.x, forced->height * ownScale.y};
        } else {
            units = RectIn(*rect, parent, ownScale);
        }
    }
    Place(object, rect, units, canvas);
    LayoutChildren(object, units, {1.0f, 1.0f}, canvas);
}

void LayoutChildren(GameObject& object, Rect parent, Vector2 scale, const UICanvas& canvas) {
    const std::vector<GameObject*> grouped = LaidOutChildren(object);
    const std::vector<Rect> groupRects = GroupRects(object, parent, grouped);
    // An active child without a RectTransform is not in the grouped list, so it gets no forced
    // rectangle, but it is still visited so that its descendants are laid out.
    for (const auto& child : object.Children()) {
        if (!child->ActiveSelf()) continue;
        const Rect* forced = nullptr;
        if (!groupRects.empty()) {
            const auto it = std::find(grouped.begin(), grouped.end(), child.get());
            if (it != grouped.end()) forced = &groupRects[static_cast<std::size_t>(it - grouped.begin())];
        }
        LayoutObject(*child, parent, scale, canvas, forced);
    }
}

// The search starts at the parent, so an object's own canvas does not count.
bool HasCanvasAbove(const GameObject& object) {
    for (const GameObject* o = object.Parent(); o != nullptr; o = o->Parent()) {
        if (o->GetComponent<UICanvas>() != nullptr) return true;
    }
    return false;
}

// Nested canvases are left out because they are laid out and collected while walking down from
// their root; listing them here would handle them twice.
std::vector<UICanvas*> RootCanvases(World& world) {
    std::vector<UICanvas*> roots;
    world.ForEachObject(false, [&](GameObject& go) {
        if (auto* canvas = go.GetComponent<UICanvas>(); canvas != nullptr && !HasCanvasAbove(go)) roots.push_back(canvas);
    });
    return roots;
}

struct Layer {
    int order = 0;
    std::vector<UIDrawItem> items;
};

// Multiplies opacity up the chain, so a group at 0.5 inside another at 0.5 gives 0.25. A single
// group with a flag off turns that flag off for everything below it. Both out parameters are reset
// first, so their incoming values do not matter.
float GroupAlpha(const GameObject& object, bool& blocks, bool& interactable) {
    float alpha = 1.0f;
    blocks = true;
    interactable = true;
    for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            alpha *= g->alpha;
            blocks = blocks && g->blocksRaycasts;
            interactable = interactable && g->interactable;
        }
    }
    return alpha;
}

// Goes depth first, adding an object's own graphics before its children's, so children paint over
// their parent. A disabled canvas drops its whole subtree. A canvas with overrideSorting opens a
// new layer for itself and what is below it; any other nested canvas adds to the layer it was
// given.
void Collect(GameObject& object, Layer& layer, std::vector<Layer>& layers, float scaleFactor) {
    if (!object.ActiveInHierarchy()) return;
    Layer* target = &layer;
    // An index is kept instead of a pointer, since the recursion can append to layers and
    // reallocate it. The layer passed in is a local of the caller, outside that vector, so a
    // pointer to it stays valid.
    std::size_t ownIndex = static_cast<std::size_t>(-1);
    if (auto* canvas = object.GetComponent<UICanvas>()) {
        if (!canvas->Enabled()) return;
        if (canvas->overrideSorting) {
            layers.push_back({canvas->sortingOrder, {}});
            ownIndex = layers.size() - 1;
        }
    }
    auto add = [&](UIDrawItem item) {
        if (ownIndex != static_cast<std::size_t>(-1)) layers[ownIndex].items.push_back(std::move(item));
        else target->items.push_back(std::move(item));
    };
    const auto* rect = object.GetComponent<RectTransform>();
    if (rect != nullptr) {
        for (const auto& c : object.Components()) {
            // An object can carry several graphics; they are painted in component order and share
            // one rectangle.
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (g == nullptr || !g->Enabled()) continue;
            bool blocks = true;
            bool interactable = true;
            UIDrawItem item;
            item.rect = rect->WorldRect();
            item.color = g->color;
            // A graphic faded to zero still becomes an item, so it can go on catching pointers
            // unless a group turns blocksRaycasts off.
            item.color.a *= GroupAlpha(object, blocks, interactable);
            item.graphic = g;
            if (auto* image = dynamic_cast<Image*>(g)) {
                item.kind = UIDrawItem::Kind::Image;
                item.sprite = image->sprite;
            } else if (auto* raw = dynamic_cast<RawImage*>(g)) {
                item.kind = UIDrawItem::Kind::RawImage;
                item.sprite = raw->texture;
            } else if (auto* text = dynamic_cast<Text*>(g)) {
                item.kind = UIDrawItem::Kind::Text;
                item.text = text->text;
                item.font = text->font;
                // Rectangles are already in pixels, so the font size has to be converted too: size
                // 36 at scale 0.5 becomes 18. The factor is the root canvas's, handed down through
                // the recursion.
                item.fontPixels = static_cast<float>(text->fontSize) * scaleFactor;
                item.fontStyle = text->fontStyle;
                item.alignment = static_cast<int>(text->alignment);
            } else if (auto* rich = dynamic_cast<RichText*>(g)) {
                item.kind = UIDrawItem::Kind::Text;
                item.text = rich->PlainText();
                item.font = rich->fontAsset;
                item.fontPixels = rich->fontSize * scaleFactor;
                item.fontStyle = rich->fontStyle;
                item.alignment = static_cast<int>(rich->alignment);
                item.rightToLeft = rich->isRightToLeftText;
            }
            add(std::move(item));
        }
    }
    Layer& childLayer = ownIndex != static_cast<std::size_t>(-1) ? layers[ownIndex] : *target;
    // The layers may move while they grow: collect into a local and append.
    Layer local{childLayer.order, {}};
    for (const auto& child : object.Children()) Collect(*child, local, layers, scaleFactor);
    // Fetched again because collecting the children may have moved the vector, which would leave
    // childLayer dangling.
    Layer& back = ownIndex != static_cast<std::size_t>(-1) ? layers[ownIndex] : *target;
    for (auto& item : local.items) back.items.push_back(std::move(item));
}

std::vector<Layer> CollectLayers(World& world) {
    std::vector<Layer> layers;
    for (UICanvas* root : RootCanvases(world)) {
        if (!root->Enabled()) continue;
        std::vector<Layer> nested;
        Layer rootLayer{root->sortingOrder, {}};
        GameObject& object = root->GetGameObject();
        Layer local{rootLayer.order, {}};
        // Collection starts at the children, so a graphic on the root canvas object itself yields
        // no item.
        for (const auto& child : object.Children()) Collect(*child, local, nested, root->scaleFactor);
        rootLayer.items = std::move(local.items);
        layers.push_back(std::move(rootLayer));
        for (auto& n : nested) layers.push_back(std::move(n));
    }
    // Stability matters for equal orders: a nested layer was appended after its root's, so with
    // the same sortingOrder it still paints above it.
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.order < b.order; });
    return layers;
}

// The nearest canvas above decides: a nested canvas needs its own enabled GraphicRaycaster, even
// when the root has one. Groups count only through blocksRaycasts, so a non-interactable graphic
// still stops the pointer from reaching what lies behind it.
bool CatchesPointer(const Graphic& g) {
    if (!g.raycastTarget || !g.IsActiveAndEnabled()) return false;
    for (const GameObject* o = &g.GetGameObject(); o != nullptr; o = o->Parent()) {
        if (o->GetComponent<UICanvas>() == nullptr) continue;
        if (!Enabled(o->GetComponent<GraphicRaycaster>())) return false;
        break;
    }
    bool blocks = true;
    bool interactable = true;
    (void)GroupAlpha(g.GetGameObject(), blocks, interactable);
    return blocks;
}

// Searches upwards from the object for the first active, enabled component that implements the
// interface. This is how a touch on a label reaches the button that contains it. A null object
// gives null.
template <typename Handler>
Handler* FindHandler(GameObject* object) {
    for (GameObject* o = object; o != nullptr; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (!c->IsActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<Handler*>(c.get())) return h;
        }
    }
    return nullptr;
}

// Matches the plain callback form the input system takes; context must be the World that OnEnable
// passes along with it.
bool OverUi(Vector2 position, void* context) {
    return EventSystem::Raycast(*static_cast<World*>(context), position) != nullptr;
}

}  // namespace

void EventSystem::LayoutAll(World& world) {
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    for (UICanvas* canvas : RootCanvases(world)) {
        const Vector2 ref = canvas->referenceResolution;
        // The smaller ratio makes the whole reference rectangle fit, and the spare space is split
        // evenly. A 1080 by 1920 reference on a 1080 by 2400 screen gives min(1, 1.25) = 1 and an
        // origin of (0, 240). A reference without a positive size falls back to scale 1.
        const float scale = ref.x > 0.0f && ref.y > 0.0f ? std::min(width / ref.x, height / ref.y) : 1.0f;
        canvas->scaleFactor = scale;
        canvas->screenOrigin = {(width - ref.x * scale) * 0.5f, (height - ref.y * scale) * 0.5f};
        const Rect units{0.0f, 0.0f, ref.x, ref.y};
        GameObject& object = canvas->GetGameObject();
        Place(object, object.GetComponent<RectTransform>(), units, *canvas);
        LayoutChildren(object, units, {1.0f, 1.0f}, *canvas);
    }
}

std::vector<UIDrawItem> EventSystem::CollectDrawList(World& world) {
    std::vector<UIDrawItem> all;
    for (Layer& layer : CollectLayers(world)) {
        for (UIDrawItem& item : layer.items) all.push_back(std::move(item));
    }
    return all;
}

// Goes from the front backwards and passes through graphics that do not catch pointers, so a text
// with raycastTarget off does not hide the button under it. Every call collects the layers anew,
// so its cost grows with the size of the tree.
Graphic* EventSystem::Raycast(World& world, Vector2 screenPoint) {
    std::vector<Layer> layers = CollectLayers(world);
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        for (auto item = layer->items.rbegin(); item != layer->items.rend(); ++item) {
            auto* g = const_cast<Graphic*>(item->graphic);
            if (g != nullptr && CatchesPointer(*g) && item->rect.Contains(screenPoint)) return g;
        }
    }
    return nullptr;
}

// Opacity and screen position are not considered: an object faded to zero still counts as shown.
bool EventSystem::IsShown(const GameObject& object) {
    if (!object.ActiveInHierarchy()) return false;
    for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
        if (const auto* canvas = o->GetComponent<UICanvas>(); canvas != nullptr && !canvas->Enabled()) return false;
    }
    return true;
}

GameObject* EventSystem::FindByPath(World& world, std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        // Empty parts are skipped, so "/Canvas//Popups/" means the same as "Canvas/Popups", and a
        // path without any name finds nothing.
        if (end > start) parts.push_back(path.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    if (parts.empty()) return nullptr;
    GameObject* found = nullptr;
    world.ForEachObject(true, [&](GameObject& go) {
        // If a matching root lacks the rest of the path, found stays null and the next root of
        // that name is tried. Below the root there is no such retry: only the first child with a
        // given name is followed.
        if (found != nullptr || go.Parent() != nullptr || go.Name() != parts[0]) return;
        GameObject* at = &go;
        for (std::size_t i = 1; i < parts.size() && at != nullptr; ++i) {
            GameObject* next = nullptr;
            for (const auto& child : at->Children()) {
                if (child->Name() == parts[i]) {
                    next = child.get();
                    break;
                }
            }
            at = next;
        }
        found = at;
    });
    return found;
}

void EventSystem::OnEnable() {
    World& world = GetWorld();
    // The hooks capture a handle rather than this, and do nothing when it no longer resolves to
    // the component.
    Handle<EventSystem> self(this);
    _inputHook = world.AddHook(FramePhase::EarlyUpdate, [self] {
        if (EventSystem* s = self.Get()) s->DispatchPointers();
    });
    _layoutHook = world.AddHook(FramePhase::LateUpdate, [self] {
        if (EventSystem* s = self.Get()) LayoutAll(s->GetWorld());
    });
    world.Input().SetPointerOverUiTest(&OverUi, &world);
}

void EventSystem::OnDisable() {
    World& world = GetWorld();
    world.RemoveHook(_inputHook);
    world.RemoveHook(_layoutHook);
    // The test holds a raw World pointer, so it is taken back together with the hooks.
    world.Input().SetPointerOverUiTest(nullptr, nullptr);
    // Open presses are dropped without up or exit events. A finger still down after re-enabling is
    // ignored until it begins a new touch.
    _presses.clear();
}

// The result points into _presses, so adding or erasing a record invalidates it.
EventSystem::Press* EventSystem::FindPress(int pointerId) {
    for (Press& p : _presses) {
        if (p.pointerId == pointerId) return &p;
    }
    return nullptr;
}

void EventSystem::DispatchPointers() {
    World& world = GetWorld();
    const InputSystem& input = world.Input();
    // Unscaled time keeps the long press delay independent of the game's time scale.
    const float now = Time::UnscaledTime();
    for (const Touch& touch : input.Touches()) {
        PointerEventData data;
        data.pointerId = touch.fingerId;
        data.position = touch.position;
        data.delta = touch.deltaPosition;
        auto hitObject = [&]() -> GameObject* {
            Graphic* hit = Raycast(world, touch.position);
            return hit != nullptr ? &hit->GetGameObject() : nullptr;
        };
        auto hover = [&](Press& press, GameObject* over) {
            // Objects are compared, not handlers, so sliding from a button's label to its
            // background sends exit and then enter to the same button.
            if (press.hovered.Get() == over) return;
            if (auto* exit = FindHandler<IPointerExitHandler>(press.hovered.Get())) exit->OnPointerExit(data);
            press.hovered = over;
            if (auto* enter = FindHandler<IPointerEnterHandler>(over)) enter->OnPointerEnter(data);
        };
        if (touch.phase == TouchPhase::Began) {
            // A leftover record with this finger id is removed first, so there is at most one per
            // finger.
            std::erase_if(_presses, [&](const Press& p) { return p.pointerId == touch.fingerId; });
            GameObject* over = hitObject();
            // Hovered starts as null so that the hover call below sends the first enter event,
            // ahead of the down event.
            _presses.push_back({touch.fingerId, over, nullptr, touch.position, touch.position, now, false, false});
            Press& press = _presses.back();
            data.pressPosition = touch.position;
            hover(press, over);
            if (auto* down = FindHandler<IPointerDownHandler>(over)) down->OnPointerDown(data);
            continue;
        }
        Press* press = FindPress(touch.fingerId);
        if (press == nullptr) continue;
        data.pressPosition = press->pressPosition;
        data.pressSeconds = now - press->pressTime;
        GameObject* pressed = press->pressed.Get();
        if (touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary) {
            hover(*press, hitObject());
            // The distance is measured from the press point, and exactly 10 pixels is not yet a
            // drag. When nothing under the press handles drags, dragging stays false, so a finger
            // that wandered can still click.
            if (!press->dragging && (touch.position - press->pressPosition).Magnitude() > DragThresholdPixels) {
                if (FindHandler<IDragHandler>(pressed) != nullptr || FindHandler<IBeginDragHandler>(pressed) != nullptr) {
                    press->dragging = true;
                    if (auto* begin = FindHandler<IBeginDragHandler>(pressed)) begin->OnBeginDrag(data);
                }
            }
            if (press->dragging) {
                if (auto* drag = FindHandler<IDragHandler>(press->pressed.Get())) drag->OnDrag(data);
            }
            // The flag is set only when a handler exists; without one, a long hold still ends in a
            // click. Once set, it prevents both a repeat and the click, but a drag can still
            // begin.
            if (!press->dragging && !press->longPressed && data.pressSeconds >= LongPressSeconds) {
                if (auto* longPress = FindHandler<ILongPressHandler>(press->pressed.Get())) {
                    press->longPressed = true;
                    longPress->OnLongPress(data);
                }
            }
            // A handler may have cleared _presses by disabling this component, so the record is
            // looked up again before it is written.
            if (Press* again = FindPress(touch.fingerId)) again->lastPosition = touch.position;
            continue;
        }
        // Ended or cancelled.
        Press ended = *press;
        // The record is erased before the release handlers run; they are served from the copy.
        std::erase_if(_presses, [&](const Press& p) { return p.pointerId == touch.fingerId; });
        // A cancelled touch has no release object, so it can never click, yet up, end drag and
        // exit are still sent.
        GameObject* releasedOver = touch.phase == TouchPhase::Ended ? hitObject() : nullptr;
        if (auto* up = FindHandler<IPointerUpHandler>(ended.pressed.Get())) up->OnPointerUp(data);
        if (ended.dragging) {
            if (auto* end = FindHandler<IEndDragHandler>(ended.pressed.Get())) end->OnEndDrag(data);
        } else if (!ended.longPressed && releasedOver != nullptr) {
            auto* pressHandler = FindHandler<IPointerClickHandler>(ended.pressed.Get());
            // Press and release must lead to the same click handler, not the same object: pressing
            // a button's label and releasing on its background clicks, releasing outside the
            // button does not.
            if (pressHandler != nullptr && pressHandler == FindHandler<IPointerClickHandler>(releasedOver)) {
                pressHandler->OnPointerClick(data);
            }
        }
        if (auto* exit = FindHandler<IPointerExitHandler>(ended.hovered.Get())) exit->OnPointerExit(data);
    }
}

}  // namespace engine
