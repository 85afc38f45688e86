/*
 * Converts JSON values into plain field types and finds the objects that reference fields name.
 * The readers return false on failure and leave the reason in err. Vectors, quaternions and
 * colours given as arrays all go through Floats, which checks the length and names the failing
 * index. ResolveObjectPath and ComponentOfObject serve the reference fix-ups, which run after the
 * fields have been read.
 */
#include "engine/reflect/JsonFields.h"

#include <cstdlib>

#include "engine/core/JsonReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ke {

using nlohmann::json;

GameObject* ResolveObjectPath(LoadContext& ctx, const std::string& path, std::string& err) {
  // A context without a resolver is treated like a path that matches nothing.
  GameObject* go = ctx.resolve ? ctx.resolve(path) : nullptr;
  if (!go) err = "no object at path \"" + path + "\"";
  return go;
}

Object* ComponentOfObject(GameObject* go, const std::type_info& type, const std::function<bool(Object*)>& accepts) {
  if (!go) return nullptr;
  if (type == typeid(GameObject)) return go;
  if (type == typeid(Transform)) return go->transform;
  for (auto& c : go->components())
    if (accepts(c.get())) return c.get();
  return nullptr;
}

bool FromJson(int& out, const json& j, LoadContext&, std::string& err) {
  // Booleans count as 1 and 0 here, and the bool reader accepts integers in return, with any
  // nonzero value as true.
  if (j.is_boolean()) {
    out = j.get<bool>() ? 1 : 0;
    return true;
  }
  return JsonToInt(j, out, err);
}
bool FromJson(float& out, const json& j, LoadContext&, std::string& err) { return JsonToFloat(j, out, err); }
bool FromJson(double& out, const json& j, LoadContext&, std::string& err) { return JsonToDouble(j, out, err); }
bool FromJson(bool& out, const json& j, LoadContext&, std::string& err) {
  if (j.is_number_integer()) {
    out = j != 0;
    return true;
  }
  return JsonToBool(j, out, err);
}
bool FromJson(std::string& out, const json& j, LoadContext&, std::string& err) { return JsonToString(j, out, err); }

namespace {
// The length must be exactly N. Elements are written as they are read, so a failure at index 2
// leaves 0 and 1 already changed.
template <int N>
bool Floats(float* out, const json& j, std::string& err) {
  if (!j.is_array() || j.size() != N) {
    err = "expected an array of " + std::to_string(N) + " numbers";
    return false;
  }
  for (int i = 0; i < N; ++i) {
    if (!JsonToFloat(j[i], out[i], err)) {
      err = "[" + std::to_string(i) + "] " + err;
      return false;
    }
  }
  return true;
}
}  // namespace

bool FromJson(glm::vec2& out, const json& j, LoadContext&, std::string& err) { return Floats<2>(&out.x, j, err); }
bool FromJson(glm::vec3& out, const json& j, LoadContext&, std::string& err) { return Floats<3>(&out.x, j, err); }
bool FromJson(glm::vec4& out, const json& j, LoadContext&, std::string& err) { return Floats<4>(&out.x, j, err); }
bool FromJson(glm::quat& out, const json& j, LoadContext&, std::string& err) {
  // Reading into a temporary keeps out unchanged when the array is bad.
  glm::vec3 e;
  if (!Floats<3>(&e.x, j, err)) return false;
  out = EulerToQuat(e);
  return true;
}
bool FromJson(Color& out, const json& j, LoadContext&, std::string& err) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      char* end = nullptr;
      const unsigned long v = std::strtoul(s.c_str() + 1, &end, 16);
      // Parsing must reach the terminator, so "#12345g" falls through to the error.
      if (end && *end == '\0') {
        if (s.size() == 7) {
          // Red is the highest of three bytes: "#ff8000" gives 255, 128 and 0, or about (1, 0.5,
          // 0), with alpha 1.
          out = Color(((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1.0f);
        } else {
          // Alpha takes the lowest byte in the long form, so each colour sits 8 bits higher than
          // above.
          out = Color(((v >> 24) & 255) / 255.0f, ((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f,
                      (v & 255) / 255.0f);
        }
        return true;
      }
    }
    err = "expected a colour \"#rrggbb\" or \"#rrggbbaa\"";
    return false;
  }
  if (j.is_array() && j.size() == 3) {
    float v[3];
    if (!Floats<3>(v, j, err)) return false;
    out = Color(v[0], v[1], v[2], 1.0f);
    return true;
  }
  // Every other kind of value lands here too, so its error message asks for 4 numbers.
  float v[4];
  if (!Floats<4>(v, j, err)) return false;
  out = Color(v[0], v[1], v[2], v[3]);
  return true;
}

}  // namespace ke
