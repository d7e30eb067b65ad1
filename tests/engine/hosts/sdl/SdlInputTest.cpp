/*
 * Feeds hand-made SDL events to the translator and checks what the engine's input system reports
 * after each frame. The small builders fill in just the event fields a test needs, and Frame
 * passes the events through in the order a host would. Since the input state belongs to the world
 * and carries over from frame to frame, the Frame calls within a test build on each other and
 * their order matters.
 */
#include "engine/hosts/sdl/SdlInput.h"

#include <initializer_list>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

SDL_Event Button(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Only the fractional preciseY is set and the whole-number y stays 0, so these tests depend on the
// translator reading the precise field.
SDL_Event Wheel(float y, bool flipped = false) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = y;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return e;
}

SDL_Event Key(bool down, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

// A 200 x 100 window: SDL's y = 0 is the engine's y = 100.
class SdlInputTest : public testing_support::WorldFixture {
protected:
    engine::SdlInputTranslator translator{world};

    // The height is needed to turn y around, so it must be known before the first event is
    // handled.
    void SetUp() override { translator.SetWindowSize(200, 100); }

    // One host frame: held-back events, then the new ones, then the world's step.
    void Frame(std::initializer_list<SDL_Event> frameEvents) {
        // BeginFrame comes before the new events so that what an earlier frame held back keeps its
        // place ahead of them. Step comes last, so the expectations after a Frame see the state
        // that these events produced.
        translator.BeginFrame();
        for (const SDL_Event& e : frameEvents) translator.Handle(e);
        Step();
    }
    engine::InputSystem& Input() { return world.Input(); }
};

TEST_F(SdlInputTest, LeftButtonIsFingerZeroThroughItsPhasesWithScreenPointsFromTheBottom) {
    Frame({Motion(10, 20), Button(true, 10, 20)});
    ASSERT_EQ(Input().TouchCount(), 1);
    EXPECT_EQ(Input().GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input().GetTouch(0).phase, TouchPhase::Began);
    // SDL's y = 20 in a window 100 high becomes 100 - 20 = 80.
    EXPECT_EQ(Input().GetTouch(0).position, (Vector2{10, 80}));
    EXPECT_TRUE(Input().GetMouseButtonDown(0));
    EXPECT_EQ(Input().MousePosition(), (Vector2{10, 80}));

    // Both motions count as one move for the frame: from (10, 80) to (25, 60) is (15, -20), not
    // just the last motion's (10, -10).
    Frame({Motion(15, 30), Motion(25, 40)});
    EXPECT_EQ(Input().GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input().GetTouch(0).deltaPosition, (Vector2{15, -20}));
    EXPECT_TRUE(Input().GetMouseButton(0));

    Frame({});
    EXPECT_EQ(Input().GetTouch(0).phase, TouchPhase::Stationary);

    // No motion comes before the release, so the end point must come from the button event itself:
    // 100 - 45 = 55.
    Frame({Button(false, 30, 45)});
    EXPECT_EQ(Input().GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input().GetTouch(0).position, (Vector2{30, 55}));
    EXPECT_TRUE(Input().GetMouseButtonUp(0));

    Frame({Motion(50, 50)});
    EXPECT_EQ(Input().TouchCount(), 0);  // moving with the button up is the mouse alone
    EXPECT_EQ(Input().MousePosition(), (Vector2{50, 50}));
}

TEST_F(SdlInputTest, AClickWithinOneFrameBeginsThenEndsOnTheNextFrame) {
    // A touch can show one phase per frame, so the release waits for the next frame and the second
    // press waits behind it. The motion before the release still counts now, which is why the
    // touch begins at x = 12 and not 10.
    Frame({Button(true, 10, 10), Motion(12, 10), Button(false, 12, 10), Button(true, 40, 10)});
    ASSERT_EQ(Input().TouchCount(), 1);
    EXPECT_EQ(Input().GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input().GetTouch(0).position, (Vector2{12, 90}));

    Frame({});
    ASSERT_EQ(Input().TouchCount(), 1);
    EXPECT_EQ(Input().GetTouch(0).phase, TouchPhase::Ended);

    Frame({});  // the second press, held back behind the first release
    ASSERT_EQ(Input().TouchCount(), 1);
    EXPECT_EQ(Input().GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input().GetTouch(0).position, (Vector2{40, 90}));
}

TEST_F(SdlInputTest, OtherButtonsAreMouseInputOnly) {
    struct Case { Uint8 sdlButton; int button; };
    for (const Case& c : {Case{SDL_BUTTON_RIGHT, 1}, Case{SDL_BUTTON_MIDDLE, 2}}) {
        SCOPED_TRACE(c.button);
        Frame({Button(true, 5, 5, c.sdlButton)});
        EXPECT_TRUE(Input().GetMouseButtonDown(c.button));
        // Only the left button doubles as a finger; a right or middle press must not look like a
        // tap.
        EXPECT_EQ(Input().TouchCount(), 0);
        Frame({Button(false, 5, 5, c.sdlButton)});
        EXPECT_TRUE(Input().GetMouseButtonUp(c.button));
    }
}

TEST_F(SdlInputTest, WheelScrollsPositiveAwayFromTheUser) {
    Frame({Wheel(1.0f), Wheel(0.5f)});
    EXPECT_FLOAT_EQ(Input().ScrollDelta(), 1.5f);
    // A flipped wheel reports the opposite sign, so 2.0 has to arrive as -2.0.
    Frame({Wheel(2.0f, true)});
    EXPECT_FLOAT_EQ(Input().ScrollDelta(), -2.0f);
    // The scroll amount belongs to one frame and falls back to zero when no wheel event comes.
    Frame({});
    EXPECT_FLOAT_EQ(Input().ScrollDelta(), 0.0f);
}

TEST_F(SdlInputTest, EscapeIsTheBackKeyAndHeldKeysGoDownOnce) {
    Frame({Key(true, SDLK_ESCAPE)});
    EXPECT_TRUE(Input().GetKeyDown(KeyCode::Back));
    // SDL sends further key-down events while a key is held. The repeat flag marks them, and they
    // must not count as a new press.
    Frame({Key(true, SDLK_ESCAPE, true)});
    EXPECT_FALSE(Input().GetKeyDown(KeyCode::Back));
    EXPECT_TRUE(Input().GetKey(KeyCode::Back));
    Frame({Key(false, SDLK_ESCAPE)});
    EXPECT_TRUE(Input().GetKeyUp(KeyCode::Back));
    EXPECT_FALSE(Input().GetKey(KeyCode::Back));
}

TEST_F(SdlInputTest, LosingFocusEndsAHeldTouch) {
    Frame({Button(true, 10, 10)});
    // No button-up event is sent here: the loss of focus alone has to end the touch and let go of
    // the button.
    Frame({Window(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_EQ(Input().GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FALSE(Input().GetMouseButton(0));
    EXPECT_FALSE(engine::Application::IsFocused());
    Frame({Window(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_TRUE(engine::Application::IsFocused());
}

TEST(SdlInput, ClosingTheWindowAsksTheWorldToQuit) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Each event gets a new world, so the first quit request cannot make the second check pass. No
    // Step is needed, as the request is visible right after Handle.
    for (const SDL_Event& close : {Window(SDL_WINDOWEVENT_CLOSE), quit}) {
        engine::World world;
        engine::SdlInputTranslator translator(world);
        translator.Handle(close);
        EXPECT_TRUE(world.QuitRequested());
    }
}

}  // namespace
