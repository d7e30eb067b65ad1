// The window answers the mouse: clicks pushed on SDL's event queue go through the window host's input
// (the left button is the primary touch) to the topmost button of a queued pair of popups.
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/ui/EventSystem.h"
#include "engine/core/ui/RectTransform.h"
#include "engine/hosts/sdl/SdlHost.h"
#include "tests/game/ui/UiFixture.h"

namespace {

using testing_support::UiFixture;

constexpr int WindowWidth = 360;
constexpr int WindowHeight = 640;

class UiWindowClickTest : public UiFixture {
protected:
    // Steps the window's frames until `done`, at most `limit` of them.
    template <typename Done>
    static bool RunUntil(engine::SdlHost& host, Done done, int limit = 240) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            host.Run(1);
        }
        return done();
    }
    // A left click at the middle of the object's drawn rectangle, as SDL gives it: window pixels from the top left.
    static void PushClick(const std::string& path) {
        engine::GameObject* target = engine::EventSystem::FindByPath(*engine::World::Current(), path);
        ASSERT_NE(target, nullptr) << path;
        const auto* rect = target->GetComponent<engine::RectTransform>();
        ASSERT_TRUE(rect != nullptr && rect->LaidOut()) << path;
        const engine::Vector2 center = rect->WorldRect().Center();
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = static_cast<Sint32>(center.x);
            event.button.y = static_cast<Sint32>(static_cast<float>(WindowHeight) - center.y);
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        }
    }
    static bool Open(PopupIDs id) {
        return PopupManager::IsPopupActive(id) && PopupManager::CurrentPopupState() == PopupManager::PopupState::PopupOpen;
    }
};

TEST_F(UiWindowClickTest, ClicksInTheWindowAnswerAQueuedPairOfPopups) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display == nullptr || *display == '\0') && (wayland == nullptr || *wayland == '\0')) {
        GTEST_SKIP() << "no display here: the window is not tried (run under xvfb-run to try it)";
    }
    engine::SdlHostOptions options;
    options.width = WindowWidth;
    options.height = WindowHeight;
    engine::SdlHost host(world, options);
    if (!host.Open()) GTEST_SKIP() << "the window does not open here";
    Build();
    ASSERT_TRUE(RunUntil(host, [] { return PanelManager::IsPanelEnabled(PanelID::MainMenu); }));
    host.Run(20);

    std::vector<std::string> ran;
    PopupManager::ShowOrEnqueuePopup(
        PopupInfo(PopupIDs::OkClose, "First", "One", std::vector<PopupInfo::Action>{[&] { ran.push_back("ok"); }}));
    PopupManager::ShowOrEnqueuePopup(PopupInfo(PopupIDs::YesNo, "Second", "Two",
                                               std::vector<PopupInfo::Action>{[&] { ran.push_back("yes"); },
                                                                              [&] { ran.push_back("no"); }}));
    ASSERT_EQ(PopupManager::Queue().size(), 1u);
    ASSERT_TRUE(RunUntil(host, [] { return Open(PopupIDs::OkClose); }));
    host.Run(24);  // its opening plays

    // A click beside the popup's frame lands on its blocker: nothing happens.
    {
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = 4;
        event.button.y = 4;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        event.type = SDL_MOUSEBUTTONUP;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    host.Run(10);
    EXPECT_TRUE(Open(PopupIDs::OkClose));
    EXPECT_TRUE(ran.empty());

    // The first popup's button: its action runs, it closes and the second shows.
    PushClick("UI/Popups/OkClose/Frame/Button0");
    ASSERT_TRUE(RunUntil(host, [&] { return !ran.empty(); }, 30));
    EXPECT_EQ(ran, (std::vector<std::string>{"ok"}));
    ASSERT_TRUE(RunUntil(host, [] { return Open(PopupIDs::YesNo); }));
    EXPECT_FALSE(PopupManager::IsPopupActive(PopupIDs::OkClose));
    host.Run(24);

    // The second popup's right button: "no" runs and nothing is left.
    PushClick("UI/Popups/YesNo/Frame/Button1");
    ASSERT_TRUE(RunUntil(host, [&] { return ran.size() == 2; }, 30));
    EXPECT_EQ(ran, (std::vector<std::string>{"ok", "no"}));
    ASSERT_TRUE(RunUntil(host, [] { return PopupManager::CurrentPopupState() == PopupManager::PopupState::Idle; }));
    EXPECT_FALSE(PopupManager::PopupActive());
    EXPECT_TRUE(PopupManager::Queue().empty());
}

}  // namespace
