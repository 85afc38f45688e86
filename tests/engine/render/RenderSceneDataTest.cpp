/*
 * Builds scenes from JSON text through SceneLoader and checks that the values arrive in the fields
 * of render, audio and animation components. The first half loads one document with six objects
 * and reads each component back through the returned roots, which come in document order. The
 * second half feeds two faulty documents to the same loader and expects a refusal. The log sink is
 * replaced around each load to keep expected messages out of the output, then reset with nullptr.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Terrain.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "tests/support/EngineFixture.h"

namespace kt {
namespace {

class RenderSceneDataTest : public EngineTest {};

// Scene data reaches the fields by their JSON names; enumerations by name.
TEST_F(RenderSceneDataTest, RenderAnimAudioComponentsReadSceneData) {
  const nlohmann::json doc = nlohmann::json::parse(R"({ "objects": [
    { "name": "Cam", "components": [ { "class": "Camera", "fieldOfView": 50, "farClipPlane": 4100,
        "layerCullDistances": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 85], "layerCullSpherical": true } ] },
    { "name": "Sun", "components": [ { "class": "Light", "type": "Directional", "shadows": "Soft",
        "color": "#ffeecc", "intensity": 1.2 } ] },
    { "name": "Smoke", "components": [ { "class": "ParticleSystem",
        "main": { "loop": false, "startSize": [1, 3], "startColor": [1, 0, 0, 1], "simulationSpace": "World" },
        "emission": { "rateOverTime": 30, "bursts": [ {"time": 0.1, "count": 5} ] },
        "shape": { "shapeType": "Sphere", "radius": 2 } } ] },
    { "name": "Label", "components": [ { "class": "TextMesh", "text": "POLICE", "anchor": "MiddleCenter" } ] },
    { "name": "Horn", "components": [ { "class": "AudioSource", "clip": "nohorn", "rolloffMode": "Linear",
        "spatialBlend": 1, "playOnAwake": false } ] },
    { "name": "Officer", "components": [ { "class": "Animator", "controller": {
        "parameters": [ {"name": "Speed", "type": "Float"} ],
        "layers": [ { "states": [ {"name": "Idle"} ] } ] } } ] }
  ] })");
  ke::Log::SetSink([](bool, const std::string&) {});  // the clip file does not exist
  ke::Scene scene("Data");
  std::vector<ke::GameObject*> roots;
  std::string err;
  ASSERT_TRUE(ke::SceneLoader::BuildSceneJson(doc, "data.json", scene, roots, err)) << err;
  ke::Log::SetSink(nullptr);
  // The checks below index roots directly, so a wrong count has to end the test here.
  ASSERT_EQ(roots.size(), 6u);

  auto* cam = roots[0]->GetComponent<ke::Camera>();
  EXPECT_FLOAT_EQ(cam->fieldOfView, 50);
  // The document gives 14 distances, so index 13 holds the last of them and index 14 stays at
  // zero.
  EXPECT_FLOAT_EQ(cam->layerCullDistances[13], 85);
  EXPECT_FLOAT_EQ(cam->layerCullDistances[14], 0);
  EXPECT_TRUE(cam->layerCullSpherical);

  auto* sun = roots[1]->GetComponent<ke::Light>();
  EXPECT_EQ(sun->type, ke::LightType::Directional);
  EXPECT_EQ(sun->shadows, ke::LightShadows::Soft);
  // The second hex pair of #ffeecc is ee, 238 of 255, or about 0.933.
  EXPECT_FLOAT_EQ(sun->color.g, 0xee / 255.0f);

  auto* ps = roots[2]->GetComponent<ke::ParticleSystem>();
  EXPECT_FALSE(ps->main.loop);
  // A two-number array is read as a random range, so [1, 3] gives a minimum of 1 and a maximum of
  // 3; the plain 30 of rateOverTime is read as a constant.
  EXPECT_FLOAT_EQ(ps->main.startSize.constantMin, 1);
  EXPECT_FLOAT_EQ(ps->main.startSize.constantMax, 3);
  EXPECT_EQ(ps->main.simulationSpace, ke::ParticleSystemSimulationSpace::World);
  EXPECT_FLOAT_EQ(ps->emission.rateOverTime.constant(), 30);
  ASSERT_EQ(ps->emission.bursts.size(), 1u);
  EXPECT_EQ(ps->emission.bursts[0].count, 5);
  EXPECT_EQ(ps->shape.shapeType, ke::ParticleSystemShapeType::Sphere);

  EXPECT_EQ(roots[3]->GetComponent<ke::TextMesh>()->anchor, ke::TextAnchor::MiddleCenter);
  auto* horn = roots[4]->GetComponent<ke::AudioSource>();
  // The clip object exists and keeps its name even though there is no sound file behind it.
  ASSERT_NE(horn->clip, nullptr);
  EXPECT_EQ(horn->clip->name, "nohorn");
  EXPECT_EQ(horn->rolloffMode, ke::AudioRolloffMode::Linear);
  auto* anim = roots[5]->GetComponent<ke::Animator>();
  ASSERT_NE(anim->controller(), nullptr);
  // The layer in the document has no name, so this is the default one.
  EXPECT_EQ(anim->controller()->layers[0].name, "Base Layer");

  // Unknown enumeration names and a missing controller asset fail the load.
  for (const char* bad :
       {R"({"objects": [{"name": "L", "components": [{"class": "Light", "type": "Laser"}]}]})",
        R"({"objects": [{"name": "A", "components": [{"class": "Animator", "controller": "nope"}]}]})"}) {
    ke::Log::SetSink([](bool, const std::string&) {});
    ke::Scene s("Bad");
    // The vector still holds the roots of the previous load; each faulty document starts with an
    // empty list and a scene of its own.
    roots.clear();
    EXPECT_FALSE(ke::SceneLoader::BuildSceneJson(nlohmann::json::parse(bad), "bad.json", s, roots, err)) << bad;
    ke::Log::SetSink(nullptr);
  }
}

}  // namespace
}  // namespace kt
