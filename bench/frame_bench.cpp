// Frame-loop benchmark: the program's own window (640 x 480 unless --size says otherwise),
// start-up and frame loop, run through the real message loop. Measures the start-up scene (after
// a one-second warm-up), then more figures dropped the way held Enter drops them (one key repeat
// about every 33 ms) until there are 100 (or --figures N, the --limit it runs with) while they
// fall and pile up, and the pile once it has come to rest (not_resting: still moving 120 s after
// the last drop). Prints one line per phase:
//   frame size=WxH ragdolls=N phase=NAME fps=F draw_ms=D physics_ms=P other_ms=O frames=K
// draw_ms is the frame's drawing up to the buffer swap (what the physics step is scaled
// from), physics_ms the time in the world step, other_ms the rest of a frame (events, the
// benchmark's own motion probe). Run under Xvfb with a screen as large as the window:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/frame_bench [--size WxH] [--figures N]
#include "app/gl_form.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/fp_env.h"
#include "platform/message_box.h"
#include "platform/process_memory.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The first frames build the driver's state (shaders, mipmaps) and say nothing about speed.
constexpr double WarmUpSeconds = 1.0;
constexpr double StartSeconds = 3.0;
constexpr double RestingSeconds = 3.0;
constexpr double KeyRepeatSeconds = 0.033;
// From the last figure's drop: a pile still moving then is measured as it is (phase not_resting).
constexpr double SettleLimitSeconds = 120.0;
// At rest: no bone moved more than this in a frame, for RestFrames frames in a row.
constexpr float RestMotion = 0.01f;
constexpr int RestFrames = 30;

// The system counter, keeping the readings the frame loop takes (start and end of drawing, then
// the end of the world's step).
class RecordingClock final : public TClockSource {
public:
    std::vector<std::int64_t> Readings;
    std::uint32_t TickCount() override { return SDL_GetTicks(); }
    std::int64_t PerformanceCounter() override {
        const auto now = Now();
        Readings.push_back(now);
        return now;
    }
    std::int64_t PerformanceFrequency() override {
        return static_cast<std::int64_t>(SDL_GetPerformanceFrequency());
    }
    static std::int64_t Now() { return static_cast<std::int64_t>(SDL_GetPerformanceCounter()); }
};

double Seconds(std::int64_t counts) {
    return static_cast<double>(counts) / static_cast<double>(SDL_GetPerformanceFrequency());
}

struct Phase {
    std::string Name;
    std::int64_t Start = RecordingClock::Now();
    int Frames = 0;
    double DrawSeconds = 0;
    double PhysicsSeconds = 0;

    double Elapsed() const { return Seconds(RecordingClock::Now() - Start); }
    void Print(int width, int height, std::size_t ragDolls) const {
        const double frameMs = 1000 * Elapsed() / Frames;
        const double drawMs = 1000 * DrawSeconds / Frames;
        const double physicsMs = 1000 * PhysicsSeconds / Frames;
        std::printf("frame size=%dx%d ragdolls=%zu phase=%s fps=%.1f draw_ms=%.2f "
                    "physics_ms=%.2f other_ms=%.2f frames=%d\n",
                    width, height, ragDolls, Name.c_str(), Frames / Elapsed(), drawMs, physicsMs,
                    frameMs - drawMs - physicsMs, Frames);
        std::fflush(stdout);
    }
};

// Largest distance any bone moved since the last call, and how many moved more than RestMotion.
class MotionProbe {
public:
    std::size_t Moving = 0;
    std::size_t Bones = 0;

    float Step(const std::vector<std::unique_ptr<TRagDoll>>& ragDolls) {
        std::vector<TVector3> now;
        for (const auto& ragDoll : ragDolls)
            for (const auto& bone : ragDoll->Bones) {
                TMatrix4 m;
                NewtonBodyGetMatrix(bone->Body, &m);
                now.push_back({m[12], m[13], m[14]});
            }
        float most = now.size() == last_.size() ? 0.0f : INFINITY;
        Moving = 0;
        for (std::size_t i = 0; i < now.size() && i < last_.size(); ++i) {
            const float d =
                std::hypot(now[i].x - last_[i].x, now[i].y - last_[i].y, now[i].z - last_[i].z);
            most = std::max(most, d);
            Moving += d >= RestMotion;
        }
        Bones = now.size();
        last_ = std::move(now);
        return most;
    }

private:
    std::vector<TVector3> last_;
};

