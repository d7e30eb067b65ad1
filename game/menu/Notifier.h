#pragma once
// Red-dot notifiers over menu buttons; a stand-in until the menu screens land.

class Notifier final {
public:
    static void ClearNotfiers() { ++_clears; }
    [[nodiscard]] static int ClearCount() { return _clears; }

private:
    static inline int _clears = 0;
};
