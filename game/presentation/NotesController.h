#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/SceneObject.h"

namespace host {
class AudioClip;
}
class Look;
class Movement;

// The notes and letters the player reads: one full-screen page at a time, the player frozen while it
// is open, closed by the exit input (or the on-screen interact button) once 0.1 s have passed. While a
// note is open, and for 0.1 s after, the player cannot use the world. Scene singleton (a second
// controller removes only itself).
class NotesController : public host::Component, public host::Updates {
 public:
  static inline host::Ref<NotesController> instance;

  // The paper sound of opening and closing.
  host::Ref<host::AudioClip> noteClip;
  float noteVolume = 1.0f;
  // The full-screen pages by note number; 4 is the drawing, 5 the map.
  std::vector<host::Ref<host::SceneObject>> noteObjects;
  // The player's, found before the first frame (the object tagged "Player").
  host::Ref<Movement> movement;
  host::Ref<Look> look;
  // A note is open (or has just been closed).
  bool readingNote = false;
  // The open note may be closed.
  bool canExitNote = false;
  int currentNoteNo = 0;
  // The map (note 5) and the drawing (note 4) have been closed at least once.
  bool mapSeen = false;
  bool drawingSeen = false;

  // Opens note `noteNo` (a number without a page shows none, but is read and closed like any note).
  void ShowNote(int noteNo);
  // Closes the open note, once its first 0.1 s are over.
  void ExitNote();
  void ManageNoteExitGracePeriod();
  void StopReadingNote();
  // The drawing and the map have both been read.
  bool ChestContentsRead() const;
  // A page is up: opened and not yet closed (the 0.1 s after closing do not count).
  bool NoteOpen() const { return noteOpen_; }
  // Hides the open page while the pause menu is over it, and shows it again after.
  void CoverPage(bool covered);

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  void HidePages();
  void ShowPage(int noteNo);

  bool noteOpen_ = false;
};
