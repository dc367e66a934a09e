#include "platform/fp_env.h"

#include <cfenv>

void MaskFloatingPointExceptions() {
    // Non-stop mode with all flags cleared; glibc's default is the same, but a library loaded
    // earlier may have unmasked traps, so the state is set rather than assumed.
    std::fenv_t previous;
    std::feholdexcept(&previous);
}
