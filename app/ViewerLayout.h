#pragma once
// Where the viewer's own overlays sit over the game's canvas, in window
// pixels from the top-left corner. They sit below the heads-up display's
// top-left buttons and above the left stick at every window size from
// 1280x400 to 500x700, which the layout test checks.
namespace app::layout {

struct PixelRect {
  float x, y, w, h;
};

// The engine panel folded to its title bar, and the one-line start hint under it.
inline constexpr PixelRect kEnginePanelFolded{10.0f, 80.0f, 250.0f, 20.0f};
inline constexpr PixelRect kStartHint{12.0f, 104.0f, 270.0f, 16.0f};

}  // namespace app::layout
