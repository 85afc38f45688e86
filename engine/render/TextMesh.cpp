/*
 * Maps the names used in scene data to the text layout enums and registers the fields of TextMesh,
 * so that loading and Instantiate can fill them. There is no drawing or layout here.
 */
#include "engine/render/TextMesh.h"

#include "engine/reflect/Registry.h"
#include "engine/render/EnumNames.h"

namespace ke {

bool FromJson(TextAnchor& out, const nlohmann::json& j, LoadContext&, std::string& err) {
  using A = TextAnchor;
  // The table is the full list of accepted pairs passed on, so a new enumerator needs a row here
  // to have a name in scene data.
  return EnumFromJson<A>(out, j,
                         {{"UpperLeft", A::UpperLeft},
                          {"UpperCenter", A::UpperCenter},
                          {"UpperRight", A::UpperRight},
                          {"MiddleLeft", A::MiddleLeft},
                          {"MiddleCenter", A::MiddleCenter},
                          {"MiddleRight", A::MiddleRight},
                          {"LowerLeft", A::LowerLeft},
                          {"LowerCenter", A::LowerCenter},
                          {"LowerRight", A::LowerRight}},
                         err);
}

bool FromJson(TextAlignment& out, const nlohmann::json& j, LoadContext&, std::string& err) {
  return EnumFromJson<TextAlignment>(
      out, j, {{"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}}, err);
}

// These strings are the field names in scene data; renaming one breaks scenes that use it.
void TextMesh::Reflect() {
  Registry::Class<TextMesh, Component>("TextMesh")
      .Field("text", &TextMesh::text)
      .Field("color", &TextMesh::color)
      .Field("characterSize", &TextMesh::characterSize)
      .Field("fontSize", &TextMesh::fontSize)
      .Field("lineSpacing", &TextMesh::lineSpacing)
      .Field("anchor", &TextMesh::anchor)
      .Field("alignment", &TextMesh::alignment)
      .Field("font", &TextMesh::font);
}

}  // namespace ke
