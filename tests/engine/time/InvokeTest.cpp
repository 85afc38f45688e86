// Delayed and repeated calls by method name.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "tests/support/EngineFixture.h"

using namespace ke;

namespace {

class Caller : public Component {
 public:
  // Stores the game time of each call, so tests can check when it fired as well as how often.
  void Ping() { pings.push_back(Time::time); }
  void Pong() { ++pongs; }
  void SelfCancel() {
    ++pongs;
    CancelInvoke("SelfCancel");
  }
  std::vector<float> pings;
  int pongs = 0;
};

class InvokeTest : public kt::EngineTest {
 protected:
  void SetUp() override {
    kt::EngineTest::SetUp();
    // Invoke finds its target by string, so each method needs an entry here before a test can
    // schedule it.
    Registry::Class<Caller, Component>("Caller")
        .Method("Ping", &Caller::Ping)
        .Method("Pong", &Caller::Pong)
        .Method("SelfCancel", &Caller::SelfCancel);
    c = Make("C")->AddComponent<Caller>();
  }
  Caller* c = nullptr;
};

TEST_F(InvokeTest, FiresOnceAfterItsDelayOnGameTime) {
  c->Invoke("Ping", 0.5f);
  EXPECT_TRUE(c->IsInvoking("Ping"));
  // 24 steps of 0.02 s stop at 0.48 s, before the call is due; the next two reach 0.52 s. The
  // tolerance of 0.021 below is one frame plus rounding.
  Step(24, 0.02f);
  EXPECT_TRUE(c->pings.empty());
  Step(2, 0.02f);
  ASSERT_EQ(c->pings.size(), 1u);
  EXPECT_NEAR(c->pings[0], 0.5f, 0.021f);
  EXPECT_FALSE(c->IsInvoking());
  Step(50);
  EXPECT_EQ(c->pings.size(), 1u);
}

TEST_F(InvokeTest, TimeScaleZeroHoldsEveryCall) {
  c->Invoke("Pong", 0.1f);
  c->InvokeRepeating("Ping", 0.05f, 0.1f);
  Time::timeScale = 0.0f;
  // 200 steps would be 4 s at normal speed, far beyond both due times, yet game time stands still.
  Step(200);
  EXPECT_EQ(c->pongs, 0);
  EXPECT_TRUE(c->pings.empty());
  Time::timeScale = 1.0f;
  Step(10);
  EXPECT_EQ(c->pongs, 1);
  EXPECT_EQ(c->pings.size(), 2u);  // at 0.05 and 0.15 of game time
}

TEST_F(InvokeTest, KeepsFiringWhileInactiveOrDisabled) {
  c->InvokeRepeating("Pong", 0.05f, 0.1f);
  Step(10);  // 0.2 s
  // Due times are 0.05 and 0.15, so two calls by 0.2 s. Each further block of ten steps adds two
  // more: 0.25 and 0.35, then 0.45 and 0.55.
  const int before = c->pongs;
  c->SetEnabled(false);
  Step(10);
  const int whileDisabled = c->pongs;
  c->SetEnabled(true);
  c->gameObject->SetActive(false);
  Step(10);
  EXPECT_EQ(before, 2);
  EXPECT_EQ(whileDisabled, 4);
  EXPECT_EQ(c->pongs, 6);
}

TEST_F(InvokeTest, CancelByNameLeavesTheOthers) {
  c->InvokeRepeating("Ping", 0.1f, 0.1f);
  c->Invoke("Pong", 0.3f);
  c->InvokeRepeating("SelfCancel", 0.05f, 0.05f);
  c->CancelInvoke("Ping");
  EXPECT_FALSE(c->IsInvoking("Ping"));
  EXPECT_TRUE(c->IsInvoking("Pong"));
  // 0.5 s of game time: SelfCancel fires at 0.05 and removes itself, and Pong fires at 0.3.
  Step(25);
  EXPECT_TRUE(c->pings.empty());
  EXPECT_EQ(c->pongs, 2);  // SelfCancel once, Pong once
  c->InvokeRepeating("Ping", 0.1f, 0.1f);
  c->Invoke("Pong", 0.1f);
  // Without a name it drops everything pending on this component, the repeating call and the
  // single one alike.
  c->CancelInvoke();
  Step(25);
  EXPECT_TRUE(c->pings.empty());
  EXPECT_EQ(c->pongs, 2);
}

TEST_F(InvokeTest, DestroyedOwnerEndsItsCalls) {
  c->InvokeRepeating("Pong", 0.1f, 0.1f);
  Caller* other = Make("O")->AddComponent<Caller>();
  other->Invoke("Pong", 0.5f);
  Step(10);
  // One owner goes with its whole object and the other as a component alone; pending calls have to
  // vanish in both cases. At 0.2 s the second one's call, due at 0.5, has not fired yet.
  Object::Destroy(c->gameObject);
  Object::Destroy(other);
  Step(50);
  EXPECT_EQ(Engine::Get().pendingInvokeCount(), 0u);
}

TEST_F(InvokeTest, RepeatingKeepsItsPhaseAtUnevenFrames) {
  c->InvokeRepeating("Ping", 0.25f, 0.5f);
  const float dts[] = {0.03f, 0.07f, 0.011f, 0.05f, 0.09f};
  // The five frame lengths add up to 0.251 s, so 200 frames cover about 10 s, or some 20 periods.
  for (int i = 0; i < 200; ++i) Step(1, dts[i % 5]);
  ASSERT_GE(c->pings.size(), 10u);
  for (size_t i = 0; i < c->pings.size(); ++i) {
    // Slot i lies at 0.25 + 0.5 * i, for example 1.75 for i = 3. A call may come late by less than
    // the longest frame, 0.09 s, and that lateness must not add up from slot to slot.
    const float due = 0.25f + 0.5f * float(i);
    EXPECT_GE(c->pings[i], due - 1e-4f) << i;
    EXPECT_LT(c->pings[i], due + 0.09f) << i;  // within one frame of its slot: no drift
  }
}

// Once per elapsed period, however the frames fall; beyond the per-frame cap
// the missed periods are dropped and the phase is kept.
TEST_F(InvokeTest, RepeatingFiresOncePerElapsedPeriodUpToTheCap) {
  struct Case {
    float period, dt;
    int frames;
    size_t fired;
  };
  const int cap = Engine::kMaxRepeatsPerFrame;
  const Case cases[] = {
      {0.02f, 0.05f, 20, 50},        // 1 s of 20 fps: 50 calls, not 20
      {0.1f, 0.033f, 30, 9},         // 0.99 s: at 0.1 ... 0.9
      {0.5f, 0.02f, 100, 4},         // 2 s: at 0.5, 1, 1.5, 2 (float steps land just short)
      {0.01f, 0.3f, 4, size_t(4 * cap)},  // 30 periods a frame: capped
  };
  for (const Case& k : cases) {
    // Game time starts again for each case, so with a delay equal to the period the due times are
    // plain multiples of it.
    Engine::Reset();
    Caller* x = Make("X")->AddComponent<Caller>();
    x->InvokeRepeating("Ping", k.period, k.period);
    std::vector<size_t> perFrame;
    for (int i = 0; i < k.frames; ++i) {
      const size_t before = x->pings.size();
      Step(1, k.dt);
      perFrame.push_back(x->pings.size() - before);
    }
    const size_t total = x->pings.size();
    // One call of slack, because summed float steps can land on either side of the last due time.
    EXPECT_NEAR(double(total), double(k.fired), 1.0) << k.period << " / " << k.dt;
    for (size_t n : perFrame) EXPECT_LE(n, size_t(cap)) << k.period << " / " << k.dt;
    // After the cap the calls stay on their grid of period multiples.
    const double before = Time::timeAsDouble;
    const size_t from = x->pings.size();
    // Ten steps of a quarter period cover 2.5 periods, so at least one call must follow. It can be
    // at most a quarter period late, hence the tolerance of 0.26 on the slot number.
    Step(10, k.period * 0.25f);
    ASSERT_GT(x->pings.size(), from) << k.period;
    const double slot = double(x->pings[from]) / double(k.period);
    EXPECT_NEAR(slot, std::round(slot), 0.26) << k.period << " / " << k.dt;
    // A call made after the long frames carries the current time, not that of a dropped period.
    EXPECT_GE(double(x->pings[from]), before - 1e-6) << k.period;
  }
}

TEST_F(InvokeTest, CancelInsideACatchUpEndsItAndTouchesOnlyItsTarget) {
  c->InvokeRepeating("SelfCancel", 0.01f, 0.01f);
  Caller* other = Make("O")->AddComponent<Caller>();
  other->InvokeRepeating("SelfCancel", 1.0f, 1.0f);
  other->Invoke("Pong", 2.0f);
  Step(1, 0.1f);  // ten periods passed; the first call cancels the rest
  EXPECT_EQ(c->pongs, 1);
  EXPECT_FALSE(c->IsInvoking());
  c->InvokeRepeating("Pong", 5.0f, 1.0f);
  // The other caller has a pending "Pong" too; the name is matched within one component only.
  c->CancelInvoke("Pong");
  EXPECT_TRUE(other->IsInvoking("SelfCancel"));
  EXPECT_TRUE(other->IsInvoking("Pong"));
  other->CancelInvoke("SelfCancel");
  EXPECT_FALSE(other->IsInvoking("SelfCancel"));
  EXPECT_TRUE(other->IsInvoking("Pong"));
  // What remains is the other caller's Pong, due at 2 s.
  EXPECT_EQ(Engine::Get().pendingInvokeCount(), 1u);
}

TEST_F(InvokeTest, UnknownMethodIsReportedAndNotScheduled) {
  std::vector<std::string> errors;
  Log::SetSink([&](bool e, const std::string& l) {
    if (e) errors.push_back(l);
  });
  c->Invoke("NoSuchMethod", 0.1f);
  // The sink writes into a local vector, so it is removed before that vector goes out of scope.
  Log::SetSink(nullptr);
  EXPECT_FALSE(c->IsInvoking());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("NoSuchMethod"), std::string::npos);
}

}  // namespace
