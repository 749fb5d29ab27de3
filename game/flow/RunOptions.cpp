/*
 * Publishes the run's options as an engine service, with one shared all-off set as the fallback.
 */
#include "game/flow/RunOptions.h"

#include "host/Engine.h"

void RunOptions::Attach(host::Engine& engine) { engine.AttachService<RunOptions>(this); }

const RunOptions& RunOptions::Of(const host::Engine& engine) {
  static const RunOptions defaults;
  const RunOptions* attached = engine.FindService<RunOptions>();
  return attached ? *attached : defaults;
}
