#pragma once

#include <string>

#include "host/CallbackList.h"
#include "host/Component.h"

// The record that makes a scene object usable: two hover texts, an optional one-time message and two
// actions (scene callback lists). The player's Interaction hovers it and calls Interact.
class Interactable : public host::Component {
 public:
  // The object can be hovered and used. Set true when created and again before the first frame.
  bool canInteract = true;
  // Scene text (English; translated when the scene loads): hover text while messageId is 0.
  std::string hoverMessage;
  // Scene text (English; translated when the scene loads): hover text while messageId is 1.
  std::string hoverMessage1;
  // The object has a one-time message.
  bool hasInteractMessage = false;
  // Scene text (English; translated when the scene loads): the one-time message, shown on the first use only.
  std::string interactMessage;
  // The one-time message has been shown (never cleared).
  bool readInteractMessage = false;
  // First action: raised by a use while interactId is 0.
  host::CallbackList onInteraction;
  // Second action: raised by a use while interactId is 1.
  host::CallbackList onInteraction1;
  // Which hover text is shown: 0 or 1 (any other value shows an empty text).
  int messageId = 0;
  // Which action a use raises: 0 or 1 (any other value raises neither). Set to 0 before the first frame.
  int interactId = 0;

  // One use: the one-time message the first time, then the action chosen by interactId (re-read after
  // the first action, so an action that switches to 1 also runs the second at once).
  void Interact();
  // Closes the object to interaction and hides the hover text.
  void DisableInteraction();
  // hoverMessage for messageId 0, hoverMessage1 for 1, empty otherwise.
  std::string GetMessage() const;

  void OnCreate() override;
  void OnStart() override;
};
