/*
 * Feeds hand-built SDL events to the translator and checks what comes out in three places: queued
 * pointer events and key states in the input, the paused flag of the clock, and the requests
 * filled in for the caller. No window is opened, so the geometry has to be given by hand before
 * positions mean anything. Reading the pointer events empties their queue, and the tests rely on
 * this to separate one step from the next.
 */
#include "engine/platform/PlatformEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

class PlatformEventsTest : public ::testing::Test {
protected:
    // With window and drawable both 540x960 the picture fills the window, so a mouse point equals
    // a picture pixel unless a test sets another geometry.
    PlatformEventsTest() : events(input, time) { events.SetGeometry({540, 960}, {540, 960}); }

    // Starts from fresh requests each time, so a flag in the result was raised by this event
    // alone.
    PlatformRequests Send(const SDL_Event& e) {
        PlatformRequests r;
        events.Handle(e, r);
        return r;
    }
    // SDL gives finger positions as fractions of the window, not as points: 0.25 and 0.75 of
    // 540x960 become 135 and 720.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union and its motion and button members are laid out differently, so only
        // the one that matches the type may be filled.
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    static SDL_Event KeyEvent(Uint32 type, SDL_Scancode code) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        return e;
    }
    static SDL_Event WindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    // Takes the queued events, so a second call returns only what was sent in between.
    std::vector<PointerPhase> Phases() {
        std::vector<PointerPhase> out;
        for (const auto& p : input.TakePointerEvents()) out.push_back(p.phase);
        return out;
    }

    // The input and the clock are declared before the translator because its constructor receives
    // both, and members are built in declaration order.
    InputState input;
    GameTime time;
    PlatformEvents events;
};

using P = PointerPhase;

TEST_F(PlatformEventsTest, FirstFingerDrivesThePointerAndASecondIsIgnored) {
    Send(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    Send(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));
    Send(Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f));
    Send(Finger(SDL_FINGERMOTION, 7, 0.25f, 0.75f));
    Send(Finger(SDL_FINGERUP, 8, 0.2f, 0.2f));
    Send(Finger(SDL_FINGERUP, 7, 0.25f, 0.75f));
    const auto e = input.TakePointerEvents();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].phase, P::Down);
    EXPECT_EQ(e[0].position, glm::vec2(270, 480));
    EXPECT_EQ(e[1].phase, P::Move);
    EXPECT_EQ(e[1].position, glm::vec2(135, 720));
    EXPECT_EQ(e[2].phase, P::Up);
    // The next touch starts a new pointer.
    Send(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));
    EXPECT_EQ(Phases(), std::vector<P>({P::Down}));
}

TEST_F(PlatformEventsTest, MouseActsAsATouchButTouchMadeMouseEventsAreIgnored) {
    Send(Mouse(SDL_MOUSEMOTION, 10, 10));  // hovering: no pointer
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    Send(Mouse(SDL_MOUSEMOTION, 110, 210));
    Send(Mouse(SDL_MOUSEBUTTONUP, 110, 210));
    EXPECT_EQ(Phases(), std::vector<P>({P::Down, P::Move, P::Up}));
    // SDL can also report a touch as mouse events carrying this id. Accepting them would count the
    // same touch twice.
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_TOUCH_MOUSEID));
    Send(Mouse(SDL_MOUSEMOTION, 110, 210, SDL_TOUCH_MOUSEID));
    Send(Mouse(SDL_MOUSEBUTTONUP, 110, 210, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(input.TakePointerEvents().empty());
}

TEST_F(PlatformEventsTest, PositionsAreInPicturePixelsOfALetterboxedWindow) {
    events.SetGeometry({1920, 1080}, {1920, 1080});
    // The height limits the picture: 1080 * 9 / 16 = 607.5, rounded to 608, which leaves a bar of
    // (1920 - 608) / 2 = 656 on each side.
    EXPECT_EQ(input.screenSize, glm::vec2(608, 1080));
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 500));  // on the bar: not a touch of the game
    EXPECT_TRUE(input.TakePointerEvents().empty());
    EXPECT_FALSE(events.PointerHeld());
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 656 + 300, 500));
    Send(Mouse(SDL_MOUSEMOTION, 1900, 500));  // dragged over the bar: held at the edge
    const auto e = input.TakePointerEvents();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].position, glm::vec2(300, 500));
    // 1900 - 656 = 1244 lies far right of the picture, so x is held at 607, the last of its 608
    // columns.
    EXPECT_EQ(e[1].position, glm::vec2(607, 500));
}

TEST_F(PlatformEventsTest, KeysSetAndClearTheirInputState) {
    struct Case {
        SDL_Scancode code;
        Key key;
    };
    const Case cases[] = {{SDL_SCANCODE_W, Key::W},       {SDL_SCANCODE_A, Key::A},
                          {SDL_SCANCODE_S, Key::S},       {SDL_SCANCODE_D, Key::D},
                          {SDL_SCANCODE_UP, Key::Up},     {SDL_SCANCODE_DOWN, Key::Down},
                          {SDL_SCANCODE_LEFT, Key::Left}, {SDL_SCANCODE_RIGHT, Key::Right}};
    for (const Case& c : cases) {
        Send(KeyEvent(SDL_KEYDOWN, c.code));
        EXPECT_TRUE(input.IsKeyDown(c.key));
        Send(KeyEvent(SDL_KEYUP, c.code));
        EXPECT_FALSE(input.IsKeyDown(c.key));
    }
}

TEST_F(PlatformEventsTest, FocusLossPausesTheClockAndReleasesWhatWasHeld) {
    Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W));
    Send(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    // Discards the Down, so the Up seen later must come from the focus loss.
    input.TakePointerEvents();
    Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(time.paused);
    EXPECT_FALSE(input.IsKeyDown(Key::W));
    EXPECT_EQ(Phases(), std::vector<P>({P::Up}));
    Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(time.paused);
}

TEST_F(PlatformEventsTest, CloseQuitsAndFunctionKeysAskForScreenshotAndFullscreen) {
    EXPECT_TRUE(Send(WindowEvent(SDL_WINDOWEVENT_CLOSE)).quit);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(Send(quit).quit);
    EXPECT_TRUE(Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F12)).screenshot);
    EXPECT_TRUE(Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F11)).toggleFullscreen);
    SDL_Event held = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F12);
    held.key.repeat = 1;
    EXPECT_FALSE(Send(held).screenshot);  // holding the key takes one picture
    EXPECT_FALSE(Send(KeyEvent(SDL_KEYUP, SDL_SCANCODE_F12)).screenshot);
}

}  // namespace
}  // namespace engine
