#pragma once
// Text: a string with the game's inline tags - <color=orange>..</color>
// (named colours or #rrggbb[aa]), <size=N>..</size>, <b>..</b>, <i>..</i>.
// Tags nest; a tag that is not well formed is shown as written.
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
  std::string plainText() const { return richText ? StripTags(text) : text; }
  // Runs of equal style, in order; with richText off, one run of the raw string.
  std::vector<TextRun> Runs() const;

  static std::string StripTags(const std::string& s);
  static std::vector<TextRun> ParseRichText(const std::string& s, const Color& baseColor, int baseSize, bool bold,
                                            bool italic);
  // Named colour or "#rrggbb[aa]"; false when not a colour.
  static bool ParseColor(const std::string& value, Color& out);
};

}  // namespace ke
