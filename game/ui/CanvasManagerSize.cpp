/*
 * Measures the reference element on screen and, when it is too tall, divides the canvas scale by
 * the excess. Refresh waits three frames and then calls ApplyFit, which can also be called
 * directly. The resulting newScale is read by CanvasSizeStretch, and the touch controls are
 * switched off and on last so that they pick up the new scale.
 */
#include "game/ui/CanvasManagerSize.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Config.h"
#include "game/core/Utils.h"
#include "game/player/ControlManager.h"

namespace kv {

ke::Coroutine CanvasManagerSize::Refresh() {
  for (int i = 0; i < 3; ++i) co_await ke::NextFrame();
  ApplyFit();
}

void CanvasManagerSize::ApplyFit() {
  if (Config::DEBUG)
    ke::Log::Info("NEW RESOLUTION : " + std::to_string(ke::Screen::width()) + " - " +
                  std::to_string(ke::Screen::height()));
  ke::Canvas* canvas = GetComponent<ke::Canvas>();
  const float factor = canvas ? canvas->scaleFactor() : 1.0f;
  if (ke::RectTransform* marker = LimitHeight.get()) {
    const glm::vec3 p = marker->transform->position();
    // A canvas factor of 1.5 with maxHeightPourcent 0.5 puts the marker at 540; its x is kept.
    marker->transform->SetPosition(glm::vec3(p.x, factor * 720.0f * maxHeightPourcent, 0.0f));
  }
  if (ke::RectTransform* ref = Etalon.get()) {
    const float h = Utils::GetScreenCoordinates(ref).height;
    const float limit = maxHeightPourcent * float(ke::Screen::height());
    // Equal to within a millionth, so rounding noise in an element that already fits does not
    // scale the canvas again.
    const bool equal = std::fabs(h - limit) < 1e-6f * std::max(std::fabs(h), std::fabs(limit));
    // The default maxHeightPourcent of 0 gives a limit of 0, which means no fit and avoids the
    // division below.
    if (h > limit && !equal && limit > 0.0f) {
      if (ke::RectTransform* marker = LimitHeight.get())
        if (auto* img = marker->GetComponent<ke::Image>()) img->color = ke::Color(1, 0, 0, 1);
      // An element 600 high against a limit of 500 gives 1.2, and a factor of 1 becomes about
      // 0.83. When the element fits, newScale keeps its earlier value.
      newScale = h / limit;
      if (canvas) canvas->SetScaleFactor(factor / newScale);
      if (Config::DEBUG)
        ke::Log::Info("Rescale CanvasControl : " + std::to_string(h) + " - " + std::to_string(limit) +
                      " - NewScaleFactor : " + std::to_string(factor / newScale));
    }
  }
  // Switching the touch controls off and on again rebuilds their layout.
  if (ControlManager* c = Config::MyControl.get(); c && c->CanvasAllControl) {
    ke::GameObject* all = c->CanvasAllControl.get();
    // Controls that were already hidden stay hidden.
    const bool was = all->activeSelf();
    all->SetActive(false);
    if (was) all->SetActive(true);
  }
}

void CanvasManagerSize::Reflect() {
  ke::Registry::Class<CanvasManagerSize, ke::Component>("CanvasManagerSize")
      .Field("newScale", &CanvasManagerSize::newScale)
      .Field("maxHeightPourcent", &CanvasManagerSize::maxHeightPourcent)
      .Field("Etalon", &CanvasManagerSize::Etalon)
      .Field("LimitHeight", &CanvasManagerSize::LimitHeight)
      .Method("Refresh", &CanvasManagerSize::Refresh);
}

}  // namespace kv
