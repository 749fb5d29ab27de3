#include "translation/TranslateMark.h"

#include "host/Engine.h"
#include "host/registry/TypeBuilder.h"
#include "translation/TranslatorUtils.h"

HOST_REGISTER(TranslateMark) {
  type.Base<host::Component>().ExecutionOrder(TranslateMark::kExecutionOrder).Method("Tran", &TranslateMark::Tran);
}

void TranslateMark::Tran() {
  TranslatorUtils::Translate(&GetOwner());
  if (host::Engine* engine = GetOwner().GetEngine()) engine->Destroy(*this);
}
