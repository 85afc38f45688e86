#pragma once
// The one way outside JSON comes in. Text is size- and depth-checked before
// it is parsed (a deep document would otherwise blow the stack of whatever
// walks it), nothing here throws, and every value is converted with its type
// and range checked: an integer field never takes 1e300 or 4294967301, a
// float never takes a value a float cannot hold.
//
// Errors are short reasons ("expected a string"); JsonObjectReader prefixes
// them with the object path and field ("layers[0].states[2].name: ...") and
// the loader adds its file name.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace ke {

struct JsonLimits {
  size_t maxBytes = size_t(32) << 20;
  int maxDepth = 1024;  // arrays and objects; a scene object nests two levels
  bool comments = true;
};

// Parses `text`; false with "<file>: <reason>" in err.
bool ParseJsonText(std::string_view text, const std::string& file, nlohmann::json& out, std::string& err,
                   const JsonLimits& limits = {});
// Reads and parses a whole file with the same checks.
bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& err, const JsonLimits& limits = {});

// Checked conversions of one value; false with a reason in err, `out` untouched.
bool JsonToInt64(const nlohmann::json& j, long long lo, long long hi, long long& out, std::string& err);
bool JsonToInt(const nlohmann::json& j, int& out, std::string& err, int lo = INT_MIN, int hi = INT_MAX);
bool JsonToFloat(const nlohmann::json& j, float& out, std::string& err);
bool JsonToDouble(const nlohmann::json& j, double& out, std::string& err);
bool JsonToBool(const nlohmann::json& j, bool& out, std::string& err);
bool JsonToString(const nlohmann::json& j, std::string& out, std::string& err);

// Reads the fields of one object. The first error sticks: later reads do
// nothing, so a chain of reads is checked once at the end.
//   JsonObjectReader r(j, "layers[0]", err);
//   r.Req("name", name).Opt("weight", weight);
//   if (!r) return false;
class JsonObjectReader {
 public:
  JsonObjectReader(const nlohmann::json& j, std::string path, std::string& err);

  explicit operator bool() const { return m_ok; }
  const nlohmann::json& value() const { return m_j; }
  const std::string& path() const { return m_path; }
  bool Has(const char* key) const;

  // Optional: an absent field keeps `out`. Required: absence is an error.
  JsonObjectReader& Opt(const char* key, std::string& out) { return Read(key, out, false); }
  JsonObjectReader& Opt(const char* key, float& out) { return Read(key, out, false); }
  JsonObjectReader& Opt(const char* key, bool& out) { return Read(key, out, false); }
  JsonObjectReader& Opt(const char* key, int& out, int lo = INT_MIN, int hi = INT_MAX);
  JsonObjectReader& Req(const char* key, std::string& out) { return Read(key, out, true); }
  JsonObjectReader& Req(const char* key, float& out) { return Read(key, out, true); }

  // The array under `key`: nullptr when absent, or (with an error) when not an array.
  const nlohmann::json* Array(const char* key);
  // Path of an element of the array under `key`: "<path>.key[i]".
  std::string ItemPath(const char* key, size_t i) const;
  // Records an error of the caller's own about `key` (or the object when null).
  void Fail(const char* key, const std::string& what);

  // Calls each(JsonObjectReader&) for every object of the array under `key`
  // (absent: none); an element that is not an object, or an `each` that
  // returns false, stops the walk with the element's error.
  template <class F>
  JsonObjectReader& ForEachObject(const char* key, F&& each) {
    const nlohmann::json* list = Array(key);
    for (size_t i = 0; m_ok && list && i < list->size(); ++i) {
      JsonObjectReader item((*list)[i], ItemPath(key, i), m_err);
      if (!item || !each(item) || !item) {
        if (item) item.Fail(nullptr, "refused");
        m_ok = false;
      }
    }
    return *this;
  }

 private:
  template <class T>
  JsonObjectReader& Read(const char* key, T& out, bool required);
  const nlohmann::json* Find(const char* key, bool required);

  const nlohmann::json& m_j;
  std::string m_path;
  std::string& m_err;
  bool m_ok = true;
};

}  // namespace ke
