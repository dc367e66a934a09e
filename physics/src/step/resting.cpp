// Resting and waking: when figures rest and wake (the transitions themselves are figure_phase's).
// Bullet puts whole islands of touching bodies to sleep at once, and a pile of figures is one
// island, so every landing would keep the whole pile awake. Here each figure rests on its own: once all its bones have been slow for a while, and every figure it
// lies on or leans against is still too, its bodies become static (cheap: no pairs with the
// scene or other resting figures). It keeps the list of those supports, and it moves again when
// - a moving body hits it faster than a set speed,
// - a force or torque is added to one of its bodies from outside,
// - one of its supports moves (a figure it came to rest on or against): so waking spreads
//   through a pile as far as things actually move, and nothing is left hovering or pinning a
//   moving figure under it,
// - a figure lying on it moves: a static body bears no weight, so a figure that rested under one
//   still tumbling onto it would never carry that one's weight, and a pile woken all at once
//   would sink under the weight its lower figures never carried.
// A figure that lands gently beside a resting one leaves it resting.
#include "figure_phase.h"
#include "newton_internal.h"
#include "newton_settings.h"
#include "stages.h"

#include <algorithm>

using namespace newton_settings;

namespace {

// Two touching figures where one lies on the other (their contact normal within 45 degrees of
// up); both null where they touch side by side.
struct Stacked {
    NewtonRagDoll* Upper = nullptr;
    NewtonRagDoll* Lower = nullptr;
};
Stacked StackedOf(const ContactRecord::FigureTouch& touch) {
    // The normal points from Second towards First: up when First is on top.
    if (touch.Up > kOnTopCosine)
        return {touch.First, touch.Second};
    if (touch.Up < -kOnTopCosine)
        return {touch.Second, touch.First};
    return {};
}

void AddSupport(NewtonRagDoll& ragdoll, NewtonRagDoll& support) {
    if (std::find(ragdoll.supports.begin(), ragdoll.supports.end(), &support) ==
        ragdoll.supports.end())
        ragdoll.supports.push_back(&support);
}

} // namespace

void RunResting(TSubStep& step) {
    const NewtonWorld& world = step.World;
    const ContactRecord& contacts = step.Contacts;
    std::vector<NewtonRagDoll*> wake = contacts.HardHits;
    for (const auto& ragdoll : world.ragdolls)
        if (ragdoll->state == RagDollState::Resting)
            for (const NewtonRagDoll* support : ragdoll->supports)
                if (Moves(*support)) {
                    wake.push_back(ragdoll.get());
                    break;
                }
    for (const ContactRecord::FigureTouch& touch : contacts.FigureTouches) {
        const Stacked stacked = StackedOf(touch);
        if (stacked.Lower != nullptr && stacked.Lower->state == RagDollState::Resting &&
            Moves(*stacked.Upper))
            wake.push_back(stacked.Lower);
    }
    // Waking changes the world's pairs and manifolds: only after the scan.
    for (NewtonRagDoll* ragdoll : wake)
        if (ragdoll->state == RagDollState::Resting)
            WakeRagDoll(*ragdoll);

    for (const auto& ragdoll : world.ragdolls)
        if (ragdoll->state == RagDollState::Moving)
            UpdateStillness(*ragdoll, step.Length);
    // A figure rests once it has been still long enough, touches what holds it up, and every
    // figure under or beside it is still too (or rests already); figures that hold each other up
    // come to rest together.
    // A figure that shivers can leave a contact for a sub-step: what it touched in this sub-step
    // or the last counts. Waking destroyed the manifolds of the figures it woke; the touches'
    // figures stay valid.
    auto touchesOf = [&](const NewtonRagDoll& ragdoll, auto&& visit) {
        for (const ContactRecord* record : {&contacts, &step.LastContacts})
            for (const ContactRecord::FigureTouch& touch : record->FigureTouches) {
                NewtonRagDoll* const other = touch.First == &ragdoll    ? touch.Second
                                             : touch.Second == &ragdoll ? touch.First
                                                                        : nullptr;
                if (other != nullptr && StackedOf(touch).Upper != other)
                    visit(*other);
            }
    };
    auto touchesBox = [&](const NewtonRagDoll& ragdoll) {
        for (const ContactRecord* record : {&contacts, &step.LastContacts})
            if (ragdoll.index < record->Figures.size() && record->Figures[ragdoll.index].TouchesBox)
                return true;
        return false;
    };
    for (const auto& ragdoll : world.ragdolls) {
        if (!ReadyToRest(*ragdoll))
            continue;
        // A figure that has stayed still much longer than that does not wait for a neighbour
        // that jitters in place: its support is not going anywhere.
        bool supported = ragdoll->stillTime >= kRestTimeAlone;
        if (!supported) {
            supported = true;
            touchesOf(*ragdoll, [&](const NewtonRagDoll& other) {
                if (other.state != RagDollState::Resting && !ReadyToRest(other))
                    supported = false;
            });
        }
        if (!supported)
            continue;
        // Only on something: a box, or a figure it lies on or leans against; not in mid-air.
        bool held = touchesBox(*ragdoll);
        touchesOf(*ragdoll, [&](const NewtonRagDoll&) { held = true; });
        if (!held)
            continue;
        touchesOf(*ragdoll, [&](NewtonRagDoll& other) { AddSupport(*ragdoll, other); });
        RestRagDoll(*ragdoll);
    }
}
