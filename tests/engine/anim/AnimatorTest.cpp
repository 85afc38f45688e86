/*
 * Checks the animator, the controller data it reads and the simpler clip player by stepping
 * simulated time. The fixture builds a fresh object for each test from a two-layer JSON
 * controller, and tests read back the current state, the running blend and the calls a probe
 * component received. Expected counts follow from clip lengths and the seconds simulated, so
 * changing a time in the controller means reworking the numbers in the tests. Tests that provoke
 * errors install their own log sink, which tear-down removes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "tests/support/EngineFixture.h"

namespace kt {
namespace {

// Receives animation events by name.
class AnimEventProbe : public ke::Component {
 public:
  std::vector<std::string> calls;
  int stepSum = 0;
  // The event's "arg" arrives here. The controller passes 1, so stepSum equals the number of
  // footsteps as long as the argument gets through.
  void Footstep(int foot) {
    calls.push_back("Footstep");
    stepSum += foot;
  }
  void Land() { calls.push_back("Land"); }
  void OnAnimatorMove() override { ++moves; }
  int moves = 0;
  int Count(const std::string& n) const { return int(std::count(calls.begin(), calls.end(), n)); }
};

// Records the animator's IK and root-motion hooks in the order they come.
class HookProbe : public ke::Component {
 public:
  // Shared by the probes of one object, so that the order between them shows. It must be set
  // before the object is activated, as the hooks use it unchecked.
  std::vector<std::string>* log = nullptr;
  std::string tag;
  void OnAnimatorIK(int layer) override { log->push_back(tag + " IK" + std::to_string(layer)); }
  void OnAnimatorMove() override {
    log->push_back(tag + " Move");
    // A hook that changes the object's components must not upset the call.
    if (gameObject->components().size() < 6) gameObject->AddComponent<AnimEventProbe>();
  }
};

// Event times are seconds into the clip, not fractions: Footstep at 0.25 is halfway through the
// 0.5 s Run. An exitTime is a fraction, so 1.0 leaves Jump after its full 0.8 s, just after Land
// at 0.79. Land hangs on its state through the top-level list, while Footstep is written inside
// its state. Upper names no default and starts in its first state, Rest.
const char* kController = R"({
  "parameters": [ {"name": "Speed", "type": "Float"}, {"name": "Grounded", "type": "Bool", "default": true},
                  {"name": "Jump", "type": "Trigger"}, {"name": "Mode", "type": "Int", "default": 2} ],
  "layers": [ { "name": "Base Layer", "default": "Idle",
    "states": [ {"name": "Idle", "length": 1.0, "loop": true},
                {"name": "Run", "length": 0.5, "loop": true,
                 "events": [ {"time": 0.25, "method": "Footstep", "arg": 1} ]},
                {"name": "Jump", "length": 0.8} ],
    "transitions": [
      {"from": "Idle", "to": "Run", "duration": 0.1,
       "conditions": [ {"parameter": "Speed", "mode": "Greater", "threshold": 0.1} ]},
      {"from": "Run", "to": "Idle", "duration": 0.1,
       "conditions": [ {"parameter": "Speed", "mode": "Less", "threshold": 0.1} ]},
      {"from": "Any", "to": "Jump", "duration": 0, "conditions": [ {"parameter": "Jump", "mode": "If"} ]},
      {"from": "Jump", "to": "Idle", "duration": 0.2, "exitTime": 1.0} ] },
    { "name": "Upper", "weight": 0.5, "states": [ {"name": "Rest", "length": 2.0}, {"name": "Wave", "length": 1.0} ] } ],
  "events": [ {"state": "Jump", "time": 0.79, "method": "Land"} ] })";

class AnimatorTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Events name their methods as text, so the probe's methods are registered under the names the
    // controller uses.
    ke::Registry::Class<AnimEventProbe, ke::Component>("AnimEventProbe")
        .Method("Footstep", &AnimEventProbe::Footstep)
        .Method("Land", &AnimEventProbe::Land);
    ke::GameObject* go = Make("Officer");
    // Inactive while it is put together, so that the animator wakes with its controller set and
    // the probe already beside it.
    go->SetActive(false);
    probe = go->AddComponent<AnimEventProbe>();
    anim = go->AddComponent<ke::Animator>();
    auto c = std::make_shared<ke::AnimatorController>();
    std::string err;
    EXPECT_TRUE(c->ReadJson(nlohmann::json::parse(kController), err)) << err;
    anim->SetController(c);
    go->SetActive(true);
  }
  void TearDown() override {
    // A test's sink may hold references to locals of the test body, which are gone by now, so it
    // is removed before the base tear-down runs.
    ke::Log::SetSink(nullptr);
    EngineTest::TearDown();
  }
  std::string Current(int layer = 0) const { return anim->GetCurrentAnimatorStateInfo(layer).name; }
  AnimEventProbe* probe = nullptr;
  ke::Animator* anim = nullptr;
};

TEST_F(AnimatorTest, ParametersStartAtTheirDefaultsAndKeepTheirTypes) {
  EXPECT_EQ(Current(), "Idle");
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Idle"));
  EXPECT_EQ(Current(1), "Rest");
  EXPECT_EQ(anim->layerCount(), 2);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 0.5f);
  EXPECT_TRUE(anim->GetBool("Grounded"));
  EXPECT_EQ(anim->GetInteger("Mode"), 2);
  anim->SetBool("Grounded", false);
  anim->SetInteger("Mode", 5);
  EXPECT_FALSE(anim->GetBool("Grounded"));
  EXPECT_EQ(anim->GetInteger("Mode"), 5);

  std::vector<std::string> errors;
  // Collects the errors here so that they can be counted.
  ke::Log::SetSink([&](bool e, const std::string& l) {
    if (e) errors.push_back(l);
  });
  anim->SetFloat("Sped", 1.0f);
  anim->SetFloat("Sped", 2.0f);
  anim->SetFloat("Grounded", 1.0f);  // wrong type
  anim->Play("Swim");
  EXPECT_EQ(errors.size(), 3u);  // each name once
  EXPECT_EQ(Current(), "Idle");
}

TEST_F(AnimatorTest, DampedFloatApproachesItsTargetWithoutOvershoot) {
  float last = 0.0f;
  // 15 calls of 0.02 s make 0.3 s, one damping time: the value must be well on its way but not
  // there. The 150 calls further down add 3 s, ten damping times, after which it has to be within
  // 0.001 of the target and still not above it.
  for (int i = 0; i < 15; ++i) {
    anim->SetFloat("Speed", 1.0f, 0.3f, 0.02f);
    EXPECT_GE(anim->GetFloat("Speed"), last);
    last = anim->GetFloat("Speed");
  }
  EXPECT_GT(last, 0.3f);
  EXPECT_LT(last, 0.9f);
  for (int i = 0; i < 150; ++i) anim->SetFloat("Speed", 1.0f, 0.3f, 0.02f);
  EXPECT_NEAR(anim->GetFloat("Speed"), 1.0f, 1e-3f);
  EXPECT_LE(anim->GetFloat("Speed"), 1.0f);
}

TEST_F(AnimatorTest, TransitionsFollowConditionsAndBlendForTheirDuration) {
  Step(5);
  EXPECT_EQ(Current(), "Idle");
  anim->SetFloat("Speed", 1.0f);
  Step();
  EXPECT_TRUE(anim->IsInTransition(0));
  EXPECT_EQ(Current(), "Idle");  // the source until the blend ends
  EXPECT_EQ(anim->GetNextAnimatorStateInfo(0).name, "Run");
  // The blend lasts 0.1 s, and these steps carry it past its end; only then does Run become the
  // current state.
  Step(6);
  EXPECT_FALSE(anim->IsInTransition(0));
  EXPECT_EQ(Current(), "Run");

  // A trigger is used up by the transition that takes it; any-state first.
  anim->SetFloat("Speed", 0.0f);
  // With Speed at 0 the way from Run to Idle is open too, so landing in Jump shows that the
  // any-state transition is tried first. Its duration of 0 makes Jump current within the same
  // step.
  anim->SetTrigger("Jump");
  Step();
  EXPECT_EQ(Current(), "Jump");
  EXPECT_FALSE(anim->GetBool("Jump"));
  // Jump leaves by exit time, then blends into Idle.
  Simulate(0.82f);
  // Jump ends at 0.8 s, so after 0.82 s the 0.2 s blend into Idle has begun but not finished;
  // another 0.3 s takes it past the end.
  EXPECT_TRUE(anim->IsInTransition(0));
  EXPECT_EQ(anim->GetNextAnimatorStateInfo(0).name, "Idle");
  Simulate(0.3f);
  EXPECT_EQ(Current(), "Idle");
  EXPECT_EQ(probe->Count("Land"), 1);
}

TEST_F(AnimatorTest, EventsCallRegisteredMethodsAtTheirClipTime) {
  // Speed has to be above 0.1, or the transition from Run to Idle would take the state away during
  // the test.
  anim->SetFloat("Speed", 1.0f);
  anim->Play("Run");
  EXPECT_EQ(Current(), "Run");
  Simulate(0.24f);
  EXPECT_EQ(probe->Count("Footstep"), 0);
  Simulate(0.02f);
  EXPECT_EQ(probe->Count("Footstep"), 1);
  Simulate(1.74f);  // 2 s in the looping state: 0.25, 0.75, 1.25, 1.75
  EXPECT_EQ(probe->Count("Footstep"), 4);
  EXPECT_EQ(probe->stepSum, 4);
  // Normalized time counts whole loops as well: 2 s in a 0.5 s clip is 4.0, not 0.
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 4.0f, 1e-3f);

  // Twice the speed, twice the steps; disabled, none.
  anim->speed = 2.0f;
  Simulate(1.0f);
  // 1 s at double speed covers 2 s of clip, four loops, so four more footsteps join the first
  // four.
  EXPECT_EQ(probe->Count("Footstep"), 8);
  const int moves = probe->moves;  // the root-motion hook runs once a step
  // The Simulate calls so far add up to 0.24 + 0.02 + 1.74 + 1.0 = 3 s, which at 0.02 s a step is
  // 150 steps.
  EXPECT_GE(moves, 150);
  anim->SetEnabled(false);
  Simulate(1.0f);
  EXPECT_EQ(probe->Count("Footstep"), 8);
  EXPECT_EQ(probe->moves, moves);
}

TEST_F(AnimatorTest, PlayAndCrossFade) {
  // The last argument is a fraction of the clip: 0.5 starts Jump 0.4 s in.
  anim->Play("Jump", 0, 0.5f);
  EXPECT_EQ(Current(), "Jump");
  EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
  EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).length, 0.8f);
  anim->Play("Jump");  // already current: time kept
  EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
  anim->Play("Base Layer.Idle");
  EXPECT_EQ(Current(), "Idle");

  anim->CrossFade("Wave", 0.5f);  // found on the upper layer; 0.5 x 2 s
  EXPECT_TRUE(anim->IsInTransition(1));
  EXPECT_FLOAT_EQ(anim->GetAnimatorTransitionInfo(1).duration, 1.0f);
  // Here the duration is in seconds, whatever the length of the state being left: 0.1 s later the
  // blend is half done, and after 0.22 s it is over. Speed is raised so that Run is not left again
  // at once.
  anim->CrossFadeInFixedTime("Run", 0.2f);
  anim->SetFloat("Speed", 1.0f);
  Simulate(0.1f);
  EXPECT_NEAR(anim->GetAnimatorTransitionInfo(0).normalizedTime, 0.5f, 1e-3f);
  Simulate(0.12f);
  EXPECT_EQ(Current(), "Run");
}

// Each text is valid JSON that breaks one rule of the controller, so the refusal has to come from
// ReadJson. An unknown state is tried twice, once as a transition's target and once in the
// top-level event list.
TEST_F(AnimatorTest, BadControllerDataIsRefusedWithItsReason) {
  const struct {
    const char* json;
    const char* reason;
  } cases[] = {
      {R"({"layers": []})", "no layers"},
      {R"({"layers": [{"name": "L", "states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]}]})",
       "unknown state"},
      {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
           "conditions": [{"parameter": "Nope"}]}]}]})",
       "unknown parameter"},
      {R"({"parameters": [{"name": "P", "type": "Double"}], "layers": [{"states": [{"name": "A"}]}]})", "unknown type"},
      {R"({"layers": [{"states": [{"name": "A"}]}], "events": [{"state": "Z", "method": "M"}]})", "unknown state"},
  };
  for (const auto& c : cases) {
    // A new controller and error text for each case, so that nothing left by one refusal can
    // satisfy the next.
    ke::AnimatorController ctl;
    std::string err;
    EXPECT_FALSE(ctl.ReadJson(nlohmann::json::parse(c.json), err)) << c.json;
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
  }
}

TEST_F(AnimatorTest, EventWithoutReceiverIsReportedAtAwake) {
  std::vector<std::string> errors;
  ke::Log::SetSink([&](bool e, const std::string& l) {
    if (e) errors.push_back(l);
  });
  ke::GameObject* go = Make("Lonely");
  go->SetActive(false);
  auto* a = go->AddComponent<ke::Animator>();
  auto c = std::make_shared<ke::AnimatorController>();
  std::string err;
  ASSERT_TRUE(c->ReadJson(nlohmann::json::parse(kController), err));
  a->SetController(c);
  // Activation wakes the animator, and no step follows: both missing receivers must be reported
  // here, before either event comes due.
  go->SetActive(true);
  ASSERT_EQ(errors.size(), 2u);  // Footstep and Land
  EXPECT_NE(errors[0].find("animation event has no receiver"), std::string::npos) << errors[0];
}

TEST_F(AnimatorTest, LegacyClipPlayerPlaysNamedClipsWithTheirWrapModes) {
  ke::GameObject* go = Make("Door");
  go->SetActive(false);
  go->AddComponent<AnimEventProbe>();
  auto* a = go->AddComponent<ke::Animation>();
  a->playAutomatically = false;
  a->AddClip("Open", 1.0f, ke::WrapMode::Once);
  a->AddClip("Spin", 0.5f, ke::WrapMode::Loop);
  // Placed 0.1 s before the end of a clip that plays once, so Land must be called before the clip
  // stops.
  a->GetState("Open")->events.push_back({0.9f, "Land", {}});
  go->SetActive(true);
  auto* p = go->GetComponent<AnimEventProbe>();

  EXPECT_FALSE(a->isPlaying());
  EXPECT_TRUE(a->Play("Open"));
  EXPECT_TRUE(a->IsPlaying("Open"));
  Simulate(0.5f);
  EXPECT_NEAR(a->GetState("Open")->normalizedTime(), 0.5f, 1e-3f);
  // 0.5 + 0.6 = 1.1 s, past the 1 s clip, which ends by itself because it does not loop.
  Simulate(0.6f);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(p->Count("Land"), 1);

  a->Play("Spin");
  a->GetState("Spin")->speed = 2.0f;
  // 3 s at double speed is 6 s of clip, twelve rounds of the 0.5 s loop, and it must still be
  // playing.
  Simulate(3.0f);
  EXPECT_TRUE(a->IsPlaying("Spin"));
  a->Stop();
  EXPECT_FALSE(a->isPlaying());

  // Swallows whatever is logged for a clip that was never added; only the result of Play matters
  // here.
  ke::Log::SetSink([](bool, const std::string&) {});
  EXPECT_FALSE(a->Play("Close"));
}

TEST_F(AnimatorTest, IkHooksPerIkLayerThenRootMotionEachStep) {
  ke::GameObject* go = Make("Rider");
  go->SetActive(false);
  std::vector<std::string> log;
  auto* first = go->AddComponent<HookProbe>();
  auto* second = go->AddComponent<HookProbe>();
  first->log = second->log = &log;
  first->tag = "a";
  second->tag = "b";
  auto* a = go->AddComponent<ke::Animator>();
  auto c = std::make_shared<ke::AnimatorController>();
  std::string err;
  ASSERT_TRUE(c->ReadJson(nlohmann::json::parse(R"({"layers": [
      {"name": "Base", "states": [{"name": "Idle", "length": 1.0, "loop": true}]},
      {"name": "Arms", "ikPass": true, "states": [{"name": "Hold", "length": 1.0}]},
      {"name": "Face", "states": [{"name": "Blink", "length": 1.0}]},
      {"name": "Legs", "ikPass": true, "states": [{"name": "Stand", "length": 1.0}]} ]})"),
                          err))
      << err;
  a->SetController(c);
  go->SetActive(true);
  Step(2);
  // Only layers 1 and 3 ask for the IK pass. Within a layer the probes are called in the order
  // they were added, and the move hooks come after the last IK layer. That makes six entries a
  // step and twelve for two steps, even though the move hook adds components during the calls.
  const std::vector<std::string> step = {"a IK1", "b IK1", "a IK3", "b IK3", "a Move", "b Move"};
  ASSERT_EQ(log.size(), 2 * step.size());
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 6), step);
  EXPECT_EQ(std::vector<std::string>(log.begin() + 6, log.end()), step);
}

}  // namespace
}  // namespace kt