void PressEnter(const TGLForm& form) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = form.WindowID();
    e.key.keysym.sym = SDLK_RETURN;
    e.key.repeat = 1;
    SDL_PushEvent(&e);
}

struct Options {
    int Width = 640;
    int Height = 480;
    std::size_t Figures = DefaultRagDollLimit;
};

int Run(const Options& options) {
    MaskFloatingPointExceptions();
    KeepLargeBlocksInHeap();                          // as the program does
    std::filesystem::current_path(VORRIX_SOURCE_DIR); // the data files resolve from there
    SetMessageBoxSink([](const std::string& caption, const std::string& text) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    });
    RecordingClock clock;
    SetClockSource(&clock);

    TApplication app(ApplicationTitle);
    TGLForm form(app, options.Figures);
    SDL_SetWindowPosition(form.Handle(), 0, 0);
    SDL_SetWindowSize(form.Handle(), options.Width, options.Height);
    SDL_PumpEvents();
    if (form.ClientWidth() != options.Width || form.ClientHeight() != options.Height)
        throw std::runtime_error("the window is " + std::to_string(form.ClientWidth()) + "x" +
                                 std::to_string(form.ClientHeight()) + ", not the size asked for");
    const auto print = [&](const Phase& done) {
        done.Print(options.Width, options.Height, form.State.RagDolls.size());
    };
    const TApplication::TIdleEvent frame = app.OnIdle;

    Phase phase{"warm-up"};
    MotionProbe motion;
    int quietFrames = 0;
    std::int64_t lastKey = RecordingClock::Now();
    std::int64_t lastDrop = 0; // when the last figure came, once it has

    app.OnIdle = [&](bool& done) {
        clock.Readings.clear();
        frame(done);
        const std::int64_t after = RecordingClock::Now();
        if (clock.Readings.size() >= 2) { // a frame was drawn
            ++phase.Frames;
            phase.DrawSeconds += Seconds(clock.Readings[1] - clock.Readings[0]);
            phase.PhysicsSeconds += Seconds(after - clock.Readings[1]);
        }
        const auto& ragDolls = form.State.RagDolls;
        if (phase.Name == "warm-up" && phase.Elapsed() >= WarmUpSeconds) {
            phase = Phase{"start"};
        } else if (phase.Name == "start" && phase.Elapsed() >= StartSeconds) {
            print(phase);
            phase = Phase{"piling"};
        } else if (phase.Name == "piling") {
            if (ragDolls.size() < form.State.RagDollLimit) {
                if (Seconds(after - lastKey) >= KeyRepeatSeconds) {
                    PressEnter(form);
                    lastKey = after;
                }
                return;
            }
            if (lastDrop == 0)
                lastDrop = after;
            const float most = motion.Step(ragDolls);
            quietFrames = most < RestMotion ? quietFrames + 1 : 0;
            const bool timedOut = Seconds(after - lastDrop) >= SettleLimitSeconds;
            if (quietFrames >= RestFrames || timedOut) {
                print(phase);
                if (timedOut)
                    std::fprintf(stderr,
                                 "the pile did not come to rest in %.0f s after the last drop: "
                                 "%zu of %zu bones still moved %.2f or more in the last frame, "
                                 "the most %.2f\n",
                                 SettleLimitSeconds, motion.Moving, motion.Bones,
                                 static_cast<double>(RestMotion), static_cast<double>(most));
                phase = Phase{timedOut ? "not_resting" : "resting"};
            }
        } else if ((phase.Name == "resting" || phase.Name == "not_resting") &&
                   phase.Elapsed() >= RestingSeconds) {
            print(phase);
            form.Close();
        }
    };
    app.Run(form);
    SetClockSource(nullptr);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const char* const value = i + 1 < argc ? argv[i + 1] : "";
        if (argument == "--size" &&
            std::sscanf(value, "%dx%d", &options.Width, &options.Height) == 2 &&
            options.Width > 0 && options.Height > 0) {
            ++i;
        } else if (argument == "--figures" && std::atol(value) >= 1 &&
                   std::atol(value) <= static_cast<long>(LargestRagDollLimit)) {
            options.Figures = static_cast<std::size_t>(std::atol(value));
            ++i;
        } else {
            std::fprintf(stderr, "usage: frame_bench [--size WxH] [--figures 1..%zu]\n",
                         LargestRagDollLimit);
            return 2;
        }
    }
    try {
        return Run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "frame_bench: %s\n", e.what());
        return 1;
    }
}
