/*
 * Splits a string with inline tags into runs of equal style and caches the result. ParseRichText
 * walks the string once, asking ReadTag about each '<' and keeping the open colours, sizes, bold
 * and italic as stacks or counters. Runs and plainText both go through Refresh, which parses again
 * when an input of the cached result has changed. Tags that cannot be used stay in the text as
 * ordinary characters.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/reflect/Registry.h"

namespace ke {

namespace {

struct Named {
  const char* name;
  unsigned rgb;
};
// Values are packed as 0xrrggbb. Names must be lower case, because ParseColor lowers its input
// before comparing.
constexpr Named kNamed[] = {
    {"aqua", 0x00ffff},      {"black", 0x000000},   {"blue", 0x0000ff},    {"brown", 0xa52a2a},  {"cyan", 0x00ffff},
    {"darkblue", 0x0000a0},  {"fuchsia", 0xff00ff}, {"green", 0x008000},   {"grey", 0x808080},   {"gray", 0x808080},
    {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},    {"magenta", 0xff00ff}, {"maroon", 0x800000}, {"navy", 0x000080},
    {"olive", 0x808000},     {"orange", 0xffa500},  {"purple", 0x800080},  {"red", 0xff0000},    {"silver", 0xc0c0c0},
    {"teal", 0x008080},      {"white", 0xffffff},   {"yellow", 0xffff00},
};

// Reads two hex digits at `at` as 0..1, so "80" gives 128 / 255, about 0.502. The digits are
// checked first because strtoul alone would accept a sign or stop early at a bad character.
bool HexByte(const std::string& s, size_t at, float& out) {
  if (at + 2 > s.size() || !std::isxdigit((unsigned char)s[at]) || !std::isxdigit((unsigned char)s[at + 1]))
    return false;
  out = float(std::strtoul(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
  return true;
}

// Strips one matching pair of quotes; a lone or mismatched quote stays, which then makes the value
// fail to parse.
std::string Unquote(std::string v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  return v;
}

enum class TagKind { None, Color, EndColor, Size, EndSize, Bold, EndBold, Italic, EndItalic };

// Reads a tag starting at s[i] == '<'; sets `end` past '>'.
// The longest tag we know is <color="#rrggbbaa">; anything longer is text.
constexpr size_t kMaxTagBody = 24;

// Tag names are case-sensitive. `end` can be set even when the result is None, so the caller must
// use it only for a tag it accepts.
TagKind ReadTag(const std::string& s, size_t i, size_t& end, Color& color, int& size) {
  // The last index searched is i + 25, which leaves room for a body of 24 characters between the
  // brackets.
  const size_t limit = std::min(s.size(), i + 2 + kMaxTagBody);
  size_t close = i + 1;
  while (close < limit && s[close] != '>' && s[close] != '<') ++close;
  // The limit is tested first so that s[close] is not read past the searched part. Stopping at
  // another '<' leaves that one to be tried as a tag of its own.
  if (close >= limit || s[close] != '>') return TagKind::None;
  const std::string body = s.substr(i + 1, close - i - 1);
  end = close + 1;
  if (body == "b") return TagKind::Bold;
  if (body == "/b") return TagKind::EndBold;
  if (body == "i") return TagKind::Italic;
  if (body == "/i") return TagKind::EndItalic;
  if (body == "/color") return TagKind::EndColor;
  if (body == "/size") return TagKind::EndSize;
  if (body.rfind("color=", 0) == 0)
    return Text::ParseColor(Unquote(body.substr(6)), color) ? TagKind::Color : TagKind::None;
  if (body.rfind("size=", 0) == 0) {
    const std::string v = Unquote(body.substr(5));
    // At most four digits, so atoi cannot overflow and the size lies in 0..9999.
    if (v.empty() || v.size() > 4) return TagKind::None;
    for (char ch : v)
      if (!std::isdigit((unsigned char)ch)) return TagKind::None;
    size = std::atoi(v.c_str());
    return TagKind::Size;
  }
  return TagKind::None;
}

}  // namespace

void Text::Reflect() {
  Registry::Class<Text, Graphic>("Text")
      .Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("fontStyle", &Text::fontStyle)
      .Field("alignment", &Text::alignment)
      .Field("richText", &Text::richText)
      .Field("lineSpacing", &Text::lineSpacing);
}

// `out` is written only on success. Hex needs exactly 6 or 8 digits, and alpha is 1 when left out.
bool Text::ParseColor(const std::string& value, Color& out) {
  if (!value.empty() && value[0] == '#') {
    if (value.size() != 7 && value.size() != 9) return false;
    Color c;
    if (!HexByte(value, 1, c.r) || !HexByte(value, 3, c.g) || !HexByte(value, 5, c.b)) return false;
    c.a = 1.0f;
    if (value.size() == 9 && !HexByte(value, 7, c.a)) return false;
    out = c;
    return true;
  }
  std::string lower;
  for (char ch : value) lower += char(std::tolower((unsigned char)ch));
  for (const Named& n : kNamed)
    if (lower == n.name) {
      // For orange, 0xffa500 splits into 255, 165 and 0, giving about 1.0, 0.647 and 0.
      out = {((n.rgb >> 16) & 0xff) / 255.0f, ((n.rgb >> 8) & 0xff) / 255.0f, (n.rgb & 0xff) / 255.0f, 1.0f};
      return true;
    }
  return false;
}

std::vector<TextRun> Text::ParseRichText(const std::string& s, const Color& baseColor, int baseSize, bool bold,
                                         bool italic) {
  std::vector<TextRun> runs;
  // The base entries are never popped, so back() is valid throughout.
  std::vector<Color> colors{baseColor};
  std::vector<int> sizes{baseSize};
  int boldDepth = bold ? 1 : 0, italicDepth = italic ? 1 : 0;
  // Bold or italic given by the caller counts as the floor, so a stray closing tag cannot switch
  // it off.
  const int boldBase = boldDepth, italicBase = italicDepth;
  std::string pending;
  // Must run before a style change, since the pending text belongs to the old style. In
  // "a<b>b</b>" the opening tag emits "a" as regular and the closing one emits "b" as bold. Empty
  // text makes no run.
  auto flush = [&] {
    if (pending.empty()) return;
    runs.push_back({pending, colors.back(), sizes.back(), boldDepth > 0, italicDepth > 0});
    pending.clear();
  };
  for (size_t i = 0; i < s.size();) {
    if (s[i] == '<') {
      size_t end = i;
      Color c;
      int sz = 0;
      const TagKind k = ReadTag(s, i, end, c, sz);
      bool used = true;
      switch (k) {
        case TagKind::Color:
          flush();
          colors.push_back(c);
          break;
        case TagKind::Size:
          flush();
          sizes.push_back(sz);
          break;
        case TagKind::Bold:
          flush();
          ++boldDepth;
          break;
        case TagKind::Italic:
          flush();
          ++italicDepth;
          break;
        // A closing tag ends the latest open tag of its own kind, so overlapping kinds need not
        // close in nesting order. With nothing open it is kept as text.
        case TagKind::EndColor:
          used = colors.size() > 1;
          if (used) {
            flush();
            colors.pop_back();
          }
          break;
        case TagKind::EndSize:
          used = sizes.size() > 1;
          if (used) {
            flush();
            sizes.pop_back();
          }
          break;
        case TagKind::EndBold:
          used = boldDepth > boldBase;
          if (used) {
            flush();
            --boldDepth;
          }
          break;
        case TagKind::EndItalic:
          used = italicDepth > italicBase;
          if (used) {
            flush();
            --italicDepth;
          }
          break;
        case TagKind::None:
          used = false;
          break;
      }
      if (used) {
        i = end;
        continue;
      }
    }
    // For a rejected tag this adds just the '<'; the following characters are then scanned
    // normally.
    pending += s[i++];
  }
  flush();
  return runs;
}

// The colour and size passed here do not affect the joined text. Malformed and unmatched tags
// remain in it.
std::string Text::StripTags(const std::string& s) {
  std::string out;
  for (const TextRun& r : ParseRichText(s, Color::white(), 14, false, false)) out += r.text;
  return out;
}

// Const because it changes only the mutable cache. The draw colour is part of the key since it is
// baked into the runs; font, alignment and lineSpacing are not, as the runs do not depend on them.
void Text::Refresh() const {
  Parsed& p = m_parsed;
  const Color c = drawColor();
  if (p.valid && p.rich == richText && p.size == fontSize && p.style == fontStyle && p.color == c && p.text == text)
    return;
  p.valid = true;
  p.rich = richText;
  p.size = fontSize;
  p.style = fontStyle;
  p.color = c;
  p.text = text;
  const bool b = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
  const bool it = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
  if (!richText) {
    p.runs.assign(1, TextRun{text, c, fontSize, b, it});
    p.plain = text;
    return;
  }
  p.runs = ParseRichText(text, c, fontSize, b, it);
  p.plain.clear();
  for (const TextRun& r : p.runs) p.plain += r.text;
}

// The reference points into the cache, so its contents change when a later call parses again.
const std::vector<TextRun>& Text::Runs() const {
  Refresh();
  return m_parsed.runs;
}

const std::string& Text::plainText() const {
  Refresh();
  return m_parsed.plain;
}

}  // namespace ke
