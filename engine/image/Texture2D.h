#pragma once
// Texture2D: an RGBA8 picture in memory. Pixel (0,0) is the bottom-left
// corner (PNG files are flipped on load and save). SetPixel edits the copy in
// memory; Apply marks it changed so the viewer uploads it again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Object.h"

namespace ke {

class Texture2D : public Object {
 public:
  Texture2D() = default;
  Texture2D(int width, int height);

  std::string name;

  int width() const { return m_width; }
  int height() const { return m_height; }
  // Rows bottom first, 4 bytes a pixel.
  const std::vector<uint8_t>& pixels() const { return m_pixels; }
  std::vector<uint8_t>& mutablePixels() { return m_pixels; }
  // Bumped by Apply and LoadImage.
  uint32_t version() const { return m_version; }

  // Replaces size and pixels from PNG bytes. A bad picture logs
  // "texture load failed - <detail>", keeps the old pixels and returns false.
  bool LoadImage(const std::vector<uint8_t>& bytes);
  bool LoadImage(const uint8_t* data, size_t size);
  // Empty on failure (logged).
  std::vector<uint8_t> EncodeToPNG() const;

  // Out-of-range coordinates clamp to the edge.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& c);
  // Bilinear at normalised (u, v), (0,0) bottom-left.
  Color GetPixelBilinear(float u, float v) const;
  void Apply() { ++m_version; }
  void Reinitialize(int width, int height);

  // PNG under assets/ ("textures/road.png"), cached by path; nullptr (logged) on failure.
  static std::shared_ptr<Texture2D> LoadAsset(const std::string& assetPath);
  static void ClearCache();

 private:
  int m_width = 0, m_height = 0;
  std::vector<uint8_t> m_pixels;
  uint32_t m_version = 0;
};

}  // namespace ke
