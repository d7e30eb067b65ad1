#pragma once
// One battle's data; only what the start-up and the developer fast-forward need until the campaign lands.

struct Level {
    int levelIndex = 0;
    int enemyKillCoins = 0;  // what killing the whole enemy army pays; the stand-in's own figure
};
