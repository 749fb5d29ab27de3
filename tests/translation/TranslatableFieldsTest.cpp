#include <gtest/gtest.h>

#include <stdexcept>

#include "host/platform/Logger.h"
#include "host/ui/Text.h"
#include "translation/TranslatableFields.h"
#include "translation/TranslatorManager.h"

namespace {

// The game declares the table once; a second declaration is refused and changes nothing.
TEST(TranslatableFields, TheGameDeclaresTheTableInOnePlace) {
  host::Logger log;
  log.SetEcho(false);
  const TranslatorManager manager(log);
  const TranslatableFields::Rows before = TranslatableFields::Declared();
  ASSERT_EQ(before, manager.Config().Type2TokenPath());
  EXPECT_THROW(TranslatableFields::Declare([] {
                 return TranslatableFields::Rows{{&host::TypeOf<host::Text>(), "text"}};
               }),
               std::logic_error);
  EXPECT_EQ(TranslatableFields::Declared(), before);
}

}  // namespace
