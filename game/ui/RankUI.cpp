/*
 * Plays the rank ladder from the points last shown up or down to the current ones. OnEnable fills
 * the counters and starts OnShow, which passes one intermediate value per frame to SetRank.
 * SetRank moves the bar and scroll on each call, but touches markers and gifts only when told the
 * level is new. The shown points are saved only once the value arrives, so an animation cut short
 * starts again from the old points.
 */
#include "game/ui/RankUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Prefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/Utils.h"
#include "game/player/ControlManager.h"
#include "game/ui/GiftUI.h"
#include "game/ui/RankManager.h"
#include "game/ui/RankOne.h"

namespace kv {

namespace {

void Click() {
  if (ke::AudioSource* a = Config::MyAudioClic.get()) a->Play();
}

// Switching off first gives an already active object a fresh enable, which restarts whatever runs
// on enabling.
void Replay(ke::GameObject* go) {
  if (!go) return;
  go->SetActive(false);
  go->SetActive(true);
}

}  // namespace

void RankUI::Awake() {
  if (!canvas) canvas = GetComponentInParent<ke::Canvas>();
  AllRankUI.clear();
  // SetRank also indexes this list by level, so the rungs must stand in the hierarchy in level
  // order, starting with level 0.
  for (RankOne* r : gameObject->GetComponentsInChildren<RankOne>(true)) AllRankUI.emplace_back(r);
}

void RankUI::OnEnable() {
  // The dialog manager adds its own close handler right after.
  OnCloseCallback.Clear();
  Click();
  if (ControlManager* control = Config::MyControl.get()) {
    if (control->TutoRank) control->TutoRank->SetActive(false);
    if (control->TutoClickMain2) control->TutoClickMain2->SetActive(false);
  }
  // The gift marker stays hidden until SetRank actually gives a gift.
  if (SelectGiftSprite) SelectGiftSprite->gameObject->SetActive(false);
  if (ke::Text* t = txtStarsMenu.get())
    t->text = std::to_string(Config::STARS) + " / " + std::to_string(Config::NbStars);
  if (ke::Text* t = txtCashMenu.get()) t->text = Utils::FormatSpaceNumber(int64_t(Config::COINS));
  Palier = RankManager::GetPalierFromRank(Config::RANK);
  HighPalier = RankManager::GetPalierFromRank(Config::HIGHESTRANK);
  LastRank = float(ke::Prefs::GetInt("lastrankshow", 0));
  StartCoroutine(OnShow(LastRank, Config::RANK));
}

void RankUI::SaveShown(int to) {
  LastRank = float(to);
  ke::Prefs::SetInt("lastrankshow", to);
  ke::Prefs::Save();
}

ke::Coroutine RankUI::OnShow(float from, int to) {
  co_await ke::NextFrame();
  if (from == float(to)) {
    SetRank(Palier, HighPalier, LastRank, true, false);
    SaveShown(to);
    co_return;
  }
  float v = from;
  // No level is -1, so the first step counts as a new level: it sets the markers and offers the
  // starting level's gift too.
  int previous = -1;
  const float goal = float(to);
  // The step must be above zero for the loop to end, and below 2000 points or a level and its gift
  // could be jumped. At speed 0.5 and a fixed step of 0.02 s it is 20 points, so a level takes 100
  // frames.
  for (;;) {
    // Frames at time scale 0: the step is a fixed share of a level per frame.
    const float step = SpeedShowFill * float(RankManager::PALIER_RANK) * ke::Time::fixedDeltaTime;
    // The min and max stop the value exactly on the goal, which makes the float equality test
    // below reliable.
    v = v < goal ? std::min(goal, v + step) : std::max(goal, v - step);
    const int level = RankManager::GetPalierFromRank(int(std::floor(v)));
    SetRank(level, RankManager::GetPalierFromRank(Config::HIGHESTRANK), v, level != previous, true);
    previous = level;
    if (v == goal) break;
    co_await ke::NextFrame();
  }
  SaveShown(to);
}

void RankUI::SetRank(int level, int best, float v, bool newrank, bool gift) {
  // The curve is read in levels, not points: 3000 points look it up at 1.5.
  const float fill = FillCurve.Evaluate(v / float(RankManager::PALIER_RANK));
  if (ke::Image* bar = FillProgress.get()) bar->fillAmount = fill;
  // Both anchors sit at the fill fraction and the offset is zero, so the mark follows the bar's
  // edge at any bar width.
  if (ke::RectTransform* mark = FIllProgressAnim.get()) {
    mark->anchorMin.x = fill;
    mark->anchorMax.x = fill;
    mark->anchoredPosition = glm::vec2(0.0f);
  }
  // The scroll curve takes the fill, not the points. The position set is a world one, so the
  // ladder width is multiplied by the canvas scale: a curve value of 0.5 at scale 1 gives x =
  // -565.
  if (ke::RectTransform* scroll = ContentScroll.get()) {
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    glm::vec3 p = scroll->transform->position();
    p.x = ContentScrollCurve.Evaluate(fill) * -kLadderWidth * scale;
    scroll->transform->SetPosition(p);
  }
  if (!newrank) return;
  for (auto& ref : AllRankUI) {
    RankOne* rung = ref.get();
    if (!rung) continue;
    const bool current = rung->Level == level;
    if (rung->CurrentRankGO) rung->CurrentRankGO->SetActive(current);
    if (rung->BadgeAnim) rung->BadgeAnim->SetEnabled(current);
    // When the best level is also the current one, only the current marker shows.
    if (rung->HighestRankGO) rung->HighestRankGO->SetActive(rung->Level == best && !current);
  }
  RankOne* rung = level >= 0 && size_t(level) < AllRankUI.size() ? AllRankUI[size_t(level)].get() : nullptr;
  if (!rung) return;
  // Only x is taken from the rung; the marker keeps its own height and depth.
  if (ke::RectTransform* sel = SelectSprite.get()) {
    glm::vec3 p = sel->transform->position();
    p.x = rung->transform->position().x;
    sel->transform->SetPosition(p);
    Replay(sel->gameObject);
  }
  if (!gift) return;
  GiftUI* g = rung->GiftGO.get();
  // A gift already handed out, or one GiveNow refuses, leaves the gift marker where it was.
  if (!g || g->HandedOut()) return;
  if (!g->GiveNow()) return;
  if (ke::RectTransform* sel = SelectGiftSprite.get()) {
    glm::vec3 p = sel->transform->position();
    p.x = g->transform->position().x;
    sel->transform->SetPosition(p);
    Replay(sel->gameObject);
  }
}

void RankUI::OnClickClose() {
  Click();
  OnCloseCallback.Raise();
}

void RankUI::Reflect() {
  ke::Registry::Class<RankUI, ke::Component>("RankUI")
      .Field("SpeedShowFill", &RankUI::SpeedShowFill)
      .Field("LastRank", &RankUI::LastRank)
      .Field("Palier", &RankUI::Palier)
      .Field("HighPalier", &RankUI::HighPalier)
      .Field("canvas", &RankUI::canvas)
      .Field("ContentScroll", &RankUI::ContentScroll)
      .Field("SelectSprite", &RankUI::SelectSprite)
      .Field("SelectGiftSprite", &RankUI::SelectGiftSprite)
      .Field("FillProgress", &RankUI::FillProgress)
      .Field("FIllProgressAnim", &RankUI::FIllProgressAnim)
      .Field("FillCurve", &RankUI::FillCurve)
      .Field("ContentScrollCurve", &RankUI::ContentScrollCurve)
      .Field("txtStarsMenu", &RankUI::txtStarsMenu)
      .Field("txtCashMenu", &RankUI::txtCashMenu)
      .Method("OnClickClose", &RankUI::OnClickClose);
}

}  // namespace kv
