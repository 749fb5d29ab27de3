/*
 * Registers the probe's base type and two methods by name, so that callers holding only the name
 * can find them.
 */
#include "host/ui/UiProbe.h"

#include "host/registry/TypeBuilder.h"

HOST_REGISTER_NAMED(ui_testing::UiProbe, "UiProbe") {
  type.Base<host::Component>().Method("Ping", &ui_testing::UiProbe::Ping).Method("Take", &ui_testing::UiProbe::Take);
}
