/*
 * Supplies the empty override that makes the class concrete.
 */
#include "translation/SceneProcessor.h"

void SceneProcessor::DoTranslate(TranslationAssets&) {}
