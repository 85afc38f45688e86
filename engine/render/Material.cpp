/*
 * Holds named shader properties, reads them from JSON and shares loaded materials through a cache
 * keyed by name. The main colour and main texture live in their own members, and the property
 * accessors send their usual names there; other names go to the maps. FromJson takes a material
 * field either as a name, which goes through Load and the cache, or as an inline object, which
 * ReadJson fills into a new material.
 */
#include "engine/render/Material.h"

#include <unordered_map>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/image/AssetPath.h"

namespace ke {
namespace {
std::unordered_map<std::string, MaterialPtr>& Cache() {
  static std::unordered_map<std::string, MaterialPtr> cache;
  return cache;
}
// Both spellings reach the same member, so a value set as _Color is read back as _BaseColor.
bool IsMainColor(const std::string& p) { return p == "_Color" || p == "_BaseColor"; }
bool IsMainTex(const std::string& p) { return p == "_MainTex" || p == "_BaseMap"; }
}  // namespace

float Material::GetFloat(const std::string& prop) const {
  auto it = m_floats.find(prop);
  return it == m_floats.end() ? 0.0f : it->second;
}

void Material::SetColor(const std::string& prop, const Color& c) {
  if (IsMainColor(prop))
    color = c;
  else
    m_colors[prop] = c;
}

// A colour that was never set reads as black; use HasProperty to tell the two apart.
Color Material::GetColor(const std::string& prop) const {
  if (IsMainColor(prop)) return color;
  auto it = m_colors.find(prop);
  return it == m_colors.end() ? Color::black() : it->second;
}

bool Material::HasProperty(const std::string& prop) const {
  return IsMainColor(prop) || IsMainTex(prop) || m_floats.count(prop) || m_colors.count(prop) || m_textures.count(prop);
}

void Material::SetTextureOffset(const std::string& prop, const glm::vec2& v) {
  if (IsMainTex(prop)) {
    mainTextureOffset = v;
    return;
  }
  // Offset sits in x and y, scale in z and w. try_emplace starts a new entry at offset 0 and scale
  // 1 and leaves an existing one alone, so setting offset (0.5, 0) first gives (0.5, 0, 1, 1) and
  // the scale still reads as 1.
  auto& st = m_textureST.try_emplace(prop, glm::vec4(0, 0, 1, 1)).first->second;
  st.x = v.x, st.y = v.y;
}

void Material::SetTextureScale(const std::string& prop, const glm::vec2& v) {
  if (IsMainTex(prop)) {
    mainTextureScale = v;
    return;
  }
  auto& st = m_textureST.try_emplace(prop, glm::vec4(0, 0, 1, 1)).first->second;
  st.z = v.x, st.w = v.y;
}

glm::vec2 Material::GetTextureOffset(const std::string& prop) const {
  if (IsMainTex(prop)) return mainTextureOffset;
  auto it = m_textureST.find(prop);
  return it == m_textureST.end() ? glm::vec2(0.0f) : glm::vec2(it->second.x, it->second.y);
}

glm::vec2 Material::GetTextureScale(const std::string& prop) const {
  if (IsMainTex(prop)) return mainTextureScale;
  auto it = m_textureST.find(prop);
  return it == m_textureST.end() ? glm::vec2(1.0f) : glm::vec2(it->second.z, it->second.w);
}

void Material::SetTexture(const std::string& prop, const std::string& texture) {
  if (IsMainTex(prop))
    mainTexture = texture;
  else
    m_textures[prop] = texture;
}

std::string Material::GetTexture(const std::string& prop) const {
  if (IsMainTex(prop)) return mainTexture;
  auto it = m_textures.find(prop);
  return it == m_textures.end() ? std::string() : it->second;
}

// Copies every property, so changes to the copy leave the shared material alone. A clone of a
// clone keeps its name, so the suffix is added once.
MaterialPtr Material::CloneInstance() const {
  auto m = std::make_shared<Material>(*this);
  if (!isInstance) m->name = name + " (Instance)";
  m->isInstance = true;
  return m;
}

// Stops at the first bad or unknown key, with the fields before it already changed, so callers
// discard the material on failure. Keys that are absent keep their present values.
bool Material::ReadJson(const nlohmann::json& j, std::string& err) {
  if (!j.is_object()) {
    err = "expected a material object";
    return false;
  }
  LoadContext ctx;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    const auto& v = it.value();
    bool ok = true;
    if (k == "name") {
      ok = FromJson(name, v, ctx, err);
    } else if (k == "shader") {
      ok = FromJson(shader, v, ctx, err);
    } else if (k == "color") {
      ok = FromJson(color, v, ctx, err);
    } else if (k == "mainTexture") {
      ok = FromJson(mainTexture, v, ctx, err);
    } else if (k == "mainTextureOffset") {
      ok = FromJson(mainTextureOffset, v, ctx, err);
    } else if (k == "mainTextureScale") {
      ok = FromJson(mainTextureScale, v, ctx, err);
    } else if (k == "renderQueue") {
      ok = FromJson(renderQueue, v, ctx, err);
    } else if (k == "floats" && v.is_object()) {
      // A "floats" value that is not an object fails the test above and ends up in the
      // unknown-field error.
      for (auto f = v.begin(); ok && f != v.end(); ++f) ok = FromJson(m_floats[f.key()], f.value(), ctx, err);
    } else if (k == "colors" && v.is_object()) {
      for (auto c = v.begin(); ok && c != v.end(); ++c) {
        Color col;
        ok = FromJson(col, c.value(), ctx, err);
        SetColor(c.key(), col);
      }
    } else if (k == "textures" && v.is_object()) {
      for (auto t = v.begin(); ok && t != v.end(); ++t) ok = FromJson(m_textures[t.key()], t.value(), ctx, err);
    } else {
      err = "unknown material field \"" + k + "\"";
      return false;
    }
    if (!ok) {
      err = k + ": " + err;
      return false;
    }
  }
  return true;
}

// All callers asking for one name get the same object, so a change through one shows in all;
// CloneInstance gives a separate copy.
MaterialPtr Material::Load(const std::string& name) {
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  auto m = std::make_shared<Material>(name);
  std::string full, err;
  if (ResolveAssetPath("materials/" + name + ".json", full, err)) {
    nlohmann::json j;
    if (ReadJsonFile(full, j, err)) {
      if (m->ReadJson(j, err))
        err.clear();
      else
        err = full + ": " + err;
    }
  }
  if (!err.empty()) {
    Log::Error("material load failed", err);
    // Starts afresh so that a half-read file leaves nothing behind. The default material is cached
    // as well, so the error is logged once and the file is not tried again until ClearCache.
    m = std::make_shared<Material>(name);
  }
  // Overrides any name given in the file, so a cached material's name equals its key.
  m->name = name;
  cache[name] = m;
  return m;
}

// Materials still held elsewhere live on, but a later Load of the same name makes a new object.
void Material::ClearCache() { Cache().clear(); }

bool FromJson(MaterialPtr& out, const nlohmann::json& j, LoadContext&, std::string& err) {
  if (j.is_null()) {
    out = nullptr;
    return true;
  }
  // Succeeds even if the material cannot be loaded, since Load then logs the error and returns a
  // default one. An inline object with an error fails the field instead.
  if (j.is_string()) {
    out = Material::Load(j.get<std::string>());
    return true;
  }
  auto m = std::make_shared<Material>();
  if (!m->ReadJson(j, err)) return false;
  out = m;
  return true;
}

}  // namespace ke
