/*
 * Walks the root canvases in draw order and turns their graphics into ImGui draw-list geometry,
 * using GL textures that it uploads and caches. Draw lays out a canvas first, collects its
 * graphics, then hands each one to the image, raw image or text routine by its dynamic type. Those
 * routines convert the element's world corners into a ScreenRect with the height stored by Draw,
 * and emit triangles in that rectangle's own (u, v) space, so rotated elements need no special
 * case. Textures are found by asset name or by Texture2D object, and id 0 means "draw a flat
 * colour".
 */
#include "app/CanvasPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "app/GlHeaders.h"
#include "engine/image/Texture2D.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace app {

namespace {

constexpr float kPi = 3.14159265358979f;

// Channels are clamped before packing, and + 0.5 rounds to the nearest step: 0.5 gives int(127.5 +
// 0.5) = 128.
ImU32 ToImColor(const ke::Color& c) {
  auto b = [](float v) { return int(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

// The element's rectangle on screen: lower-left corner and its two edges,
// in ImGui coordinates (y down). Point (u, v) of the rectangle is
// origin + u * right + v * up.
struct ScreenRect {
  // right and up are full edge vectors, not unit vectors, so At(1, 1) is the corner opposite
  // origin even when the element is rotated.
  ImVec2 origin, right, up;
  ImVec2 At(float u, float v) const { return {origin.x + right.x * u + up.x * v, origin.y + right.y * u + up.y * v}; }
  float width() const { return std::sqrt(right.x * right.x + right.y * right.y); }
  float height() const { return std::sqrt(up.x * up.x + up.y * up.y); }
};

// Corner 0 is taken as lower-left, 1 as upper-left and 3 as lower-right; the fourth follows from
// the two edges. Canvas y grows upward, so it is subtracted from the screen height: y = 100 on a
// 720 pixel screen becomes 620.
ScreenRect RectOf(ke::RectTransform* rt, float screenHeight) {
  glm::vec3 c[4];
  rt->GetWorldCorners(c);
  auto im = [&](const glm::vec3& p) { return ImVec2(p.x, screenHeight - p.y); };
  const ImVec2 bl = im(c[0]), tl = im(c[1]), br = im(c[3]);
  return {bl, {br.x - bl.x, br.y - bl.y}, {tl.x - bl.x, tl.y - bl.y}};
}

// Textured quad over the part (u0..u1, v0..v1) of the rectangle; uv follows.
void Quad(ImDrawList* list, ImTextureID tex, const ScreenRect& r, float u0, float v0, float u1, float v1, ImU32 col,
          bool whitePixel) {
  // For flat colour all four corners sample the font atlas's white pixel, leaving only the vertex
  // colour. whitePixel therefore goes together with the font texture as `tex`.
  const ImVec2 w = ImGui::GetFontTexUvWhitePixel();
  auto uv = [&](float u, float v) { return whitePixel ? w : ImVec2(u, v); };
  // The texture is pushed before reserving, because a texture change can start a new draw command
  // and the reserved indices must belong to it.
  list->PushTextureID(tex);
  list->PrimReserve(6, 4);
  list->PrimQuadUV(r.At(u0, v0), r.At(u1, v0), r.At(u1, v1), r.At(u0, v1), uv(u0, v0), uv(u1, v0), uv(u1, v1),
                   uv(u0, v1), col);
  list->PopTextureID();
}

// A pie of the rectangle around (cx, cy) from angle a0 sweeping `sweep`
// radians (negative: clockwise), as a fan of triangles.
void Pie(ImDrawList* list, ImTextureID tex, const ScreenRect& r, float cx, float cy, float a0, float sweep, ImU32 col,
         bool whitePixel) {
  // A full turn gets 64 triangles and a quarter turn 16; the minimum of 2 covers tiny sweeps.
  const int steps = std::max(2, int(std::ceil(std::abs(sweep) / (2 * kPi) * 64)));
  // Follows a ray from the centre to the border of the unit square by taking the nearest side it
  // hits. From (0, 0) at 45 degrees both sides give t = 1 / 0.7071 = 1.414, which lands on (1, 1).
  // The 1e-6 limits skip sides parallel to the ray: with cx = 0 and a cosine of -4e-8, the left
  // side would otherwise give t = 0 and collapse the point onto the centre.
  auto edge = [&](float a) {
    const float dx = std::cos(a), dy = std::sin(a);
    float t = 1e9f;
    if (dx > 1e-6f) t = std::min(t, (1 - cx) / dx);
    if (dx < -1e-6f) t = std::min(t, -cx / dx);
    if (dy > 1e-6f) t = std::min(t, (1 - cy) / dy);
    if (dy < -1e-6f) t = std::min(t, -cy / dy);
    return ImVec2(cx + dx * t, cy + dy * t);
  };
  const ImVec2 w = ImGui::GetFontTexUvWhitePixel();
  list->PushTextureID(tex);
  // Triangles share no vertices, so the index and vertex counts are equal. The reservation has to
  // match exactly what the loop writes.
  list->PrimReserve(steps * 3, steps * 3);
  for (int i = 0; i < steps; ++i) {
    const ImVec2 p[3] = {ImVec2(cx, cy), edge(a0 + sweep * float(i) / steps), edge(a0 + sweep * float(i + 1) / steps)};
    // Read before the vertices are written, since each PrimWriteVtx advances the list's current
    // index.
    const ImDrawIdx idx = ImDrawIdx(list->_VtxCurrentIdx);
    list->PrimWriteIdx(idx);
    list->PrimWriteIdx(ImDrawIdx(idx + 1));
    list->PrimWriteIdx(ImDrawIdx(idx + 2));
    for (const ImVec2& q : p) list->PrimWriteVtx(r.At(q.x, q.y), whitePixel ? w : q, col);
  }
  list->PopTextureID();
}

}  // namespace

// Deletes GL objects, so the GL context must still be current here. Names that failed to load are
// cached with id 0 and are skipped.
CanvasPainter::~CanvasPainter() {
  for (auto& [name, t] : m_byName)
    if (t.id) glDeleteTextures(1, &t.id);
  for (auto& [k, entry] : m_byTexture)
    if (entry.second.id) glDeleteTextures(1, &entry.second.id);
}

// m_height must be set before any element is drawn, as the three draw routines read it through
// RectOf.
void CanvasPainter::Draw(ImDrawList* list, float screenHeight) {
  m_height = screenHeight;
  for (ke::Canvas* canvas : ke::Canvas::RootCanvasesInDrawOrder()) {
    // Layout comes before collecting and drawing, so the corners read below belong to this frame.
    canvas->UpdateLayout();
    std::vector<ke::Graphic*> graphics;
    canvas->CollectGraphics(graphics);
    for (ke::Graphic* g : graphics) {
      if (!g->rectTransform()) continue;
      if (auto* img = dynamic_cast<ke::Image*>(g))
        DrawImage(list, img);
      else if (auto* raw = dynamic_cast<ke::RawImage*>(g))
        DrawRawImage(list, raw);
      else if (auto* text = dynamic_cast<ke::Text*>(g))
        DrawText(list, text);
    }
  }
}

// Id 0 creates a texture; any other id has its contents and size replaced in place, so the
// caller's id stays valid. The texture is left bound on return.
unsigned CanvasPainter::UploadTexture(const ke::Texture2D& tex, unsigned id) {
  if (!id) glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // No mipmaps are uploaded, and GL's default minifying filter needs them, so the filter must be
  // set for the texture to be usable.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows bottom first, so v = 0 is the picture's bottom.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tex.width(), tex.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, tex.pixels().data());
  return id;
}

// The first call for a name searches the disk; later calls answer from m_byName, including the 0
// of a failed search. A file that appears later is therefore not picked up.
unsigned CanvasPainter::TextureForName(const std::string& name) {
  if (name.empty()) return 0;
  auto it = m_byName.find(name);
  if (it != m_byName.end()) return it->second.id;
  GpuTexture t;
  const std::string root = ke::Engine::Get().assetsRoot() + "/";
  const bool hasExt = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
  // A name ending in .png is used as the path itself. Otherwise the folders are tried in order, so
  // "star" finds sprites/star.png before textures/star.png. Paths containing ".." are skipped.
  for (const std::string& path :
       hasExt ? std::vector<std::string>{name}
              : std::vector<std::string>{"sprites/" + name + ".png", "textures/" + name + ".png", name + ".png"}) {
    if (path.find("..") != std::string::npos || !std::filesystem::exists(root + path)) continue;
    if (auto tex = ke::Texture2D::LoadAsset(path); tex && tex->width() > 0) {
      t.id = UploadTexture(*tex, 0);
      t.width = tex->width();
      t.height = tex->height();
      break;
    }
  }
  m_byName[name] = t;  // a missing sprite draws as a flat colour, without retrying
  return t.id;
}

// Returns 0 for a null or zero-width picture. The map key is only an address, so the weak pointer
// beside it confirms that the entry still belongs to this object.
unsigned CanvasPainter::TextureFor(const std::shared_ptr<ke::Texture2D>& tex) {
  if (!tex || tex->width() <= 0) return 0;
  auto& entry = m_byTexture[tex.get()];
  if (entry.first.lock() != tex) entry = {tex, GpuTexture{}};  // a new picture at a reused address
  // Uploads on first use and again when the picture's version or width has changed, reusing the
  // same GL id.
  if (!entry.second.id || entry.second.version != tex->version() || entry.second.width != tex->width()) {
    entry.second.id = UploadTexture(*tex, entry.second.id);
    entry.second.version = tex->version();
    entry.second.width = tex->width();
  }
  return entry.second.id;
}

void CanvasPainter::DrawImage(ImDrawList* list, ke::Image* img) {
  ScreenRect r = RectOf(img->rectTransform(), m_height);
  const ImU32 col = ToImColor(img->drawColor());
  // Fully transparent images stop here, before their sprite is looked up or loaded.
  if ((col & IM_COL32_A_MASK) == 0) return;
  const unsigned texId = TextureForName(img->sprite);
  const bool white = texId == 0;
  const ImTextureID tex = white ? ImGui::GetIO().Fonts->TexID : (ImTextureID)(intptr_t)texId;
  // Shrinks the rectangle around its centre to the sprite's proportions; a flat colour has none to
  // keep. A nonzero texture id means TextureForName has already stored the size read here.
  if (img->preserveAspect && !white && r.height() > 0) {
    const GpuTexture& info = m_byName[img->sprite];
    const float rectAspect = r.width() / r.height(), texAspect = float(info.width) / float(std::max(1, info.height));
    const ScreenRect full = r;
    // A wider texture keeps the full width and loses height, otherwise the reverse. In a 200 x 100
    // rectangle a square sprite has k = 1 / 2, so it starts at u = 0.25 and is 100 wide.
    if (texAspect > rectAspect) {
      const float k = rectAspect / texAspect;
      r = {full.At(0, 0.5f - 0.5f * k), full.right, {full.up.x * k, full.up.y * k}};
    } else {
      const float k = texAspect / rectAspect;
      r = {full.At(0.5f - 0.5f * k, 0), {full.right.x * k, full.right.y * k}, full.up};
    }
  }
  if (img->type != ke::Image::Type::Filled) {
    Quad(list, tex, r, 0, 0, 1, 1, col, white);
    return;
  }
  const float f = img->clampedFill();
  if (f <= 0.0f) return;
  const int origin = img->fillOrigin;
  const float dir = img->fillClockwise ? -1.0f : 1.0f;
  switch (img->fillMethod) {
    case ke::Image::FillMethod::Horizontal:
      // Origin 1 fills from the right: f = 0.25 covers u from 0.75 to 1. The uv range matches, so
      // the picture is cropped, not squeezed.
      origin == 1 ? Quad(list, tex, r, 1 - f, 0, 1, 1, col, white) : Quad(list, tex, r, 0, 0, f, 1, col, white);
      break;
    case ke::Image::FillMethod::Vertical:
      origin == 1 ? Quad(list, tex, r, 0, 1 - f, 1, 1, col, white) : Quad(list, tex, r, 0, 0, 1, f, col, white);
      break;
    case ke::Image::FillMethod::Radial90: {
      // Centre at a corner: 0 lower-left, 1 upper-left, 2 upper-right, 3 lower-right.
      const float cx[4] = {0, 0, 1, 1}, cy[4] = {0, 1, 1, 0}, start[4] = {0.5f * kPi, 0, -0.5f * kPi, kPi};
      // The mask keeps the index inside the four-entry tables.
      const int o = origin & 3;
      // Angles run counterclockwise from the rectangle's right edge direction. `start` is where a
      // clockwise fill begins; a counterclockwise one begins at the other end of the same quarter.
      // At the lower-left corner, clockwise goes from 90 degrees down to 0 and counterclockwise
      // from 0 up to 90.
      const float a0 = img->fillClockwise ? start[o] : start[o] - 0.5f * kPi;
      Pie(list, tex, r, cx[o], cy[o], a0, dir * 0.5f * kPi * f, col, white);
      break;
    }
    case ke::Image::FillMethod::Radial180: {
      // Centre on an edge: 0 bottom, 1 left, 2 top, 3 right.
      const float cx[4] = {0.5f, 0, 0.5f, 1}, cy[4] = {0, 0.5f, 1, 0.5f}, start[4] = {kPi, 0.5f * kPi, 0, -0.5f * kPi};
      const int o = origin & 3;
      // The same scheme over half a turn: from the bottom edge, clockwise runs from 180 degrees to
      // 0 and counterclockwise from 0 to 180.
      const float a0 = img->fillClockwise ? start[o] : start[o] - kPi;
      Pie(list, tex, r, cx[o], cy[o], a0, dir * kPi * f, col, white);
      break;
    }
    case ke::Image::FillMethod::Radial360: {
      // Start from the edge named by the origin: 0 bottom, 1 right, 2 top, 3 left.
      const float start[4] = {-0.5f * kPi, 0, 0.5f * kPi, kPi};
      // A full circle has no other end, so both directions share one start angle and only the sign
      // of the sweep differs.
      Pie(list, tex, r, 0.5f, 0.5f, start[origin & 3], dir * 2 * kPi * f, col, white);
      break;
    }
  }
}

void CanvasPainter::DrawRawImage(ImDrawList* list, ke::RawImage* img) {
  const ScreenRect r = RectOf(img->rectTransform(), m_height);
  const ImU32 col = ToImColor(img->drawColor());
  // A texture object takes precedence; the name is not tried when the object is set but yields 0.
  unsigned texId = img->texture ? TextureFor(img->texture) : TextureForName(img->textureName);
  if (!texId) {
    Quad(list, ImGui::GetIO().Fonts->TexID, r, 0, 0, 1, 1, col, true);
    return;
  }
  const ImTextureID tex = (ImTextureID)(intptr_t)texId;
  const ke::Rect uv = img->uvRect;
  list->PushTextureID(tex);
  list->PrimReserve(6, 4);
  // Unlike Quad, the picture coordinates come from uvRect while the whole rectangle is covered, so
  // uvRect selects the part that is shown.
  list->PrimQuadUV(r.At(0, 0), r.At(1, 0), r.At(1, 1), r.At(0, 1), {uv.xMin(), uv.yMin()}, {uv.xMax(), uv.yMin()},
                   {uv.xMax(), uv.yMax()}, {uv.xMin(), uv.yMax()}, col);
  list->PopTextureID();
}

// Works in three passes: split the runs into words and wrap them into lines, measure line heights
// and their total, then place the lines by alignment. Placement has to wait because centring and
// right or bottom alignment need the finished sizes.
void CanvasPainter::DrawText(ImDrawList* list, ke::Text* text) {
  ImFont* font = m_font ? m_font : ImGui::GetFont();
  const ScreenRect r = RectOf(text->rectTransform(), m_height);
  // Texts are drawn upright inside the rectangle's bounding box.
  const ImVec2 a = r.At(0, 1), b = r.At(1, 0);
  const float left = std::min(a.x, b.x), right = std::max(a.x, b.x), top = std::min(a.y, b.y),
              bottom = std::max(a.y, b.y);
  ke::Canvas* canvas = text->canvas();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;

  // One word with its trailing spaces, in the style of the run it came from. `width` is the
  // advance to the next piece.
  struct Piece {
    std::string s;
    float size, width;
    ImU32 col;
    bool bold;
  };
  // lines and widths grow together and start with one entry, so back() is valid from the first
  // word on. They live outside the run loop, letting a new run continue the current line.
  std::vector<std::vector<Piece>> lines(1);
  std::vector<float> widths(1, 0.0f);
  const float maxWidth = right - left;
  for (const ke::TextRun& run : text->Runs()) {
    const float size = float(run.size) * scale;
    const ImU32 col = ToImColor(run.color);
    size_t i = 0;
    while (i < run.text.size()) {
      if (run.text[i] == '\n') {
        lines.emplace_back();
        widths.push_back(0.0f);
        ++i;
        continue;
      }
      // Takes a word up to a space or newline, then the spaces after it. Leading spaces form a
      // piece of their own, so j always passes i and the loop ends.
      size_t j = i;
      while (j < run.text.size() && run.text[j] != ' ' && run.text[j] != '\n') ++j;
      while (j < run.text.size() && run.text[j] == ' ') ++j;
      const std::string word = run.text.substr(i, j - i);
      const float w = font->CalcTextSizeA(size, FLT_MAX, 0.0f, word.c_str()).x;
      // Wraps only when the line already has content, so a word wider than the box gets its own
      // line instead of an empty one before it. With maxWidth 100 and 60 used, a word of 40.4
      // stays and one of 41 wraps.
      if (widths.back() > 0.0f && widths.back() + w > maxWidth + 0.5f) {
        lines.emplace_back();
        widths.push_back(0.0f);
      }
      lines.back().push_back({word, size, w, col, run.bold});
      widths.back() += w;
      i = j;
    }
  }
  std::vector<float> heights;
  float total = 0.0f;
  const float baseSize = float(text->fontSize) * scale;
  for (auto& line : lines) {
    // An empty line, as between two newlines, has no pieces to measure and takes the text's base
    // size.
    float h = line.empty() ? baseSize : 0.0f;
    for (auto& p : line) h = std::max(h, p.size);
    h *= text->lineSpacing;
    heights.push_back(h);
    total += h;
  }
  const int align = int(text->alignment);
  // Alignment counts row by row through a 3 x 3 grid: 5 gives hAlign 2 (right) and vAlign 1
  // (middle).
  const int hAlign = align % 3, vAlign = align / 3;
  float y = vAlign == 0 ? top : (vAlign == 1 ? (top + bottom - total) * 0.5f : bottom - total);
  list->PushClipRect(ImVec2(left - 2, top - 2), ImVec2(right + 2, bottom + 2), true);
  for (size_t li = 0; li < lines.size(); ++li) {
    float x = hAlign == 0 ? left : (hAlign == 1 ? (left + right - widths[li]) * 0.5f : right - widths[li]);
    for (const Piece& p : lines[li]) {
      // Pieces sit at the bottom of their line: with spacing 1, a size 20 piece beside a size 40
      // one starts 20 pixels lower.
      const ImVec2 pos(x, y + heights[li] - p.size * text->lineSpacing);
      list->AddText(font, p.size, pos, p.col, p.s.c_str());
      // Bold is the same text drawn again one pixel to the right; the advance is unchanged, so it
      // does not affect wrapping.
      if (p.bold) list->AddText(font, p.size, ImVec2(pos.x + 1.0f, pos.y), p.col, p.s.c_str());
      x += p.width;
    }
    y += heights[li];
  }
  list->PopClipRect();
}

}  // namespace app
