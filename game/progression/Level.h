#pragma once
// One battle's data; only what the start-up needs until the campaign lands.

struct Level {
    int levelIndex = 0;
};
