#pragma once
// The screen framework's static state; a stand-in until the UI framework lands.

class PanelManager final {
public:
    static void ClearStaticValues() { ++_clears; }
    [[nodiscard]] static int ClearCount() { return _clears; }

private:
    static inline int _clears = 0;
};
