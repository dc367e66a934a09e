// Keys through the real event path: Enter drops a ragdoll where the run's random sequence says,
// up to 100 (or the limit given) and then only the limit message; Escape ends the message loop at
// once; every other character changes nothing. The viewer's keys act on their key presses, Shift or
// not, and only O, Left and Right act again on the repeats of a key held down.
#include "input_fixture.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

// The program's generator written out independently: seed * 134775813 + 1 (mod 2^32) / 2^32.
class Sequence {
public:
    double Next() {
        seed_ = seed_ * 134775813u + 1u;
        return seed_ / 4294967296.0;
    }
    void Skip(int count) {
        for (int i = 0; i < count; ++i)
            Next();
    }

private:
    std::uint32_t seed_ = 0;
};

constexpr int DrawsPerRagDollColour = 3;
constexpr int DrawsPerSpawn = 4 + DrawsPerRagDollColour;

TVector3 JointOf(const TRagDoll& ragDoll) {
    const TMatrix4& m = ragDoll.Spine0->Matrix;
    return {m[12], m[13], m[14]};
}

} // namespace

TEST_F(InputTest, FirstTwoSpawnsFollowTheRunsSequenceDrawnInOrder) {
    Key(SDLK_RETURN);
    Key(SDLK_RETURN);
    ASSERT_EQ(form->State.RagDolls.size(), 3u);

    const struct {
        float x, z; // where a run puts them, as a person would read it off
    } about[] = {{-0.352f, 1.765f}, {-1.964f, -3.851f}};
    Sequence seq;
    seq.Skip(DrawsPerRagDollColour); // the start-up ragdoll's colour
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i + 1);
        const TRagDoll& ragDoll = *form->State.RagDolls[i + 1];
        const double r1 = seq.Next(), r2 = seq.Next(), r3 = seq.Next(), r4 = seq.Next();
        const TVector3 joint = JointOf(ragDoll);
        // Each coordinate rounded once from the exact 5*a - 5*b.
        EXPECT_EQ(joint.x, static_cast<float>(5.0 * r1 - 5.0 * r2));
        EXPECT_EQ(joint.y, 60.0f);
        EXPECT_EQ(joint.z, static_cast<float>(5.0 * r3 - 5.0 * r4));
        EXPECT_NEAR(joint.x, about[i].x, 5e-4f);
        EXPECT_NEAR(joint.z, about[i].z, 5e-4f);
        // The constructor's colour comes from the three draws after the position's four.
        const TVector3 colour = ragDoll.Spine0->Color;
        EXPECT_FLOAT_EQ(colour.x, static_cast<float>(seq.Next()));
        EXPECT_FLOAT_EQ(colour.y, static_cast<float>(seq.Next()));
        EXPECT_FLOAT_EQ(colour.z, static_cast<float>(seq.Next()));
        // And it is in the world there: the root box's centre is half its length away.
        TMatrix4 body;
        NewtonBodyGetMatrix(ragDoll.Spine0->Body, &body);
        EXPECT_NEAR(std::hypot(body[12] - joint.x, body[13] - joint.y, body[14] - joint.z), 0.5,
                    1e-5);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(InputTest, EnterMakesTheHundredthRagdollAndTheNextOnlyShowsTheLimit) {
    for (int i = 0; i < 98; ++i)
        Key(SDLK_RETURN, KMOD_NONE, /*repeat=*/i > 0); // held down: repeats spawn as well
    ASSERT_EQ(form->State.RagDolls.size(), 99u);
    Key(SDLK_RETURN);
    ASSERT_EQ(form->State.RagDolls.size(), 100u);
    EXPECT_TRUE(messages.empty());

    const TRagDoll* const last = form->State.RagDolls.back().get();
    Key(SDLK_RETURN);
    EXPECT_EQ(form->State.RagDolls.size(), 100u);
    EXPECT_EQ(form->State.RagDolls.back().get(), last);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, "Vorrix");
    EXPECT_EQ(messages[0].second, "Maximum of 100 ragdolls reached!");
    EXPECT_FALSE(form->Closed());

    // The refused Enter drew nothing: the generator stands where 99 spawns left it.
    Sequence seq;
    seq.Skip(DrawsPerRagDollColour + 99 * DrawsPerSpawn);
    EXPECT_EQ(UniformRandom(), seq.Next());
}

