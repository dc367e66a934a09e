// The end of flight. A figure that falls as one piece (every bone at the same velocity, nothing
// turning, nothing touching it, the same pull on every unit of its mass) keeps its joints closed
// by itself: solving them would only confirm it, at the cost of a landed figure. A new figure's
// joints therefore stay out of the solver until something touches it or pulls one of its bones
// differently (a contact, a speculative contact ahead of a landing, a push from outside); from
// then on they are solved as usual. Another figure in flight does not count: the two are moved
// apart whole (separation.cpp), as a run of new figures made inside each other by a held Enter key
// is.
#include "figure_phase.h"
#include "newton_internal.h"
#include "stages.h"

#include <algorithm>

void RunFlightEnd(TSubStep& step) {
    const auto& ragdolls = step.World.ragdolls;
    // Once every figure has landed, nothing is left to end.
    if (std::none_of(ragdolls.begin(), ragdolls.end(),
                     [](const auto& ragdoll) { return ragdoll->inFlight; }))
        return;
    const ContactRecord& contacts = step.Contacts;
    for (const auto& ragdoll : ragdolls)
        if (ragdoll->inFlight && contacts.Figures[ragdoll->index].TouchesBox)
            EndFlight(*ragdoll);
    // Two figures in flight that touch are moved apart whole and keep flying; a touch with any
    // other figure ends the flight, and that figure no longer flies for the others it touches, so
    // this repeats until nothing changes.
    for (bool changed = true; changed;) {
        changed = false;
        for (const ContactRecord::FigureTouch& touch : contacts.FigureTouches) {
            if (touch.First->inFlight == touch.Second->inFlight)
                continue; // both fly, or neither does
            EndFlight(touch.First->inFlight ? *touch.First : *touch.Second);
            changed = true;
        }
    }
    for (const auto& ragdoll : ragdolls)
        if (ragdoll->inFlight && ragdoll->state == RagDollState::Moving &&
            !MovesAsOnePiece(*ragdoll))
            EndFlight(*ragdoll);
}
