#pragma once

#include <string>
#include <vector>

#include "host/Engine.h"
#include "host/registry/TypeBuilder.h"

// Components that write their hooks to one shared journal, so tests can assert the order of moments.
namespace testing_support {

std::vector<std::string>& Journal();

class Recorder : public host::Component, public host::Updates, public host::LateUpdates {
  HOST_REFLECT(Recorder)

 public:
  std::string label = "?";
  host::Ref<host::SceneObject> destroyOnUpdate;
  bool destroySelfOnCreate = false;

  void Note(const std::string& moment) { Journal().push_back(label + ":" + moment); }
  void Ping() { Note("ping"); }
  void OnCreate() override;
  void OnEnable() override { Note("enable"); }
  void OnDisable() override { Note("disable"); }
  void OnStart() override { Note("start"); }
  void OnUpdate() override;
  void OnLateUpdate() override { Note("late"); }
  void OnDestroy() override { Note("destroy"); }
};

// Runs its creation hook before everything else of a scene.
class EarlyRecorder : public Recorder {
  HOST_REFLECT(EarlyRecorder)
};

class LateRecorder : public Recorder {
  HOST_REFLECT(LateRecorder)
};

// Keeps the first copy in `instance`; a later copy destroys its own object.
class SingletonRecorder : public Recorder {
  HOST_REFLECT(SingletonRecorder)

 public:
  static host::Ref<SingletonRecorder> instance;
  void OnCreate() override;
};

}  // namespace testing_support
