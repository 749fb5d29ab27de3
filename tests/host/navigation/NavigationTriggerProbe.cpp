/*
 * Appends one string for each trigger callback, so that a test can compare the whole sequence of
 * entries and exits with the list it expects.
 */
#include "host/navigation/NavigationTriggerProbe.h"

#include "host/physics/Collider.h"

namespace testing_support {

void NavigationTriggerProbe::OnTriggerEnter(host::Collider& other) {
  moments.push_back("enter:" + other.GetOwner().name);
}

void NavigationTriggerProbe::OnTriggerExit(host::Collider& other) {
  moments.push_back("exit:" + other.GetOwner().name);
}

}  // namespace testing_support

HOST_REGISTER_NAMED(testing_support::NavigationTriggerProbe, "NavigationTriggerProbe") { type.Base<host::Component>(); }
