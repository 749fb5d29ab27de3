/*
 * Checks and performs the moves of a component's life from one table of allowed moves. Apply
 * searches the table for the step and the current state, then either takes the new state or throws
 * and leaves the state unchanged. Running the matching hook is left to the caller.
 */
#include "host/ComponentLifecycle.h"

#include <cstddef>
#include <string>

namespace host {

namespace {

// One allowed move. A pair of step and from state occurs once in the table, so the first match is
// the only one.
struct Move {
  LifecycleStep step;
  LifecycleState from;
  LifecycleState to;
};

using State = LifecycleState;
using Step = LifecycleStep;

// Disabling before the start leads back to Created, so OnStart is still due after the next Enable.
// Disabling after it leads to Disabled, from where Enable returns straight to Running and OnStart
// is not repeated.
constexpr Move kMoves[] = {
    {Step::Create, State::Constructed, State::Created},
    {Step::Enable, State::Created, State::Enabled},
    {Step::Enable, State::Disabled, State::Running},
    {Step::Start, State::Enabled, State::Running},
    {Step::Disable, State::Enabled, State::Created},
    {Step::Disable, State::Running, State::Disabled},
    {Step::Disable, State::DestroyingEnabled, State::Destroying},
    {Step::RequestDestroy, State::Constructed, State::Destroyed},
    {Step::RequestDestroy, State::Created, State::Destroying},
    {Step::RequestDestroy, State::Disabled, State::Destroying},
    {Step::RequestDestroy, State::Enabled, State::DestroyingEnabled},
    {Step::RequestDestroy, State::Running, State::DestroyingEnabled},
    {Step::Destroy, State::Destroying, State::Destroyed},
};

// Indexed by the enum's value, so the order must follow LifecycleState, as kStepNames must follow
// LifecycleStep.
constexpr const char* kStateNames[] = {"Constructed", "Created",           "Enabled",    "Running",
                                       "Disabled",    "DestroyingEnabled", "Destroying", "Destroyed"};
constexpr const char* kStepNames[] = {"Create", "Enable", "Start", "Disable", "RequestDestroy", "Destroy"};

}  // namespace

const char* LifecycleStateName(LifecycleState state) { return kStateNames[static_cast<size_t>(state)]; }

const char* LifecycleStepName(LifecycleStep step) { return kStepNames[static_cast<size_t>(step)]; }

void ComponentLifecycle::Apply(LifecycleStep step) {
  for (const Move& move : kMoves)
    if (move.step == step && move.from == state_) {
      state_ = move.to;
      return;
    }
  // Start on a Created component, for example, gives "component lifecycle: cannot Start in state
  // Created".
  throw LifecycleError(std::string("component lifecycle: cannot ") + LifecycleStepName(step) + " in state " +
                       LifecycleStateName(state_));
}

bool ComponentLifecycle::RequestDestroy() {
  // The table has no RequestDestroy row for the three destroying states, so without this check a
  // second request would throw.
  if (DestroyRequested()) return false;
  Apply(LifecycleStep::RequestDestroy);
  return true;
}

}  // namespace host