TEST_F(InputTest, EnterStopsAtTheLimitGivenWithTheFiguresInPlaceAndTheMessageNamesIt) {
    for (const std::size_t limit : {std::size_t{1}, std::size_t{2}, std::size_t{1000}}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        form.reset();
        ResetUniformRandom();
        form = std::make_unique<TGLForm>(app, limit);
        messages.clear();
        const auto& ragDolls = form->State.RagDolls;
        const auto* const array = ragDolls.data(); // room for them all from the start
        for (std::size_t i = 1; i < limit; ++i)
            Key(SDLK_RETURN, KMOD_NONE, /*repeat=*/true);
        ASSERT_EQ(ragDolls.size(), limit);
        EXPECT_EQ(ragDolls.data(), array);
        EXPECT_TRUE(messages.empty());

        Key(SDLK_RETURN);
        EXPECT_EQ(ragDolls.size(), limit);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].second, "Maximum of " + std::to_string(limit) + " ragdolls reached!");

        // R builds the start-up scene again in the same room.
        Key(SDLK_r);
        EXPECT_EQ(ragDolls.size(), 1u);
        EXPECT_EQ(ragDolls.data(), array);
        EXPECT_GE(ragDolls.capacity(), limit);
    }
    for (const std::size_t outside : {std::size_t{0}, std::size_t{1001}})
        EXPECT_THROW(TGLForm(app, outside), std::invalid_argument) << outside;
}

