// A started main window for tests, shown as the message loop shows it (a window that cannot be
// seen draws no frames): run from the repository root so the data files resolve, messages
// recorded instead of shown, the generator at the start of its sequence, and optionally a clock
// the test drives.
#pragma once

#include "app/gl_form.h"
#include "physics/uniform_random.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/message_box.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Tick count set by the test; the counter advances by CounterStep on every reading, so the
// two readings of one frame lie CounterStep apart.
class FakeClock final : public TClockSource {
public:
    std::uint32_t Ticks = 0;
    std::int64_t Counter = 1'000'000;
    std::int64_t CounterStep = 0;
    std::int64_t Frequency = 1'000'000;

    std::uint32_t TickCount() override { return Ticks; }
    std::int64_t PerformanceCounter() override {
        return std::exchange(Counter, Counter + CounterStep);
    }
    std::int64_t PerformanceFrequency() override { return Frequency; }
};

class GLFormTest : public ::testing::Test {
protected:
    GLFormTest() {
        std::filesystem::current_path(VORRIX_SOURCE_DIR);
        SetMessageBoxSink([this](const std::string& caption, const std::string& text) {
            messages.emplace_back(caption, text);
        });
        ResetUniformRandom();
    }
    ~GLFormTest() override {
        form.reset();
        SetClockSource(nullptr);
        SetMessageBoxSink({});
    }

    void Start(FakeClock* clock = nullptr) {
        SetClockSource(clock);
        form = std::make_unique<TGLForm>(app);
        form->Show();
    }

    TApplication app{ApplicationTitle};
    std::unique_ptr<TGLForm> form;
    std::vector<std::pair<std::string, std::string>> messages;
};
