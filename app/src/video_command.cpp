#include "app/video_command.h"

#include "app/video_progress.h"
#include "app/video_render.h"
#include "platform/message_box.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <exception>
#include <string>
#include <unistd.h>

namespace {

// Set from the signal handler: lock-free, so safe there.
std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void RequestStop(int) {
    stopRequested.store(true);
}

// SIGINT and SIGTERM ask the video to stop for as long as this lives, the first time: a second
// one ends the program at once, should the stop not come. The handlers before are put back
// afterwards.
class TStopOnSignals {
public:
    TStopOnSignals() {
        stopRequested.store(false);
        struct sigaction action {};
        action.sa_handler = RequestStop;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &interrupt_);
        sigaction(SIGTERM, &action, &terminate_);
    }
    ~TStopOnSignals() {
        sigaction(SIGINT, &interrupt_, nullptr);
        sigaction(SIGTERM, &terminate_, nullptr);
    }
    TStopOnSignals(const TStopOnSignals&) = delete;
    TStopOnSignals& operator=(const TStopOnSignals&) = delete;

private:
    struct sigaction interrupt_ {};
    struct sigaction terminate_ {};
};

// The bar redrawn in place on a terminal, at most ten times a second and at the end.
class TProgressBar {
public:
    TProgressBar(std::ostream& err, bool shown) : err_(err), shown_(shown) {}
    void Update(std::int64_t done, std::int64_t total) {
        if (!shown_)
            return;
        const auto now = Clock::now();
        if (done < total && now - drawn_ < std::chrono::milliseconds(100))
            return;
        drawn_ = now;
        err_ << '\r' << VideoProgressLine(done, total, Seconds(now)) << std::flush;
        open_ = true;
    }
    // Ends the bar's line, so what comes next starts on its own.
    void Close() {
        if (open_)
            err_ << '\n';
        open_ = false;
    }

private:
    using Clock = std::chrono::steady_clock;
    double Seconds(Clock::time_point now) const {
        return std::chrono::duration<double>(now - start_).count();
    }
    std::ostream& err_;
    bool shown_;
    bool open_ = false;
    Clock::time_point start_ = Clock::now();
    Clock::time_point drawn_{};
};

} // namespace

int RunVideoCommand(std::span<const char* const> arguments, std::ostream& out, std::ostream& err) {
    TVideoArguments parsed;
    try {
        parsed = ParseVideoArguments(arguments);
    } catch (const EVideoUsageError& error) {
        err << "vorrix: " << error.what() << " (usage: " << VideoUsage << ")\n";
        return 2;
    }
    const TStopOnSignals signals;
    // No window comes up while a video is made: what the drawing would show in a message box
    // (an image that cannot be read) is a line on the terminal.
    const MessageBoxSink before =
        SetMessageBoxSink([&err](const std::string& caption, const std::string& text) {
            err << "\r" << caption << ": " << text << '\n';
        });
    struct TSinkBack {
        MessageBoxSink sink;
        ~TSinkBack() { SetMessageBoxSink(std::move(sink)); }
    } const sinkBack{before};
    TProgressBar bar(err, ::isatty(STDERR_FILENO) == 1);
    try {
        const TRenderedVideo video = RenderVideo(
            parsed, [&](std::int64_t done, std::int64_t total) { bar.Update(done, total); },
            stopRequested);
        bar.Close();
        out << "Video written: " << video.Path.string() << " (" << video.Frames << " frames of "
            << video.Size.Width << "x" << video.Size.Height << " at " << parsed.FramesPerSecond
            << " a second; " << ReplayOutcomeText(video.Outcome) << ")\n";
        return 0;
    } catch (const EVideoStopped&) {
        bar.Close();
        err << "vorrix: stopped; no video was written\n";
        return 130;
    } catch (const EVideoInputError& error) {
        bar.Close();
        err << "vorrix: " << error.what() << '\n';
        return 2;
    } catch (const std::exception& error) {
        bar.Close();
        err << "vorrix: the video could not be made: " << error.what() << '\n';
        return 1;
    }
}