TEST_F(InputTest, EveryKeyThatYieldsEnterSpawnsAndOtherCharactersChangeNothing) {
    const struct {
        const char* what;
        SDL_Keycode sym;
        Uint16 modifiers;
        bool repeat;
    } enters[] = {
        {"Return", SDLK_RETURN, KMOD_NONE, false},
        {"keypad Enter", SDLK_KP_ENTER, KMOD_NONE, false},
        {"Return held down (repeat)", SDLK_RETURN, KMOD_NONE, true},
        {"keypad Enter held down (repeat)", SDLK_KP_ENTER, KMOD_NONE, true},
        {"Ctrl+M", SDLK_m, KMOD_LCTRL, false},
        {"Shift+Return", SDLK_RETURN, KMOD_LSHIFT, false},
    };
    std::size_t expected = 1;
    for (const auto& c : enters) {
        SCOPED_TRACE(c.what);
        Key(c.sym, c.modifiers, c.repeat);
        EXPECT_EQ(form->State.RagDolls.size(), ++expected);
    }

    const TProgramState& s = form->State;
    const std::size_t count = s.RagDolls.size();
    Key(SDLK_a);
    Key(SDLK_SPACE);
    Key(SDLK_TAB);
    Key(SDLK_BACKSPACE);
    Key(SDLK_m);                   // M without Ctrl
    Key(SDLK_RETURN, KMOD_LCTRL);  // a line feed, not Enter
    Key(SDLK_KP_ENTER, KMOD_LALT); // no character at all
    for (const char* text : {"a", " ", "M", "\x7F", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x99\x82"})
        Text(text);
    EXPECT_EQ(s.RagDolls.size(), count);
    EXPECT_EQ(s.CameraRotation.x, 45.0f);
    EXPECT_EQ(s.CameraRotation.y, 45.0f);
    EXPECT_EQ(s.CameraZoom, -30.0f);
    EXPECT_FALSE(form->Closed());
    EXPECT_TRUE(messages.empty());
}

TEST_F(InputTest, EscapeEndsTheMessageLoopAtOnce) {
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.windowID = form->WindowID();
    escape.key.keysym.sym = SDLK_ESCAPE;
    SDL_Event enter = escape;
    enter.key.keysym.sym = SDLK_RETURN;
    ASSERT_EQ(SDL_PushEvent(&escape), 1);
    ASSERT_EQ(SDL_PushEvent(&enter), 1);

    int frames = 0;
    app.OnIdle = [&](bool&) {
        ++frames; // only reached if the loop outlived the Escape
        form->Close();
    };
    app.Run(*form);
    EXPECT_TRUE(form->Closed());
    EXPECT_EQ(frames, 0) << "the loop went on after Escape";
    EXPECT_EQ(form->State.RagDolls.size(), 1u) << "an event after Escape was handled";
    EXPECT_TRUE(messages.empty()) << "no confirmation";
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

TEST_F(InputTest, ViewerKeysActOnTheirKeyPressesShiftOrNot) {
    const TProgramState& s = form->State;
    Key(SDLK_p);
    EXPECT_TRUE(s.Paused);
    Key(SDLK_p, KMOD_NONE, /*repeat=*/true);
    EXPECT_TRUE(s.Paused) << "a held P toggles once";
    Key(SDLK_p, KMOD_LSHIFT);
    EXPECT_FALSE(s.Paused);
    Text("p"); // the text P types is no key press
    Text("P");
    EXPECT_FALSE(s.Paused);

    const struct {
        SDL_Keycode sym;
        bool repeat;
        double factor;
    } factors[] = {{SDLK_MINUS, false, 5},   {SDLK_KP_MINUS, false, 2.5}, {SDLK_MINUS, true, 2.5},
                   {SDLK_EQUALS, false, 5},  {SDLK_KP_PLUS, false, 10},   {SDLK_EQUALS, false, 20},
                   {SDLK_KP_PLUS, false, 20}};
    for (const auto& c : factors) {
        Key(c.sym, KMOD_NONE, c.repeat);
        EXPECT_EQ(s.TimeFactor.Value(), c.factor) << SDL_GetKeyName(c.sym) << " " << c.repeat;
    }

    for (const auto& [sym, shown] :
         {std::pair{SDLK_F1, &s.ShowHelp}, std::pair{SDLK_F2, &s.ShowStatistics},
          std::pair{SDLK_F3, &s.ShowDebugView}}) {
        Key(sym);
        EXPECT_TRUE(*shown) << SDL_GetKeyName(sym);
        Key(sym, KMOD_NONE, true);
        EXPECT_TRUE(*shown) << SDL_GetKeyName(sym) << " held";
        Key(sym);
        EXPECT_FALSE(*shown) << SDL_GetKeyName(sym);
    }
    Key(SDLK_F12);
    EXPECT_EQ(form->ScreenshotsRequested, 1);
    Key(SDLK_F12, KMOD_NONE, true);
    EXPECT_EQ(form->ScreenshotsRequested, 1) << "held: once a press";
    EXPECT_EQ(s.RagDolls.size(), 1u);
    EXPECT_TRUE(messages.empty());
}

TEST_F(InputTest, OStepsAndLeftAndRightGoThroughTheHistoryAlsoWhenHeldDown) {
    const TProgramState& s = form->State;
    Key(SDLK_o); // running: pauses, then one step
    EXPECT_TRUE(s.Paused);
    Key(SDLK_o, KMOD_NONE, true);
    Key(SDLK_o, KMOD_LSHIFT, true);
    ASSERT_EQ(s.History.Size(), 4u) << "the scene as built and three steps";
    EXPECT_EQ(s.History.AtCursor().SubStep, 3);

    Key(SDLK_LEFT);
    Key(SDLK_LEFT, KMOD_NONE, true);
    EXPECT_EQ(s.History.Cursor(), 1u);
    Key(SDLK_RIGHT, KMOD_NONE, true);
    EXPECT_EQ(s.History.Cursor(), 2u);
    Key(SDLK_RETURN); // a figure from here: the world goes on from this moment
    EXPECT_EQ(s.History.Size(), 3u);
    EXPECT_EQ(s.RagDolls.size(), 2u);

    Key(SDLK_p); // running again; Left pauses it and goes one back
    Key(SDLK_LEFT);
    EXPECT_TRUE(s.Paused);
    EXPECT_EQ(s.History.Cursor(), 1u);
    EXPECT_EQ(s.RagDolls.size(), 1u) << "the figure dropped later is not in that moment";

    Key(SDLK_r);
    EXPECT_EQ(s.RagDolls.size(), 1u);
    EXPECT_EQ(s.History.Size(), 1u);
    EXPECT_TRUE(s.Paused) << "R keeps the world paused";
    EXPECT_TRUE(messages.empty());
}
