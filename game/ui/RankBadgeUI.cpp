/*
 * Shows the current rank and, when the badge is enabled, may schedule a tutorial hint. HintRules
 * compares rank and coins with the values last seen, counts occasions in Prefs and uses Invoke to
 * show the hint later. Two of the hints switch on ControlManager objects; the other two go through
 * SetInstruction, whose coroutine types a banner letter by letter. Disabling the component drops
 * pending hints and a banner in progress.
 */
#include "game/ui/RankBadgeUI.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/reflect/Registry.h"
#include "engine/storage/Prefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/player/ControlManager.h"
#include "game/ui/RankManager.h"

namespace kv {

using ke::Prefs;

namespace {

void Show(const ke::Ref<ke::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// Erases until no tag is found. The typing loop needs the plain text, as a cut inside a tag would
// show its first characters.
std::string WithoutColours(std::string s) {
  for (const char* tag : {"</color>", "<color=orange>", "<color=lime>", "<color=red>"}) {
    const std::string t(tag);
    for (size_t p = s.find(t); p != std::string::npos; p = s.find(t)) s.erase(p, t.size());
  }
  return s;
}

// First mission not yet won, 0 when all are.
int FirstMissionToWin() {
  for (int n = 1; n <= Config::NbMission; ++n)
    if (Prefs::GetInt("mission_" + std::to_string(n), 0) == 0) return n;
  return 0;
}

}  // namespace

void RankBadgeUI::Awake() {
  LastRankView = Config::RANK;
  LastCoin = Config::COINS;
  HideBanner();
  ControlManager* control = Config::MyControl.get();
  // The saved count goes 0, 1, 2, 3, so the three hints appear for the first three runs of Awake
  // and the count stops at 3.
  const bool seen = Prefs::GetInt("TutoClickMain", 0) > 2;
  if (control) {
    Show(control->TutoClickMain1, !seen);
    Show(control->TutoClickMain2, !seen);
    Show(control->TutoClickMain3, !seen);
  }
  if (!seen) Prefs::SetInt("TutoClickMain", Prefs::GetInt("TutoClickMain", 0) + 1);
}

void RankBadgeUI::Refresh() {
  const RankItem& item = RankManager::Item(RankManager::GetPalierFromRank(Config::RANK));
  if (ke::Image* img = imgCurrentRank.get()) img->sprite = item.img;
  if (ke::Text* t = txtCurrentRank.get()) t->text = item.name;
}

void RankBadgeUI::OnEnable() {
  Refresh();
  HintRules();
}

void RankBadgeUI::HintRules() {
  const int a = Prefs::GetInt("TutoRank", 0), b = Prefs::GetInt("TutoUnlock", 0), c = Prefs::GetInt("TutoNext", 0),
            d = Prefs::GetInt("Tutofinishgame", 0);
  const bool coinsChanged = Config::COINS != LastCoin;
  bool rankHint = false, unlockHint = false;
  // The rules sit in a lambda so that a return skips the remaining rules but still reaches the
  // last-seen updates below, which make each change count once. At most one hint is scheduled per
  // run.
  [&] {
    if (a <= 3 && Config::RANK != LastRankView) {
      Prefs::SetInt("TutoRank", a + 1);
      // Up to four rank changes are counted; the hint comes on the second and the fourth.
      if (a == 1 || a == 3) {
        Invoke("ShowTutoRank", 3.0f);
        rankHint = true;
      }
    }
    if (c <= 2 && !rankHint && coinsChanged) {
      Prefs::SetInt("TutoNext", c + 1);
      // Shown on the first and third coin change counted; the one between only raises the counter
      // and goes on to the unlock rule.
      if (c == 0 || c == 2) {
        Invoke("ShowTutoNext", 3.0f);
        return;
      }
    } else if (rankHint) {
      return;
    }
    if (coinsChanged && b <= 3 && Config::COINS >= kUnlockHintCoins) {
      Prefs::SetInt("TutoUnlock", b + 1);
      if (b == 0 || b == 3) {
        Invoke("ShowUnlock", 3.0f);
        unlockHint = true;
      }
    }
    if (d < 3 && FirstMissionToWin() == 0 && !unlockHint) {
      Prefs::SetInt("Tutofinishgame", d + 1);
      if (d == 0 || d == 2) Invoke("ShowFinishGame", 3.0f);
    }
  }();
  LastRankView = Config::RANK;
  LastCoin = Config::COINS;
}

void RankBadgeUI::ShowTutoRank() {
  if (ControlManager* control = Config::MyControl.get()) Show(control->TutoRank, true);
}

void RankBadgeUI::ShowTutoNext() {
  if (ControlManager* control = Config::MyControl.get()) Show(control->TutoNextMission, true);
}

void RankBadgeUI::ShowUnlock() {
  SetInstruction(
      "You have <color=orange>COINS</color> to unlock a new vehicle.\nGo to the nearest <color=lime>Vehicle Marker "
      "!</color>",
      12.0f, 0.3f);
}

void RankBadgeUI::ShowFinishGame() {
  SetInstruction(
      "You have <color=orange>Finished</color> all Missions. You can\ndo them again to <color=lime>Increase your "
      "RANK!</color>",
      12.0f, 0.3f);
}

void RankBadgeUI::SetInstruction(const std::string& msg, float time, float delay) {
  StopAllCoroutines();
  StartCoroutine(ShowInstruction(msg, time, delay));
}

// msg is taken by value because the coroutine outlives the caller's string; a reference would
// dangle after the first wait.
ke::Coroutine RankBadgeUI::ShowInstruction(std::string msg, float time, float delay) {
  Show(CanvasInstruction, true);
  const std::string plain = WithoutColours(msg);
  ke::Text* text = InstructionText.get();
  if (text) {
    text->alignment = ke::TextAnchor::MiddleLeft;
    text->text.clear();
  }
  co_await ke::WaitForSeconds(delay);
  if (ke::AudioSource* a = audioType.get()) a->Play();
  size_t letters = 0;
  float timer = 0.0f;
  // Runs up to and including the full length, so the last letter is shown as well.
  while (letters <= plain.size()) {
    timer += ke::Time::deltaTime;
    if ((text = InstructionText.get())) text->text = plain.substr(0, letters);
    if (timer > kLetterTime) {
      // Subtracting rather than zeroing carries the excess over, which keeps the average pace even
      // with uneven frames.
      timer -= kLetterTime;
      ++letters;
    }
    co_await ke::NextFrame();
  }
  if (ke::AudioSource* a = audioType.get()) a->Stop();
  if ((text = InstructionText.get())) text->text = msg;
  co_await ke::WaitForSeconds(time == 0.0f ? 9999.0f : time);
  Show(CanvasInstruction, false);
}

void RankBadgeUI::HideBanner() { Show(CanvasInstruction, false); }

// Stopping the coroutine also skips its own ending, so the typing sound and the banner are shut
// off here.
void RankBadgeUI::OnDisable() {
  StopAllCoroutines();
  CancelInvoke();
  if (ke::AudioSource* a = audioType.get()) a->Stop();
  HideBanner();
}

// The names of the four Show methods match the strings HintRules gives to Invoke, so a rename has
// to change both.
void RankBadgeUI::Reflect() {
  ke::Registry::Class<RankBadgeUI, ke::Component>("RankBadgeUI")
      .Field("LastRankView", &RankBadgeUI::LastRankView)
      .Field("LastCoin", &RankBadgeUI::LastCoin)
      .Field("imgCurrentRank", &RankBadgeUI::imgCurrentRank)
      .Field("txtCurrentRank", &RankBadgeUI::txtCurrentRank)
      .Field("CanvasInstruction", &RankBadgeUI::CanvasInstruction)
      .Field("InstructionText", &RankBadgeUI::InstructionText)
      .Field("audioType", &RankBadgeUI::audioType)
      .Method("Refresh", &RankBadgeUI::Refresh)
      .Method("ShowTutoRank", &RankBadgeUI::ShowTutoRank)
      .Method("ShowTutoNext", &RankBadgeUI::ShowTutoNext)
      .Method("ShowUnlock", &RankBadgeUI::ShowUnlock)
      .Method("ShowFinishGame", &RankBadgeUI::ShowFinishGame);
}

}  // namespace kv
