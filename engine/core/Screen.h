#pragma once
// The screen as the host reports it: size in pixels and density.

namespace engine {

class Screen final {
public:
    [[nodiscard]] static int Width() { return _width; }
    [[nodiscard]] static int Height() { return _height; }
    // Dots per inch; 0 when the platform does not know.
    [[nodiscard]] static float Dpi() { return _dpi; }
    static void Set(int width, int height, float dpi) {
        _width = width;
        _height = height;
        _dpi = dpi;
    }

private:
    static inline int _width = 1280;
    static inline int _height = 720;
    static inline float _dpi = 96.0f;
};

}  // namespace engine
