#include "program.h"

#include "app/command_line.h"
#include "app/gl_form.h"
#include "platform/application.h"
#include "platform/fp_env.h"
#include "platform/process_memory.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <span>

int RunVorrix(int argc, const char* const* argv) {
    const std::span<const char* const> arguments(argv, static_cast<std::size_t>(argc));
    const TCommandLineAnswer answer = AnswerCommandLine(
        arguments.empty() ? arguments : arguments.subspan(1), std::cout, std::cerr);
    if (answer.ExitStatus)
        return *answer.ExitStatus;
    MaskFloatingPointExceptions();
    KeepLargeBlocksInHeap();
    TApplication application(ApplicationTitle);
    std::unique_ptr<TGLForm> form;
    try {
        form = std::make_unique<TGLForm>(application, answer.Options.RagDollLimit);
    } catch (...) {
        // The scene is not there to run: say why and stop.
        application.ShowException(std::current_exception());
        return EXIT_FAILURE;
    }
    application.Run(*form);
    form.reset(); // FormDestroy, while the ragdolls and boxes are intact
    return EXIT_SUCCESS;
}
