/*
 * At start, shows the font problem GameLanguage reports and emits it as a "notice" event, or hides
 * the object if there is no problem or no Text.
 */
#include "game/presentation/FontNotice.h"

#include "translation/GameLanguage.h"
#include "host/Engine.h"
#include "host/registry/TypeBuilder.h"
#include "host/ui/Text.h"

void FontNotice::OnStart() {
  const std::string& problem = GameLanguage::Of(GetEngine()).FontProblem();
  host::Text* text = GetComponent<host::Text>();
  if (problem.empty() || !text) {
    GetOwner().SetActive(false);
    return;
  }
  text->SetText(problem);
  GetEngine().Emit("notice", {{"text", problem}});
}

HOST_REGISTER(FontNotice) { type.Base<host::Component>(); }
