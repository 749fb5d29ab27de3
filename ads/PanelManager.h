#pragma once

#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/SceneObject.h"

namespace host {
class Text;
}

// Shows the treasure-box panels and short tips, and (with `IsTimeBox`) asks for the treasure-box ad
// on a repeating game-time timer. Its scene object survives scene loads, so a scene loaded again
// brings another manager with its own timer.
class PanelManager : public host::Component {
 public:
  std::vector<host::Ref<host::SceneObject>> TreasureBoxPanel;
  std::vector<host::Ref<host::Text>> TipText;
  int FirstShowTime = 180;  // seconds before the first timed treasure-box ad
  int ThenShowTime = 120;   // seconds between later ones
  bool IsTimeBox = false;
  int Opentation = 0;  // index of the panel and tip text in use

  // Shows `str` on the tip text in use and hides it 1.5 seconds of game time later.
  void ShowTipText(std::string str);
  // Hides the tip text in use and empties it (the delayed call "HideTipText").
  void HideTipText();
  // Shows the treasure-box panel in use.
  void ShowBoxHanler();
  void ShowTreasureBox(bool isLoop);
  // Asks for the treasure-box ad (the repeating call "ShowBoxTimed").
  void ShowBoxTimed();

  void OnCreate() override;
  void OnStart() override;

 private:
  host::SceneObject& PanelInUse() const;
  host::Text& TipInUse() const;
};
