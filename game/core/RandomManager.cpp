#include "game/core/RandomManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

int RandomManager::Range(int min, int max) {
    ++intRandomsCalled;
    return engine::Random::Range(min, max);
}

float RandomManager::Range(float min, float max) {
    ++floatRandomsCalled;
    return engine::Random::Range(min, max);
}

void RandomManager::Awake() {
    engine::Random::InitState(Seed);
    StartRoutine(RandomAfterSeconds());
}

void RandomManager::Start() { engine::EngineLog::Info(std::to_string(Range(0, 2000))); }

engine::Routine RandomManager::RandomAfterSeconds() {
    for (float seconds : {3.0f, 6.0f, 12.0f, 32.0f}) co_await engine::WaitForSeconds(seconds);  // 53 s in all
    engine::EngineLog::Info(std::to_string(Range(0, 2000)));
}
