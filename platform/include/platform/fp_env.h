// The floating-point environment of the whole run: every exception masked, so a division by
// zero or an invalid operation yields an infinity or NaN and never traps.
#pragma once

// Masks all floating-point exceptions on the calling thread. Called first thing in main.
void MaskFloatingPointExceptions();
