/*
 * Records each frame's primitives into flat buffers and runs the registered draw callbacks that
 * fill them. Items store ranges into shared point and text buffers, so the three are filled and
 * cleared together. Each world gets its list lazily through a hidden holder object, found again in
 * a static table that the holder leaves when it is destroyed. Callbacks live in a separate shared
 * block, which lets handles and running callbacks change the set during a run.
 */
#include "engine/core/render/DrawList.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

struct DrawList::Callbacks {
    struct Entry {
        std::uint64_t id = 0;
        DrawCallback draw;
        bool removed = false;
    };

    // Shared entries: a callback may add or dispose callbacks (itself included) while it runs.
    std::vector<std::shared_ptr<Entry>> entries;
    // Ids are never reused, so disposing an old handle cannot remove a later callback.
    std::uint64_t nextId = 1;

    // Only marks the entry. Erasing here would shift the indexes RunCallbacks is walking when a
    // callback disposes a handle.
    void Remove(std::uint64_t id) {
        for (const auto& entry : entries) {
            if (entry->id == id) entry->removed = true;
        }
    }
    // Runs after the loop in RunCallbacks, when no index into the entries is in use. This is also
    // where the list drops its hold on a removed callback and its captures.
    void Compact() {
        entries.erase(std::remove_if(entries.begin(), entries.end(), [](const auto& e) { return e->removed; }),
                      entries.end());
    }
};

namespace {

// Keeps a world's draw list on a hidden object of the persistent scene, so it goes with the world.
class DrawListHolder final : public Component {
public:
    DrawListHolder() { SkipFrameCallbacks(); }
    ~DrawListHolder() override { Release(); }
    // Release runs here and again in the destructor; the second call finds no entry and changes
    // nothing.
    void OnDestroy() override { Release(); }

    World* world = nullptr;
    DrawList list;

private:
    void Release();
};

// Neither pointer is owned; the entry is valid only until the holder's Release.
struct HolderEntry {
    World* world;
    DrawListHolder* holder;
};

std::vector<HolderEntry>& Holders() {
    static std::vector<HolderEntry> holders;
    return holders;
}

// Matches on the holder rather than the world, so it works even if the world field was never set.
void DrawListHolder::Release() {
    auto& holders = Holders();
    const auto mine = [this](const HolderEntry& e) { return e.holder == this; };
    holders.erase(std::remove_if(holders.begin(), holders.end(), mine), holders.end());
}

}  // namespace

DrawList::DrawList() : _callbacks(std::make_shared<Callbacks>()) {}

DrawList::~DrawList() = default;

// A linear search, then creation on a miss. The returned reference points into the holder
// component, so it must not be kept beyond the world's life.
DrawList& DrawList::Of(World& world) {
    for (const HolderEntry& entry : Holders()) {
        if (entry.world == &world) return entry.holder->list;
    }
    GameObject* object = world.CreateGameObject("DrawList");
    object->SetHiddenInHierarchy(true);
    world.DontDestroyOnLoad(object);
    auto* holder = object->AddComponent<DrawListHolder>();
    holder->world = &world;
    // Without this entry the next call would create a second list for the same world.
    Holders().push_back({&world, holder});
    return holder->list;
}

DrawList* DrawList::Current() {
    World* world = World::Current();
    return world != nullptr ? &Of(*world) : nullptr;
}

rx::Disposable DrawList::Add(DrawCallback draw) {
    auto entry = std::make_shared<Callbacks::Entry>();
    entry->id = _callbacks->nextId++;
    entry->draw = std::move(draw);
    const std::uint64_t id = entry->id;
    _callbacks->entries.push_back(std::move(entry));
    // A weak pointer makes disposing a handle after the list is gone do nothing, and keeps handles
    // from prolonging the callbacks' life.
    std::weak_ptr<Callbacks> callbacks = _callbacks;
    return rx::Disposable::Create([callbacks, id] {
        if (const auto alive = callbacks.lock()) alive->Remove(id);
    });
}

// Skips marked entries, since they stay in the vector until the next Compact.
int DrawList::CallbackCount() const {
    return static_cast<int>(std::count_if(_callbacks->entries.begin(), _callbacks->entries.end(),
                                          [](const auto& e) { return !e->removed; }));
}

void DrawList::RunCallbacks() {
    // Fixing the count first leaves callbacks added during the run for the next one. With A, B and
    // C registered, if A disposes B and adds D, this run calls A and C, and Compact leaves A, C
    // and D.
    const std::size_t count = _callbacks->entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copying the shared pointer keeps the entry alive if an Add inside the callback
        // reallocates the vector.
        const std::shared_ptr<Callbacks::Entry> entry = _callbacks->entries[i];
        if (!entry->removed && entry->draw) entry->draw(*this);
    }
    _callbacks->Compact();
}

// Empties the drawn content but keeps the callbacks. Spans and views from Points and Text must not
// be used after this.
void DrawList::Clear() {
    _items.clear();
    _points.clear();
    _text.clear();
}

