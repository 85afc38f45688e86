#pragma once
// Text: a string with the game's inline tags - <color=orange>..</color>
// (named colours or #rrggbb[aa]), <size=N>..</size>, <b>..</b>, <i>..</i>.
// Tags nest; a tag that is not well formed is shown as written. Parsing is
// linear in the string's length (a tag is short, so a lone '<' looks only a
// few characters ahead).
#include <string>
#include <vector>

#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"

namespace ke {

struct TextRun {
  std::string text;
  Color color;
  int size = 14;
  bool bold = false;
  bool italic = false;
};

class Text : public Graphic {
 public:
  static void Reflect();

  // One anchor enumeration for world and canvas text.
  using TextAnchor = ke::TextAnchor;
  enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

  std::string text;
  std::string font;  // asset name; empty for the default font
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  float lineSpacing = 1.0f;

  // The string without its tags (what a player reads).
  const std::string& plainText() const;
  // Runs of equal style, in order; with richText off, one run of the raw string.
  // Parsed again only when the string or the style changed since the last call.
  const std::vector<TextRun>& Runs() const;

  static std::string StripTags(const std::string& s);
  static std::vector<TextRun> ParseRichText(const std::string& s, const Color& baseColor, int baseSize, bool bold,
                                            bool italic);
  // Named colour or "#rrggbb[aa]"; false when not a colour.
  static bool ParseColor(const std::string& value, Color& out);

 private:
  struct Parsed {
    bool valid = false;
    std::string text;
    Color color;
    int size = 0;
    FontStyle style = FontStyle::Normal;
    bool rich = true;
    std::vector<TextRun> runs;
    std::string plain;
  };
  void Refresh() const;
  mutable Parsed m_parsed;
};

}  // namespace ke
