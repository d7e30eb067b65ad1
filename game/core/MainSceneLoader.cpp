/*
 * Runs the boot sequence as two coroutines that start together and meet at the splashShown flag.
 * One fades the splash out. The other begins the background scene load, waits for the flag, runs
 * the migrations and then starts the managers in list order. The loaded scene may activate only
 * after the last manager has finished or been skipped.
 */
#include "game/core/MainSceneLoader.h"

#include <fmt/format.h>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/core/Logger.h"
#include "game/core/MasterManager.h"

void MainSceneLoader::Start() {
    StartRoutine(FadeSplash());
    StartRoutine(LoadMainScene(mainSceneIndex));
}

// The fade canvas first covers the splash, then clears again. At fadeSpeed 2 a full fade takes
// about half a second each way.
engine::Routine MainSceneLoader::FadeSplash() {
    co_await engine::WaitForSeconds(splashWaitTime);
    if (engine::CanvasGroup* fade = fadeCanvasGroup.Get(); fade != nullptr && fade->alpha < 1.0f) {
        for (;;) {
            fade->alpha = engine::mathf::MoveTowards(fade->alpha, 1.0f, engine::Time::DeltaTime() * fadeSpeed);
            if (fade->alpha >= 1.0f) break;
            co_await engine::NextFrame();
            // The canvas can be destroyed while the routine is suspended, so the handle is read
            // again before the raw pointer is used.
            if (fadeCanvasGroup.Get() == nullptr) break;
        }
    }
    // Hidden while the fade canvas, if there is one, is opaque, so the change is not seen.
    if (engine::CanvasGroup* splash = splashCanvasGroup.Get()) splash->alpha = 0.0f;
    if (engine::CanvasGroup* fade = fadeCanvasGroup.Get(); fade != nullptr && fade->alpha > 0.0f) {
        for (;;) {
            fade->alpha = engine::mathf::MoveTowards(fade->alpha, 0.0f, engine::Time::DeltaTime() * fadeSpeed);
            if (fade->alpha <= 0.0f) break;
            co_await engine::NextFrame();
            if (fadeCanvasGroup.Get() == nullptr) break;
        }
    }
    splashShown = true;
}

engine::Routine MainSceneLoader::LoadMainScene(int index) {
    co_await engine::WaitForSeconds(0.3f);
    std::shared_ptr<engine::SceneLoadOperation> asyncLoad = GetWorld().LoadSceneAsync(index);
    if (asyncLoad) asyncLoad->SetAllowSceneActivation(false);
    while (!splashShown) co_await engine::NextFrame();

    MasterManager::MigrationManager().CheckAndRunMigrations();
    // RestartGame leaves the quitting flag set; it is cleared here, before the managers start.
    if (MasterManager::Restarted) MasterManager::SetQuitting(false);

    for (std::size_t i = 0; i < managers.size(); ++i) {
        engine::Handle<Tarnwick::Manager> manager = managers[i];
        if (manager.Get() == nullptr) {
            Logger::DebugLogWarning(*this, fmt::format("Manager at index {0} is null, please assign or remove the "
                                                       "manager reference.",
                                                       i));
            co_await engine::NextFrame();
            continue;
        }
        // Copied, because the later messages need the name even if the manager is gone by then.
        const std::string name = manager->GetGameObject().Name();
        Logger::DebugLog(*this, "Initialising " + name + ".");
        manager->Initialise();
        Logger::DebugLog(*this, "Waiting for " + name + " to initialise.");
        // A manager destroyed while it is waited on counts as finished, so the boot cannot hang on it.
        while (manager.Get() != nullptr && !manager->HasInitialised()) {
            co_await engine::NextFrame();
            // -1 marks a timeout already reported. With a limit of 10 and frames of 0.5 s, frame
            // 20 reaches 10.0 and passes; frame 21 reaches 10.5 and logs once.
            if (currentWaitTime != -1.0f) {
                currentWaitTime += engine::Time::DeltaTime();
                if (currentWaitTime > waitTimeForReportError) {
                    currentWaitTime = -1.0f;
                    Logger::DebugLogError(*this, "Timed-out waiting for " + name + " to initialise.", true);
                }
            }
        }
        currentWaitTime = 0.0f;
        Logger::DebugLog(*this, "Finished waiting for " + name + " to initialise.");
        co_await engine::NextFrame();
    }

    // Without a load operation the managers have still been started, but there is no scene to
    // activate.
    if (!asyncLoad) co_return;
    asyncLoad->SetAllowSceneActivation(true);
    Logger::DebugLog(*this, "Waiting for asyncLoad to be done.");
    while (!asyncLoad->IsDone()) co_await engine::NextFrame();
    Logger::DebugLog(*this, "Finished waiting for asyncLoad to be done.");
    StopAllRoutines();
}
