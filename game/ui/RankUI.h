#pragma once
// The rank screen (ManageDialog::CanvasRank). Opened at time scale 0, it
// animates the ladder on real-time frames from the points last shown
// ("lastrankshow") to the current points, moving the bar, the scroll and the
// level markers, and hands out the gift of each level the animation passes
// (once per gift id). Opening it with nothing to animate hands out nothing.
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/scene/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace ke {
class Canvas;
class Image;
class RectTransform;
class Text;
}  // namespace ke

namespace kv {

class RankOne;

class RankUI : public ke::Component {
 public:
  static void Reflect();

  static constexpr float kLadderWidth = 1130.0f;

  void Awake() override;
  void OnEnable() override;

  ke::Coroutine OnShow(float from, int to);
  void SetRank(int level, int best, float v, bool newrank, bool gift);
  void OnClickClose();

  float SpeedShowFill = 0.5f;
  float LastRank = 0.0f;
  int Palier = 0;
  int HighPalier = 0;
  std::vector<ke::Ref<RankOne>> AllRankUI;
  ke::Ref<ke::Canvas> canvas;
  ke::Ref<ke::RectTransform> ContentScroll;
  ke::Ref<ke::RectTransform> SelectSprite;
  ke::Ref<ke::RectTransform> SelectGiftSprite;
  ke::Ref<ke::Image> FillProgress;
  ke::Ref<ke::RectTransform> FIllProgressAnim;
  ke::AnimationCurve FillCurve;
  ke::AnimationCurve ContentScrollCurve;
  ke::Ref<ke::Text> txtStarsMenu;
  ke::Ref<ke::Text> txtCashMenu;
  ke::Event<> OnCloseCallback;

 private:
  void SaveShown(int to);
};

}  // namespace kv
