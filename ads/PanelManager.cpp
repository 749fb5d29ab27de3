/*
 * Switches treasure-box panels and tip texts on and off, and can request the treasure-box ad on a
 * timer. Opentation is the one index into both lists, and the methods that show or hide an entry
 * go through Entry, which throws when that index has nothing usable. Delayed and repeating calls
 * name their target method by a string.
 */
#include "ads/PanelManager.h"

#include <stdexcept>

#include "host/Engine.h"
#include "host/ads/AdService.h"
#include "host/registry/TypeBuilder.h"
#include "host/ui/Text.h"

namespace {

constexpr float kTipSeconds = 1.5f;

template <class T>
T& Entry(const PanelManager& manager, const std::vector<host::Ref<T>>& list, const char* field) {
  const int index = manager.Opentation;
  // The negative test comes before the cast to size_t, which would turn -1 into a huge index. With
  // two entries, 0 and 1 pass and 2 throws; an unset reference inside the range throws as well.
  if (index < 0 || static_cast<size_t>(index) >= list.size() || !list[static_cast<size_t>(index)])
    throw std::runtime_error("PanelManager on '" + manager.GetOwner().name + "': " + field + " has no entry " +
                             std::to_string(index));
  return *list[static_cast<size_t>(index)];
}

}  // namespace

void PanelManager::OnCreate() { GetEngine().KeepAcrossLoads(GetOwner()); }

void PanelManager::OnStart() {
  Opentation = 0;
  // Unset entries are skipped here, so a gap in the list throws only when Opentation selects it.
  for (const host::Ref<host::SceneObject>& panel : TreasureBoxPanel)
    if (panel) panel->SetActive(false);
  // With the default times the first request comes after 180 seconds and the next ones 120 seconds
  // apart.
  if (IsTimeBox) CallRepeating("ShowBoxTimed", static_cast<float>(FirstShowTime), static_cast<float>(ThenShowTime));
}

host::SceneObject& PanelManager::PanelInUse() const { return Entry(*this, TreasureBoxPanel, "TreasureBoxPanel"); }

host::Text& PanelManager::TipInUse() const { return Entry(*this, TipText, "TipText"); }

void PanelManager::ShowTipText(std::string str) {
  host::Text& tip = TipInUse();
  tip.GetOwner().SetActive(true);
  tip.SetText(std::move(str));
  // The string matches the name registered for HideTipText below; change both together.
  CallLater("HideTipText", kTipSeconds);
}

void PanelManager::HideTipText() {
  host::Text& tip = TipInUse();
  tip.GetOwner().SetActive(false);
  tip.SetText("");
}

void PanelManager::ShowBoxHanler() { ShowTreasureBox(false); }

void PanelManager::ShowTreasureBox(bool /*isLoop*/) { PanelInUse().SetActive(true); }

void PanelManager::ShowBoxTimed() { GetEngine().Service<host::AdService>().ShowTreasureBoxAd({}); }

HOST_REGISTER(PanelManager) {
  type.Base<host::Component>()
      .Field("TreasureBoxPanel", &PanelManager::TreasureBoxPanel)
      .Field("TipText", &PanelManager::TipText)
      .Field("FirstShowTime", &PanelManager::FirstShowTime)
      .Field("ThenShowTime", &PanelManager::ThenShowTime)
      .Field("IsTimeBox", &PanelManager::IsTimeBox)
      .Field("Opentation", &PanelManager::Opentation)
      .Method("ShowTipText", &PanelManager::ShowTipText)
      .Method("HideTipText", &PanelManager::HideTipText)
      .Method("ShowBoxHanler", &PanelManager::ShowBoxHanler)
      .Method("ShowTreasureBox", &PanelManager::ShowTreasureBox)
      .Method("ShowBoxTimed", &PanelManager::ShowBoxTimed);
}
