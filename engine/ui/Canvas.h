#pragma once
// Canvas: the root of a screen-space UI tree. Its scale factor follows the
// screen like a "scale with screen size" scaler: the screen-to-reference
// ratios of width and height are blended in log space by matchWidthOrHeight
// (0 width, 1 height). A factor set by code holds until the screen size
// changes or Refresh() is called. Canvases draw and take pointers in
// sortingOrder (higher on top), then in the order they were enabled.
#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/Component.h"

namespace ke {

class Graphic;

class Canvas : public Component {
 public:
  static void Reflect();

  enum class RenderMode { ScreenSpaceOverlay = 0 };
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{1280.0f, 720.0f};
  float matchWidthOrHeight = 0.0f;
  float constantScaleFactor = 1.0f;  // for ConstantPixelSize
  int sortingOrder = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  float scaleFactor();
  void SetScaleFactor(float f);
  // Recomputes the factor from the screen, dropping one set by code.
  void Refresh();
  // The scaler's formula, for a screen of `screen` pixels.
  static float ComputeScaleFactor(const glm::vec2& screen, const glm::vec2& reference, float match);

  bool isRootCanvas() const;
  // The canvas rectangle in canvas units (screen size / scale factor).
  glm::vec2 canvasSize();
  // Puts the root canvas's Transform at the screen's centre, scaled by the factor.
  void ApplyRootPlacement();
  // Walks the active elements of the tree, parents first, and lays out those
  // whose fields, parent's rectangle or position changed since their last
  // layout (each element keeps what it was laid out from: the fields are
  // plain data game code writes directly, so the check is per element).
  void UpdateLayout();
  // Active, enabled graphics of this tree in draw order (later ones on top).
  void CollectGraphics(std::vector<Graphic*>& out) const;

  // Active root canvases, bottom first.
  static std::vector<Canvas*> RootCanvasesInDrawOrder();

  // The screen (ke::Screen) in pixels; setting it resizes the Screen.
  static void SetScreenSize(int width, int height);
  static glm::vec2 screenSize();

 private:
  float m_scale = 1.0f;
  glm::vec2 m_scaleScreen{-1.0f};  // screen the factor was computed for
  uint64_t m_enableSeq = 0;
};

}  // namespace ke
