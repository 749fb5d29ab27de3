/*
 * Checks that a line logged with Measurement reaches the logger's own capture but not the attached
 * event stream, while an ordinary Info line reaches both.
 */
#include <gtest/gtest.h>

#include "host/platform/EventStream.h"
#include "host/platform/Logger.h"

namespace {

TEST(PlatformLogMeasurement, IsLoggedButKeptOutOfTheEventStream) {
  host::EventStream events;
  events.SetCapture(true);
  host::Logger log;
  log.SetEcho(false);
  log.SetCapture(true);
  log.AttachEvents(&events);
  log.Measurement("mesh built in 7 ms");
  log.Info("scene loaded");
  ASSERT_EQ(log.Captured().size(), 2u);
  EXPECT_EQ(log.Captured()[0].text, "mesh built in 7 ms");
  ASSERT_EQ(events.Captured().size(), 1u);
  EXPECT_EQ(events.Captured()[0]["text"], "scene loaded");
}

}  // namespace
