/*
 * Reads the light enums from scene data and keeps a list of the lights now enabled. OnEnable adds
 * a light, while OnDisable and the destructor take it out, so allLights needs no scene walk.
 * Reflect binds the fields, and its enum fields are read through the FromJson overloads here.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/reflect/Registry.h"
#include "engine/render/EnumNames.h"

namespace ke {
namespace {
std::vector<Light*>& Lights() {
  // Never destroyed: components leaving at exit still remove themselves.
  static auto* list = new std::vector<Light*>();
  return *list;
}
// Harmless for a light that is not listed, which lets the destructor run it again after OnDisable.
void Remove(Light* l) {
  auto& v = Lights();
  v.erase(std::remove(v.begin(), v.end(), l), v.end());
}
}  // namespace

// A new LightType needs an entry here before scene data can give it by name.
bool FromJson(LightType& out, const nlohmann::json& j, LoadContext&, std::string& err) {
  return EnumFromJson<LightType>(out, j,
                                 {{"Spot", LightType::Spot},
                                  {"Directional", LightType::Directional},
                                  {"Point", LightType::Point},
                                  {"Area", LightType::Area}},
                                 err);
}
bool FromJson(LightShadows& out, const nlohmann::json& j, LoadContext&, std::string& err) {
  return EnumFromJson<LightShadows>(
      out, j, {{"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}}, err);
}
bool FromJson(LightRenderMode& out, const nlohmann::json& j, LoadContext&, std::string& err) {
  return EnumFromJson<LightRenderMode>(out, j,
                                       {{"Auto", LightRenderMode::Auto},
                                        {"ForcePixel", LightRenderMode::ForcePixel},
                                        {"ForceVertex", LightRenderMode::ForceVertex}},
                                       err);
}

Light::~Light() { Remove(this); }
// A light enabled again after OnDisable goes to the end of the list; a repeated OnEnable keeps its
// place.
void Light::OnEnable() {
  if (std::find(Lights().begin(), Lights().end(), this) == Lights().end()) Lights().push_back(this);
}
void Light::OnDisable() { Remove(this); }
// Returns the list itself, so a loop must not enable or disable lights as it goes.
const std::vector<Light*>& Light::allLights() { return Lights(); }

void Light::Reflect() {
  Registry::Class<Light, Component>("Light")
      .Field("type", &Light::type)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("spotAngle", &Light::spotAngle)
      .Field("shadows", &Light::shadows)
      .Field("shadowStrength", &Light::shadowStrength)
      .Field("renderMode", &Light::renderMode)
      .Field("cullingMask", &Light::cullingMask)
      .Field("flare", &Light::flare);
}

}  // namespace ke
