#pragma once
// Material: surface settings a renderer draws with. Shared by default (one
// object per asset name, cached); Renderer::material() clones an instance
// the first time it is asked for, so changing it leaves other users alone.
// Asset: assets/materials/<name>.json
//   { "color": [r,g,b,a], "mainTexture": "textures/road.png", "mainTextureOffset": [0,0],
//     "mainTextureScale": [1,1], "renderQueue": 2000, "shader": "Standard",
//     "floats": {"_Glossiness": 0.5}, "colors": {"_EmissionColor": [1,0,0,1]} }
// Scene data names a material by asset name or defines one inline as an object.
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Color.h"
#include "engine/reflect/JsonFields.h"

namespace ke {

class Material {
 public:
  Material() = default;
  explicit Material(std::string n) : name(std::move(n)) {}

  std::string name;
  std::string shader = "Standard";
  Color color = Color::white();
  std::string mainTexture;  // texture asset path under assets/, empty for none
  glm::vec2 mainTextureOffset{0.0f};
  glm::vec2 mainTextureScale{1.0f};
  int renderQueue = 2000;
  bool isInstance = false;  // a renderer's own copy

  // Named properties ("_Color", "_MainTex" map onto the fields above).
  void SetFloat(const std::string& prop, float v) { m_floats[prop] = v; }
  float GetFloat(const std::string& prop) const;
  void SetColor(const std::string& prop, const Color& c);
  Color GetColor(const std::string& prop) const;
  bool HasProperty(const std::string& prop) const;
  void SetTextureOffset(const std::string& prop, const glm::vec2& v);
  void SetTextureScale(const std::string& prop, const glm::vec2& v);
  glm::vec2 GetTextureOffset(const std::string& prop) const;
  glm::vec2 GetTextureScale(const std::string& prop) const;
  void SetTexture(const std::string& prop, const std::string& texture);
  std::string GetTexture(const std::string& prop) const;
  const std::map<std::string, float>& floats() const { return m_floats; }
  const std::map<std::string, Color>& colors() const { return m_colors; }

  // Copies every setting; the copy is an instance named "<name> (Instance)".
  std::shared_ptr<Material> CloneInstance() const;

  // Cached shared material by asset name. A missing or bad asset logs an
  // error and gives a plain white material of that name.
  static std::shared_ptr<Material> Load(const std::string& name);
  // Reads settings from a JSON object; false with `err` on a bad value.
  bool ReadJson(const nlohmann::json& j, std::string& err);
  static void ClearCache();

 private:
  std::map<std::string, float> m_floats;
  std::map<std::string, Color> m_colors;
  std::map<std::string, std::string> m_textures;
  std::map<std::string, glm::vec4> m_textureST;  // offset.xy, scale.zw for textures other than _MainTex
};

using MaterialPtr = std::shared_ptr<Material>;

// Scene-data field: an asset name, an inline object, or null.
bool FromJson(MaterialPtr& out, const nlohmann::json& j, LoadContext& ctx, std::string& err);

}  // namespace ke
