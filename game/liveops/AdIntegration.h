#pragma once
// The ad-revenue integration's start flag; a stand-in until live operations land.

class AdIntegration final {
public:
    static inline bool InitStarted = false;
};
