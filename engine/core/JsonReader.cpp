/*
 * Turns outside text into JSON and JSON values into checked C++ values, reporting failures through
 * a bool and a reason string. Text passes a size test and a depth scan before the parser sees it.
 * JsonObjectReader builds on the single-value conversions: each read looks up the field, converts
 * it and, on failure, records the path and reason once. After that first error its lookups return
 * nothing, so a chain of reads runs on harmlessly to the caller's final check.
 */
#include "engine/core/JsonReader.h"

#include <cfloat>
#include <cmath>
#include <fstream>
#include <iterator>

namespace ke {

using nlohmann::json;

namespace {

// Deepest nesting of arrays and objects, skipping strings and comments.
// Linear, no recursion; stops as soon as the limit is passed.
bool DepthWithin(std::string_view s, int maxDepth, size_t& where) {
  // Brackets inside strings and comments must not count, and a quote inside a comment must not
  // open a string, so the scan tracks both. It does not check that brackets match; that is left to
  // the parser.
  int depth = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"') {
      for (++i; i < s.size() && s[i] != '"'; ++i)
        if (s[i] == '\\') ++i;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      while (i < s.size() && s[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      const size_t end = s.find("*/", i + 2);
      // Lands on the closing slash, which the loop's ++i then steps past. An unterminated comment
      // ends the scan.
      i = end == std::string_view::npos ? s.size() : end + 1;
    } else if (c == '[' || c == '{') {
      // With maxDepth 1, "[[1]]" fails at byte 1.
      if (++depth > maxDepth) {
        where = i;
        return false;
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

const char* KindName(const json& j) {
  switch (j.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::object:
      return "an object";
    case json::value_t::array:
      return "an array";
    case json::value_t::string:
      return "a string";
    case json::value_t::boolean:
      return "true/false";
    case json::value_t::binary:
      return "binary data";
    case json::value_t::discarded:
      return "nothing";
    default:
      return "a number";
  }
}

}  // namespace

bool ParseJsonText(std::string_view text, const std::string& file, json& out, std::string& err,
                   const JsonLimits& limits) {
  // Cleared first and again after a failed parse, so a caller never sees an old or discarded value
  // when this returns false.
  out = json();
  if (text.size() > limits.maxBytes) {
    err = file + ": larger than " + std::to_string(limits.maxBytes) + " bytes";
    return false;
  }
  size_t where = 0;
  if (!DepthWithin(text, limits.maxDepth, where)) {
    err = file + ": nested deeper than " + std::to_string(limits.maxDepth) + " levels (at byte " +
          std::to_string(where) + ")";
    return false;
  }
  try {
    // The `false` turns off parse exceptions, so bad syntax comes back as a discarded value,
    // tested below.
    out = json::parse(text.begin(), text.end(), nullptr, false, limits.comments);
  } catch (const std::exception& e) {  // allocation failure; parse errors come back as discarded
    out = json();
    err = file + ": " + e.what();
    return false;
  }
  if (out.is_discarded()) {
    out = json();
    err = file + (text.empty() ? ": empty file" : ": not valid JSON");
    return false;
  }
  return true;
}

bool ReadJsonFile(const std::string& path, json& out, std::string& err, const JsonLimits& limits) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    err = path + ": cannot open";
    return false;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // Tested before the buffer is allocated, so an oversized file costs no memory. ParseJsonText
  // tests the size again for text that did not come from a file.
  if (size < 0 || size_t(size) > limits.maxBytes) {
    err = path + ": larger than " + std::to_string(limits.maxBytes) + " bytes";
    return false;
  }
  in.seekg(0);
  std::string text(size_t(size), '\0');
  if (!in.read(text.data(), size)) {
    err = path + ": read failed";
    return false;
  }
  return ParseJsonText(text, path, out, err, limits);
}

bool JsonToInt64(const json& j, long long lo, long long hi, long long& out, std::string& err) {
  long long v = 0;
  // Must precede the is_number_integer test, which is also true for unsigned values. Without the
  // LLONG_MAX test, 18446744073709551615 would turn into -1.
  if (j.is_number_unsigned()) {
    const auto u = j.get<uint64_t>();
    if (u > uint64_t(LLONG_MAX)) {
      err = "integer out of range " + std::to_string(lo) + ".." + std::to_string(hi);
      return false;
    }
    v = (long long)u;
  } else if (j.is_number_integer()) {
    v = j.get<int64_t>();
  } else if (j.is_number_float()) {
    // Whole numbers written as 3.0 are fine; the range test is done in
    // double before any cast, so 1e300 never reaches one.
    const double d = j.get<double>();
    if (!std::isfinite(d) || d != std::floor(d)) {
      err = "expected a whole number";
      return false;
    }
    if (d < double(lo) || d > double(hi)) {
      err = "integer out of range " + std::to_string(lo) + ".." + std::to_string(hi);
      return false;
    }
    v = (long long)d;
  } else {
    err = std::string("expected an integer, not ") + KindName(j);
    return false;
  }
  // The range test for values stored as integers: 4294967301 read as an int stops here instead of
  // being cut down to 5.
  if (v < lo || v > hi) {
    err = "integer out of range " + std::to_string(lo) + ".." + std::to_string(hi);
    return false;
  }
  out = v;
  return true;
}

bool JsonToInt(const json& j, int& out, std::string& err, int lo, int hi) {
  long long v = 0;
  if (!JsonToInt64(j, lo, hi, v, err)) return false;
  // Cannot lose bits, since lo and hi are ints and v lies between them.
  out = int(v);
  return true;
}

bool JsonToDouble(const json& j, double& out, std::string& err) {
  if (!j.is_number()) {
    err = std::string("expected a number, not ") + KindName(j);
    return false;
  }
  const double d = j.get<double>();
  if (!std::isfinite(d)) {
    err = "number out of range";
    return false;
  }
  out = d;
  return true;
}

bool JsonToFloat(const json& j, float& out, std::string& err) {
  double d = 0.0;
  if (!JsonToDouble(j, d, err)) return false;
  // Converting a double beyond the float range is undefined, so 1e39 is refused before the cast.
  // Extra precision is simply rounded away.
  if (std::fabs(d) > double(FLT_MAX)) {
    err = "number out of range for a float";
    return false;
  }
  out = float(d);
  return true;
}

bool JsonToBool(const json& j, bool& out, std::string& err) {
  if (!j.is_boolean()) {
    err = std::string("expected true or false, not ") + KindName(j);
    return false;
  }
  out = j.get<bool>();
  return true;
}

bool JsonToString(const json& j, std::string& out, std::string& err) {
  if (!j.is_string()) {
    err = std::string("expected a string, not ") + KindName(j);
    return false;
  }
  out = j.get_ref<const std::string&>();
  return true;
}

// ---------------------------------------------------------------- object reader

JsonObjectReader::JsonObjectReader(const json& j, std::string path, std::string& err)
    : m_j(j), m_path(std::move(path)), m_err(err) {
  // The failed state set here makes Find return early, so later reads on a non-object do nothing.
  // The reader keeps references to `j` and `err`, which must outlive it.
  if (!j.is_object()) Fail(nullptr, std::string("expected an object, not ") + KindName(j));
}

bool JsonObjectReader::Has(const char* key) const { return m_j.is_object() && m_j.contains(key); }

void JsonObjectReader::Fail(const char* key, const std::string& what) {
  // Keeps the first error, usually the cause of those after it.
  if (!m_ok) return;
  m_ok = false;
  std::string where = m_path;
  // Path "layers[0]" and key "name" give "layers[0].name: missing"; with an empty path it is
  // "name: missing".
  if (key) where += (where.empty() ? "" : ".") + std::string(key);
  m_err = (where.empty() ? std::string() : where + ": ") + what;
}

const json* JsonObjectReader::Find(const char* key, bool required) {
  if (!m_ok) return nullptr;
  auto it = m_j.find(key);
  if (it == m_j.end()) {
    if (required) Fail(key, "missing");
    return nullptr;
  }
  // A field set to null counts as present, so it reaches the conversion and fails there, even when
  // optional.
  return &*it;
}

namespace {
// Overloads let Read choose the conversion from the type of `out`. Integers go through their own
// Opt because they also carry a range.
bool Convert(const json& j, std::string& out, std::string& err) { return JsonToString(j, out, err); }
bool Convert(const json& j, float& out, std::string& err) { return JsonToFloat(j, out, err); }
bool Convert(const json& j, bool& out, std::string& err) { return JsonToBool(j, out, err); }
}  // namespace

template <class T>
JsonObjectReader& JsonObjectReader::Read(const char* key, T& out, bool required) {
  const json* v = Find(key, required);
  std::string e;
  // A null v needs no action: the field is optional and absent, or Find has already recorded the
  // error, or an earlier one stands.
  if (v && !Convert(*v, out, e)) Fail(key, e);
  return *this;
}

// The body of Read is visible only in this file, so each type used by the inline Opt and Req in
// the header must be instantiated here. A new type needs a Convert overload as well.
template JsonObjectReader& JsonObjectReader::Read(const char*, std::string&, bool);
template JsonObjectReader& JsonObjectReader::Read(const char*, float&, bool);
template JsonObjectReader& JsonObjectReader::Read(const char*, bool&, bool);

JsonObjectReader& JsonObjectReader::Opt(const char* key, int& out, int lo, int hi) {
  const json* v = Find(key, false);
  std::string e;
  if (v && !JsonToInt(*v, out, e, lo, hi)) Fail(key, e);
  return *this;
}

// The pointer refers into the reader's JSON value, so it is valid only while that value lives
// unchanged.
const json* JsonObjectReader::Array(const char* key) {
  const json* v = Find(key, false);
  if (v && !v->is_array()) {
    Fail(key, std::string("expected an array, not ") + KindName(*v));
    return nullptr;
  }
  return v;
}

// Path "layers[0]", key "states" and i = 2 give "layers[0].states[2]", which ForEachObject hands
// to the element's reader so nested errors show the full path.
std::string JsonObjectReader::ItemPath(const char* key, size_t i) const {
  return (m_path.empty() ? std::string() : m_path + ".") + key + "[" + std::to_string(i) + "]";
}

}  // namespace ke
