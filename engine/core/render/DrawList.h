#pragma once
// What the window draws this frame: flat primitives in world space (on and above the ground plane
// y = 0) and in screen space, refilled every frame. Game code registers draw callbacks with Add; the
// host clears the list in the Render phase, lets its own scene view draw, runs the callbacks in the
// order they were added and then draws the list through the main camera.
//
// Drawing order: ground quads and grids under everything, then the other world shapes in the order
// they were added, then bars and labels, then screen rectangles and text. Screen points are pixels
// from the bottom left of the screen, as touches and Camera::WorldToScreenPoint give them.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/reactive/Disposable.h"
#include "engine/core/render/Color.h"

namespace engine {

class World;

enum class DrawKind : int { Ground = 0, Grid, Disc, Polygon, Box, Line, Bar, Label, ScreenRect, ScreenText };

enum class TextAlign : int { Left = 0, Center = 1 };

// One primitive. Which fields count depends on the kind; points and text live in the list's buffers.
struct DrawItem {
    DrawKind kind = DrawKind::Ground;
    Color fill{};
    Color outline = Color::Clear();  // clear: no outline
    Vector3 a{};                     // ground and grid: min corner (x, z); disc: centre; box: centre;
                                     // line: start; bar and label: anchor; screen items: position
    Vector3 b{};                     // ground and grid: max corner; box: size; line: end
    Quaternion rotation{};           // box
    float radius = 0.0f;             // disc radius; grid spacing; bar fraction
    float width = 1.0f;              // line width, bar width, rectangle width (pixels)
    float height = 0.0f;             // bar height, rectangle height (pixels); text size
    TextAlign align = TextAlign::Left;
    int first = 0;                   // polygon: first point; label and text: first character
    int count = 0;                   // polygon: point count; label and text: character count
};

class DrawList final {
public:
    using DrawCallback = std::function<void(DrawList&)>;

    DrawList();
    ~DrawList();
    DrawList(const DrawList&) = delete;
    DrawList& operator=(const DrawList&) = delete;

    // The world's list, made on first use and kept on a hidden object of the persistent scene.
    static DrawList& Of(World& world);
    // The current world's list; null without a current world.
    static DrawList* Current();

    // --- for game code ---
    // Runs `draw` every frame the window draws, until the handle is disposed. Keep the handle (in a
    // composite released on destroy): a callback that outlives what it captured draws from freed memory.
    [[nodiscard]] rx::Disposable Add(DrawCallback draw);
    // The host's own view of colliders and agents, drawn before the callbacks; on by default.
    [[nodiscard]] bool SceneViewEnabled() const { return _sceneView; }
    void SetSceneViewEnabled(bool enabled) { _sceneView = enabled; }

    // World space. Ground and grid lie on y = 0 between the corners (minX, minZ) and (maxX, maxZ).
    void Ground(float minX, float minZ, float maxX, float maxZ, Color fill);
    void Grid(float minX, float minZ, float maxX, float maxZ, float spacing, Color line);
    // A filled circle on the ground plane.
    void Disc(float x, float z, float radius, Color fill, Color outline = Color::Clear());
    // A flat convex polygon through the points, in order.
    void Polygon(std::span<const Vector3> points, Color fill, Color outline = Color::Clear());
    // A box of the given size around its centre, turned by the rotation.
    void Box(Vector3 center, Vector3 size, Quaternion rotation, Color fill, Color outline = Color::Clear());
    void Line(Vector3 from, Vector3 to, Color color, float widthPixels = 1.0f);
    // A bar standing above the anchor, `fraction` (held to [0, 1]) of it filled from the left: a
    // health bar. Sized in pixels, so it reads the same at every distance.
    void Bar(Vector3 anchor, float fraction, Color fill, Color back, float widthPixels = 40.0f,
             float heightPixels = 6.0f);
    // A short text centred on the anchor.
    void Label(Vector3 anchor, std::string_view text, Color color, float sizePixels = 14.0f);

    // Screen space: (x, y) is the rectangle's bottom-left corner.
    void ScreenRect(float x, float y, float widthPixels, float heightPixels, Color fill,
                    Color outline = Color::Clear());
    // Text whose left end (or centre) sits at the position, centred vertically on it.
    void ScreenText(Vector2 position, std::string_view text, Color color, float sizePixels = 16.0f,
                    TextAlign align = TextAlign::Left);

    // --- for hosts ---
    void Clear();
    // Runs the callbacks in the order they were added; one added meanwhile runs from the next frame.
    void RunCallbacks();
    [[nodiscard]] int CallbackCount() const;
    [[nodiscard]] const std::vector<DrawItem>& Items() const { return _items; }
    [[nodiscard]] std::span<const Vector3> Points(const DrawItem& item) const;
    [[nodiscard]] std::string_view Text(const DrawItem& item) const;

private:
    struct Callbacks;

    DrawItem& Push(DrawKind kind);
    void PushText(DrawItem& item, std::string_view text);

    std::vector<DrawItem> _items;
    std::vector<Vector3> _points;
    std::string _text;
    std::shared_ptr<Callbacks> _callbacks;  // handles reach it weakly, so they may outlive the list
    bool _sceneView = true;
};

}  // namespace engine
