/*
 * Ties a list of objects to the visibility of one renderer. Start() applies the current state
 * outright, then Update() calls Show() only when the renderer's state differs from IsVisible, and
 * only on refresh frames, so a change can show up to about two seconds late.
 */
#include "game/core/DisableOnRenderer.h"

#include "engine/reflect/Registry.h"
#include "engine/render/Renderer.h"
#include "game/core/Config.h"

namespace kv {

void DisableOnRenderer::Reflect() {
  ke::Registry::Class<DisableOnRenderer, ke::Component>("DisableOnRenderer")
      .Field("MainRenderer", &DisableOnRenderer::MainRenderer)
      .Field("ToDisable", &DisableOnRenderer::ToDisable);
}

void DisableOnRenderer::Show(bool show) {
  IsVisible = show;
  for (auto& ref : ToDisable)
    if (ke::GameObject* go = ref.get()) go->SetActive(show);
}

void DisableOnRenderer::Start() {
  ke::Renderer* r = MainRenderer.get();
  Show(r && r->isVisible());
}

void DisableOnRenderer::Update() {
  if (!Config::refreshObjectQuality) return;
  ke::Renderer* r = MainRenderer.get();
  // A missing renderer counts as not visible, so the list is hidden.
  const bool visible = r && r->isVisible();
  if (visible && !IsVisible) {
    Show(true);
  } else if (!visible && IsVisible) {
    Show(false);
  }
}

}  // namespace kv
