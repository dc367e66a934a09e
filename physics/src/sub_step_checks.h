// The physics layer's invariants, checked in every sub-step when the layer is built with
// VORRIX_CHECK_PHYSICS (the sanitizer build does): each check throws std::logic_error naming what
// broke. In other builds kCheckSubSteps is false and the sub-step never calls them.
#pragma once

struct TSubStep;

#ifdef VORRIX_CHECK_PHYSICS
inline constexpr bool kCheckSubSteps = true;
#else
inline constexpr bool kCheckSubSteps = false;
#endif

// Before the solver: the bodies handed to it are moving figures' bones, every one; the contact
// record has an entry for every figure and names only figures of this world.
void CheckBeforeSolver(const TSubStep& step);
// After the box guard's last round: no moving bone centre that began the sub-step outside every
// scene box is inside one.
void CheckAfterBoxGuard(const TSubStep& step);
