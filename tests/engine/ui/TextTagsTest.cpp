/*
 * Checks how ke::Text handles rich text markup, both through its static helpers and through a live
 * object. StripTags and ParseRichText get markup strings and must return the readable words and
 * the styled runs, while ParseColor is tried on its own. Another test keeps one Text alive and
 * alters it step by step, reading its runs after each change.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"

namespace {

using ke::Color;
using ke::Text;

TEST(TextTags, StripTagsKeepsWhatThePlayerReads) {
  const std::pair<const char*, const char*> cases[] = {
      {"<color=orange>+500</color> coins", "+500 coins"},
      {"<size=40><b>RANK <color=lime>3</color></b></size>", "RANK 3"},
      {"<color=#ff8800ff>hex</color> and <color=#00ff00>short</color>", "hex and short"},
      {"<color=\"red\">quoted</color>", "quoted"},
      {"a < b and c > d", "a < b and c > d"},                              // not tags
      {"<color=nosuchcolour>x</color>", "<color=nosuchcolour>x</color>"},  // unknown colour shown as is
      {"stray </color> close", "stray </color> close"},
      {"<i>unclosed", "unclosed"},
      {"", ""},
  };
  for (auto& [in, out] : cases) EXPECT_EQ(Text::StripTags(in), out) << in;
}

TEST(TextTags, RunsCarryColourSizeAndWeight) {
  // White, 14 and the two false flags are the base style for text outside tags. The size tag sits
  // inside the colour tag, so "fast" is both red and 30. Once both have closed, "!" is back at 14
  // and takes just its weight from the b tag.
  const auto runs =
      Text::ParseRichText("Go <color=red>now <size=30>fast</size></color><b>!</b>", Color::white(), 14, false, false);
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].text, "Go ");
  EXPECT_EQ(runs[0].color, Color::white());
  EXPECT_EQ(runs[1].text, "now ");
  EXPECT_EQ(runs[1].color, Color(1, 0, 0, 1));
  EXPECT_EQ(runs[2].text, "fast");
  EXPECT_EQ(runs[2].size, 30);
  EXPECT_EQ(runs[2].color, Color(1, 0, 0, 1));
  EXPECT_EQ(runs[3].text, "!");
  EXPECT_TRUE(runs[3].bold);
  EXPECT_EQ(runs[3].size, 14);
}

// Runs are kept between reads; every change a player would see must show.
TEST(TextTags, RunsFollowEveryChangeOfTheText) {
  Text t;
  t.text = "<b>GO</b> now";
  // This first read fills the kept runs, so the changes below have something stale to replace.
  ASSERT_EQ(t.Runs().size(), 2u);
  const struct {
    const char* what;
    void (*change)(Text&);
    bool (*shows)(const Text&);
  } cases[] = {
      {"string", [](Text& x) { x.text = "<i>STOP</i>"; },
       [](const Text& x) { return x.Runs().size() == 1 && x.Runs()[0].text == "STOP" && x.plainText() == "STOP"; }},
      {"same length string", [](Text& x) { x.text = "<i>STAY</i>"; },
       [](const Text& x) { return x.plainText() == "STAY"; }},
      {"font size", [](Text& x) { x.fontSize = 30; }, [](const Text& x) { return x.Runs()[0].size == 30; }},
      {"style", [](Text& x) { x.fontStyle = Text::FontStyle::Bold; }, [](const Text& x) { return x.Runs()[0].bold; }},
      {"colour", [](Text& x) { x.color = Color(1, 0, 0, 1); },
       [](const Text& x) { return x.Runs()[0].color == Color(1, 0, 0, 1); }},
      {"fade", [](Text& x) { x.CrossFadeAlpha(0.5f); }, [](const Text& x) { return x.Runs()[0].color.a == 0.5f; }},
      {"rich text off", [](Text& x) { x.richText = false; },
       [](const Text& x) { return x.plainText() == "<i>STAY</i>" && x.Runs()[0].text == "<i>STAY</i>"; }},
  };
  // The cases share one object and build on each other, so their order matters. The fade reads 0.5
  // because the colour case before it left alpha at 1, and the last case expects the string set by
  // the second.
  for (const auto& c : cases) {
    c.change(t);
    EXPECT_TRUE(c.shows(t)) << c.what;
  }
}

TEST(TextTags, GameColourNames) {
  Color c;
  ASSERT_TRUE(Text::ParseColor("orange", c));
  EXPECT_NEAR(c.g, 165 / 255.0f, 1e-4f);
  ASSERT_TRUE(Text::ParseColor("lime", c));
  EXPECT_EQ(c, Color(0, 1, 0, 1));
  ASSERT_TRUE(Text::ParseColor("white", c));
  ASSERT_TRUE(Text::ParseColor("#11223380", c));
  // The fourth pair of hex digits is alpha: 0x80 is 128, so about 0.502.
  EXPECT_NEAR(c.a, 128 / 255.0f, 1e-4f);
  // Five digits fit neither the six-digit nor the eight-digit form, so the parse must report
  // failure.
  EXPECT_FALSE(Text::ParseColor("#12345", c));
}

}  // namespace
