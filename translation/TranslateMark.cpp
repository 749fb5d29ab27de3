/*
 * Registers the mark with its early execution order and lets it translate its owner once, through
 * the engine's translation service, before it is destroyed.
 */
#include "translation/TranslateMark.h"

#include "host/Engine.h"
#include "host/registry/TypeBuilder.h"
#include "translation/TranslatorManager.h"
#include "translation/TranslatorUtils.h"

HOST_REGISTER(TranslateMark) {
  type.Base<host::Component>().ExecutionOrder(TranslateMark::kExecutionOrder).Method("Tran", &TranslateMark::Tran);
}

void TranslateMark::Tran() {
  host::Engine* engine = GetOwner().GetEngine();
  if (!engine) return;
  if (const TranslatorManager* translation = engine->FindService<TranslatorManager>())
    TranslatorUtils::Translate(*translation, &GetOwner());
  // Comes last because it gives up this component, and runs even when no translation service was
  // found.
  engine->Destroy(*this);
}