// The reference holds only until the next Push, which may reallocate, so callers fill the item in
// at once.
DrawItem& DrawList::Push(DrawKind kind) {
    DrawItem& item = _items.emplace_back();
    item.kind = kind;
    return item;
}

void DrawList::PushText(DrawItem& item, std::string_view text) {
    // The start is taken before appending: with 5 characters stored, "HP" gets first 5 and count
    // 2. Counts are in bytes, not glyphs.
    item.first = static_cast<int>(_text.size());
    item.count = static_cast<int>(text.size());
    _text.append(text);
}

std::span<const Vector3> DrawList::Points(const DrawItem& item) const {
    // The same first and count fields index the text buffer for labels, so other kinds must not
    // reach the points.
    if (item.kind != DrawKind::Polygon) return {};
    return std::span<const Vector3>(_points).subspan(static_cast<std::size_t>(item.first),
                                                     static_cast<std::size_t>(item.count));
}

std::string_view DrawList::Text(const DrawItem& item) const {
    if (item.kind != DrawKind::Label && item.kind != DrawKind::ScreenText) return {};
    return std::string_view(_text).substr(static_cast<std::size_t>(item.first), static_cast<std::size_t>(item.count));
}

void DrawList::Ground(float minX, float minZ, float maxX, float maxZ, Color fill) {
    DrawItem& item = Push(DrawKind::Ground);
    // Sorting each axis accepts corners in either order: (4, 0) and (-2, 3) become min (-2, 0) and
    // max (4, 3).
    item.a = {std::min(minX, maxX), 0.0f, std::min(minZ, maxZ)};
    item.b = {std::max(minX, maxX), 0.0f, std::max(minZ, maxZ)};
    item.fill = fill;
}

void DrawList::Grid(float minX, float minZ, float maxX, float maxZ, float spacing, Color line) {
    DrawItem& item = Push(DrawKind::Grid);
    item.a = {std::min(minX, maxX), 0.0f, std::min(minZ, maxZ)};
    item.b = {std::max(minX, maxX), 0.0f, std::max(minZ, maxZ)};
    item.radius = spacing;
    item.outline = line;
}

void DrawList::Disc(float x, float z, float radius, Color fill, Color outline) {
    DrawItem& item = Push(DrawKind::Disc);
    item.a = {x, 0.0f, z};
    item.radius = radius;
    item.fill = fill;
    item.outline = outline;
}

void DrawList::Polygon(std::span<const Vector3> points, Color fill, Color outline) {
    DrawItem& item = Push(DrawKind::Polygon);
    // Offsets rather than pointers go into the item, because the point buffer may move as it
    // grows.
    item.first = static_cast<int>(_points.size());
    item.count = static_cast<int>(points.size());
    _points.insert(_points.end(), points.begin(), points.end());
    item.fill = fill;
    item.outline = outline;
}

void DrawList::Box(Vector3 center, Vector3 size, Quaternion rotation, Color fill, Color outline) {
    DrawItem& item = Push(DrawKind::Box);
    item.a = center;
    item.b = size;
    item.rotation = rotation;
    item.fill = fill;
    item.outline = outline;
}

void DrawList::Line(Vector3 from, Vector3 to, Color color, float widthPixels) {
    DrawItem& item = Push(DrawKind::Line);
    item.a = from;
    item.b = to;
    item.outline = color;
    item.width = widthPixels;
}

// The fraction travels in radius and the background colour in outline. A fraction of 1.4 is stored
// as 1, and -0.2 as 0.
void DrawList::Bar(Vector3 anchor, float fraction, Color fill, Color back, float widthPixels, float heightPixels) {
    DrawItem& item = Push(DrawKind::Bar);
    item.a = anchor;
    // A NaN fraction (a unit with no maximum health) shows an empty bar.
    item.radius = fraction >= 0.0f ? std::min(fraction, 1.0f) : 0.0f;
    item.fill = fill;
    item.outline = back;
    item.width = widthPixels;
    item.height = heightPixels;
}

void DrawList::Label(Vector3 anchor, std::string_view text, Color color, float sizePixels) {
    DrawItem& item = Push(DrawKind::Label);
    item.a = anchor;
    item.fill = color;
    item.height = sizePixels;
    // Set explicitly because an item's default alignment is Left.
    item.align = TextAlign::Center;
    PushText(item, text);
}

void DrawList::ScreenRect(float x, float y, float widthPixels, float heightPixels, Color fill, Color outline) {
    DrawItem& item = Push(DrawKind::ScreenRect);
    item.a = {x, y, 0.0f};
    item.width = widthPixels;
    item.height = heightPixels;
    item.fill = fill;
    item.outline = outline;
}

void DrawList::ScreenText(Vector2 position, std::string_view text, Color color, float sizePixels, TextAlign align) {
    DrawItem& item = Push(DrawKind::ScreenText);
    item.a = {position.x, position.y, 0.0f};
    item.fill = color;
    item.height = sizePixels;
    item.align = align;
    PushText(item, text);
}

}  // namespace engine
