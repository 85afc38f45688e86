#pragma once
// Draws the UI canvases with ImGui's background draw list (under the debug
// windows): images and raw images as coloured or textured quads with their
// fill amounts, texts with their inline colour and size tags.
#include <map>
#include <memory>
#include <string>

struct ImDrawList;
struct ImFont;

namespace ke {
class Image;
class RawImage;
class Text;
class Texture2D;
}  // namespace ke

namespace app {

class CanvasPainter {
 public:
  ~CanvasPainter();
  // `font` is the font texts are drawn with (scaled to each run's size).
  void SetFont(ImFont* font) { m_font = font; }
  // Screen height in pixels (canvas y runs up, ImGui's down).
  void Draw(ImDrawList* list, float screenHeight);

 private:
  struct GpuTexture {
    unsigned id = 0;
    int width = 0, height = 0;
    uint32_t version = 0;
  };
  void DrawImage(ImDrawList* list, ke::Image* img);
  void DrawRawImage(ImDrawList* list, ke::RawImage* img);
  void DrawText(ImDrawList* list, ke::Text* text);
  // GL texture for a sprite or texture asset name; 0 when it cannot load.
  unsigned TextureForName(const std::string& name);
  unsigned TextureFor(const std::shared_ptr<ke::Texture2D>& tex);
  unsigned UploadTexture(const ke::Texture2D& tex, unsigned id);

  ImFont* m_font = nullptr;
  float m_height = 0.0f;
  std::map<std::string, GpuTexture> m_byName;  // id 0 once failed: not retried each frame
  std::map<const ke::Texture2D*, std::pair<std::weak_ptr<ke::Texture2D>, GpuTexture>> m_byTexture;
};

}  // namespace app
