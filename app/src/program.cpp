#include "program.h"

#include "app/command_line.h"
#include "app/gl_form.h"
#include "app/recording_file.h"
#include "app/video_arguments.h"
#include "app/video_command.h"
#include "platform/application.h"
#include "platform/fp_env.h"
#include "platform/process_memory.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unistd.h>

int RunVorrix(int argc, const char* const* argv) {
    const std::span<const char* const> arguments(argv, static_cast<std::size_t>(argc));
    // A video is made without a window and without a display.
    if (const auto afterName = arguments.empty() ? arguments : arguments.subspan(1);
        AsksForVideo(afterName)) {
        MaskFloatingPointExceptions();
        return RunVideoCommand(afterName, std::cout, std::cerr);
    }
    const TCommandLineAnswer answer = AnswerCommandLine(
        arguments.empty() ? arguments : arguments.subspan(1), std::cout, std::cerr);
    if (answer.ExitStatus)
        return *answer.ExitStatus;
    const TRunOptions& options = answer.Options;
    // A file to open is read whole before anything else: a bad one changes nothing.
    std::optional<TRecording> opened;
    std::string refusal; // why the file cannot be opened, for a message box
    if (options.File) {
        try {
            opened = ReadRecordingFile(*options.File, options.RagDollLimit);
        } catch (const ERecordingFileError& error) {
            std::cerr << "vorrix: cannot open \"" << error.Path().string()
                      << "\": " << error.Reason() << '\n';
            // Started from a terminal, that line is the answer; from the desktop, nobody reads
            // it: the window says it in a box.
            if (::isatty(STDIN_FILENO) || ::isatty(STDERR_FILENO))
                return 2;
            refusal = "Cannot open " + error.Path().string() + ":\n" + error.Reason();
        }
    }
    MaskFloatingPointExceptions();
    KeepLargeBlocksInHeap();
    TApplication application(ApplicationTitle);
    std::unique_ptr<TGLForm> form;
    try {
        // Room for every figure the file has, whatever the limit.
        const std::size_t limit =
            opened ? std::max(options.RagDollLimit, MostFigures(*opened)) : options.RagDollLimit;
        form = std::make_unique<TGLForm>(application, limit);
        if (!refusal.empty()) {
            application.MessageBox(refusal);
            return 2;
        }
        if (opened)
            form->OpenRecording(std::move(*opened), *options.File);
    } catch (...) {
        // The scene is not there to run: say why and stop.
        application.ShowException(std::current_exception());
        return EXIT_FAILURE;
    }
    application.Run(*form);
    form.reset(); // FormDestroy, while the ragdolls and boxes are intact
    return EXIT_SUCCESS;
}
