/*
 * Checks how animation curves and colour gradients are evaluated, edited and read from JSON.
 * Curves interpolate between time-sorted keys using each key's tangents, and gradients blend or
 * step between colour and alpha keys. Both hold their end values outside the key range, and both
 * readers return false with a message on malformed data.
 */
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Gradient.h"
#include "engine/reflect/JsonFields.h"

using namespace ke;
using nlohmann::json;

namespace {

TEST(CurveTest, HermiteSegmentsClampedAtTheEnds) {
  const AnimationCurve lin = AnimationCurve::Linear(0, 0, 2, 10);
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  // Slopes 0 at both ends and an extra key with a tangent, as tuning curves are written.
  const AnimationCurve shaped({Keyframe(0, 0, 0, 0), Keyframe(1, 1, 2, 2), Keyframe(3, 0, 0, 0)});
  struct Case {
    const AnimationCurve* curve;
    float t, expected;
  };
  // Times outside the keys give the nearest end value. The ease row at 0.25 is 3s^2 - 2s^3 =
  // 0.1875 - 0.03125 = 0.15625.
  const Case cases[] = {
      {&lin, -1, 0},      {&lin, 0, 0},           {&lin, 0.5f, 2.5f},  {&lin, 1, 5},
      {&lin, 2, 10},      {&lin, 5, 10},          {&ease, 0.5f, 0.5f}, {&ease, 0.25f, 0.15625f},
      {&shaped, 1, 1},    {&shaped, 0.5f, 0.25f},  // 3s^2-2s^3 = 0.5 plus h11*dt*in = -0.125*2
      {&shaped, 2, 1.0f},                          // mid of [1,3]: 0.5*1 + 0.125*2*2 = 1.0
      {&shaped, 10, 0},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-5f) << "t=" << c.t;

  EXPECT_EQ(AnimationCurve().Evaluate(3), 0.0f);
  EXPECT_EQ(AnimationCurve::Constant(0, 1, 4).Evaluate(0.3f), 4.0f);
  const float inf = std::numeric_limits<float>::infinity();
  // An infinite tangent turns the segment into a step, which holds 1 right up to the next key.
  const AnimationCurve step({Keyframe(0, 1, 0, inf), Keyframe(1, 5, 0, 0)});
  EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
}

TEST(CurveTest, KeysStaySortedAndDuplicatesAreRefused) {
  AnimationCurve c;
  // AddKey returns the index where the key landed, so adding time 0 after time 1 gives 0 again. An
  // occupied time gives -1 and leaves the old value alone.
  EXPECT_EQ(c.AddKey(1, 10), 0);
  EXPECT_EQ(c.AddKey(0, 0), 0);
  EXPECT_EQ(c.AddKey(2, 20), 2);
  EXPECT_EQ(c.AddKey(1, 99), -1);
  ASSERT_EQ(c.length(), 3);
  EXPECT_EQ(c.keys()[1].value, 10);
  // Moving the first key to time 3 re-sorts it behind times 1 and 2, hence the new index 2.
  EXPECT_EQ(c.MoveKey(0, Keyframe(3, 30)), 2);
  EXPECT_EQ(c[0].time, 1);
  c.RemoveKey(0);
  EXPECT_EQ(c.length(), 2);
}

TEST(CurveTest, CurvesAndGradientsReadFromSceneData) {
  LoadContext ctx;
  std::string err;
  AnimationCurve c;
  // Four numbers are time, value, in tangent and out tangent.
  ASSERT_TRUE(FromJson(c, json::parse(R"({"keys": [[1, 1, 0, 0], [0, 0, 0, 2]]})"), ctx, err)) << err;
  EXPECT_EQ(c.keys()[0].time, 0);  // sorted on load
  EXPECT_EQ(c.keys()[0].outTangent, 2);
  // A bare array of time and value pairs is accepted as well.
  ASSERT_TRUE(FromJson(c, json::parse("[[0, 3], [10, 3]]"), ctx, err)) << err;
  EXPECT_EQ(c.Evaluate(5), 3);
  // In turn: an unknown member, a key without a value, a value that is no number, a key of three
  // numbers, and no container at all.
  for (const char* bad : {R"({"key": []})", "[[0]]", R"([[0, "x"]])", "[[0,1,2]]", "5"}) {
    EXPECT_FALSE(FromJson(c, json::parse(bad), ctx, err)) << bad;
    EXPECT_FALSE(err.empty());
  }

  Gradient g;
  EXPECT_EQ(g.Evaluate(0.5f), Color::white());
  ASSERT_TRUE(FromJson(
      g, json::parse(R"({"colorKeys": [[0, "#ff0000"], [1, [0, 0, 1]]], "alphaKeys": [[0, 1], [1, 0]]})"), ctx, err))
      << err;
  // Halfway from red to blue, with alpha falling from 1 to 0, so the three channels checked are
  // 0.5.
  const Color mid = g.Evaluate(0.5f);
  EXPECT_NEAR(mid.r, 0.5f, 1e-5f);
  EXPECT_NEAR(mid.b, 0.5f, 1e-5f);
  EXPECT_NEAR(mid.a, 0.5f, 1e-5f);
  EXPECT_EQ(g.Evaluate(-1).r, 1.0f);
  ASSERT_TRUE(
      FromJson(g, json::parse(R"({"mode": "Fixed", "colorKeys": [[0.5, "#00ff00"], [1, "#0000ff"]]})"), ctx, err));
  // Fixed mode does not blend: 0.7 lies past the key at 0.5 and takes the colour of the next one,
  // at 1.
  EXPECT_EQ(g.Evaluate(0.7f), Color(0, 0, 1, 1));
  EXPECT_FALSE(FromJson(g, json::parse(R"({"colorKeys": [[0, "red"]]})"), ctx, err));
  // The message has to point at the faulty element.
  EXPECT_NE(err.find("colorKeys[0]"), std::string::npos) << err;
  EXPECT_FALSE(FromJson(g, json::parse(R"({"colourKeys": []})"), ctx, err));
}

}  // namespace
