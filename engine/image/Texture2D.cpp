/*
 * Holds 8-bit RGBA pixels with the bottom row first, while PNG rows run from the top, so LoadImage
 * and EncodeToPNG both flip them. LoadAsset resolves the path, reads the file, decodes it through
 * LoadImage and then shares one cached texture per asset path. Replacing the whole picture raises
 * m_version.
 */
#include "engine/image/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/image/AssetPath.h"
#include "engine/image/Png.h"

namespace ke {
namespace {
std::map<std::string, std::shared_ptr<Texture2D>>& Cache() {
  static std::map<std::string, std::shared_ptr<Texture2D>> cache;
  return cache;
}
// Clamps, then rounds to nearest: 0.5 gives 127.5 and is stored as 128.
uint8_t ToByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Texture2D::Texture2D(int width, int height) { Reinitialize(width, height); }

void Texture2D::Reinitialize(int width, int height) {
  // Negative sizes become 0, which leaves an empty pixel array that the other methods test for.
  m_width = std::max(0, width);
  m_height = std::max(0, height);
  m_pixels.assign(size_t(m_width) * size_t(m_height) * 4, 0);
  // Alpha is every fourth byte from index 3, so a new texture is opaque black.
  for (size_t i = 3; i < m_pixels.size(); i += 4) m_pixels[i] = 255;
  ++m_version;
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& bytes) { return LoadImage(bytes.data(), bytes.size()); }

bool Texture2D::LoadImage(const uint8_t* data, size_t size) {
  int w = 0, h = 0;
  // Decoding into a local buffer keeps the old pixels, size and version when the data is bad.
  std::vector<uint8_t> rgba;
  std::string err;
  if (!Png::DecodeRGBA8(data, size, w, h, rgba, err)) {
    Log::Error("texture load failed", (name.empty() ? std::string() : name + ": ") + err);
    return false;
  }
  // File rows are top first; ours bottom first.
  const size_t row = size_t(w) * 4;
  m_pixels.resize(rgba.size());
  for (int y = 0; y < h; ++y)
    std::copy_n(rgba.data() + size_t(h - 1 - y) * row, row, m_pixels.data() + size_t(y) * row);
  m_width = w;
  m_height = h;
  ++m_version;
  return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
  std::vector<uint8_t> out;
  if (m_width <= 0 || m_height <= 0) {
    Log::Error("PNG encode failed", "empty texture");
    return out;
  }
  const size_t row = size_t(m_width) * 4;
  std::vector<uint8_t> flipped(m_pixels.size());
  for (int y = 0; y < m_height; ++y)
    std::copy_n(m_pixels.data() + size_t(m_height - 1 - y) * row, row, flipped.data() + size_t(y) * row);
  std::string err;
  if (!Png::EncodeRGBA8(flipped.data(), m_width, m_height, out, err)) {
    Log::Error("PNG encode failed", err);
    out.clear();
  }
  return out;
}

Color Texture2D::GetPixel(int x, int y) const {
  if (m_width <= 0 || m_height <= 0) return Color::clear();
  // Coordinates outside are pulled to the nearest edge pixel; GetPixelBilinear relies on this when
  // it asks for x0 + 1 or y0 + 1.
  x = std::clamp(x, 0, m_width - 1);
  y = std::clamp(y, 0, m_height - 1);
  const uint8_t* p = &m_pixels[(size_t(y) * size_t(m_width) + size_t(x)) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
  // Unlike GetPixel, positions outside are ignored, since clamping would overwrite edge pixels.
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  uint8_t* p = &m_pixels[(size_t(y) * size_t(m_width) + size_t(x)) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
  if (m_width <= 0 || m_height <= 0) return Color::clear();
  // 0 and 1 land exactly on the first and last pixel. With width 4, u = 0.5 gives fx = 1.5, an
  // even mix of pixels 1 and 2.
  const float fx = std::clamp(u, 0.0f, 1.0f) * float(m_width - 1);
  const float fy = std::clamp(v, 0.0f, 1.0f) * float(m_height - 1);
  const int x0 = int(fx), y0 = int(fy);
  const float tx = fx - float(x0), ty = fy - float(y0);
  const Color a = Color::Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
  const Color b = Color::Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
  return Color::Lerp(a, b, ty);
}

std::shared_ptr<Texture2D> Texture2D::LoadAsset(const std::string& assetPath) {
  auto& cache = Cache();
  if (auto it = cache.find(assetPath); it != cache.end()) return it->second;
  std::string full, err;
  std::vector<uint8_t> bytes;
  if (!ResolveAssetPath(assetPath, full, err) || !Png::ReadFile(full, bytes, err)) {
    Log::Error("texture load failed", err);
    return nullptr;
  }
  auto tex = std::make_shared<Texture2D>();
  // Set before LoadImage so that its error line names the asset.
  tex->name = assetPath;
  // LoadImage has already logged the reason. Failures are not cached, so the next call tries the
  // file again.
  if (!tex->LoadImage(bytes)) return nullptr;
  cache[assetPath] = tex;
  return tex;
}

// Textures still held elsewhere stay alive through their shared_ptr, but a later LoadAsset creates
// a separate object for the same path.
void Texture2D::ClearCache() { Cache().clear(); }

}  // namespace ke
