/*
 * Shared by the FromJson overloads of enum fields, which pass their own table of names.
 */
#pragma once
// Scene data may give an enumeration by name ("Point") or by number.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/core/JsonReader.h"

namespace ke {

// Names must match exactly, including case. An integer is cast without looking in the table, and a
// fraction such as 2.0 is refused. On failure out keeps its value.
template <class E>
bool EnumFromJson(E& out, const nlohmann::json& j, std::initializer_list<std::pair<const char*, E>> names,
                  std::string& err) {
  if (j.is_number_integer()) {
    int v = 0;
    if (!JsonToInt(j, v, err)) return false;
    out = static_cast<E>(v);
    return true;
  }
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    for (auto& [n, v] : names)
      if (s == n) {
        out = v;
        return true;
      }
    err = "unknown value \"" + s + "\"";
    return false;
  }
  err = "expected a name or a number";
  return false;
}

}  // namespace ke
