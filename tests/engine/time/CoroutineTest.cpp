// Each wait kind and the rules that stop a coroutine.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/reflect/Registry.h"
#include "tests/support/EngineFixture.h"

using namespace ke;

namespace {

// Test component whose coroutines append to `log` on each side of a wait, so a test can read from
// the entries how far a coroutine has got.
class Runner : public Component {
 public:
  std::vector<std::string> log;
  bool flag = false;
  // Copied from Time::inFixedTimeStep at the moment of resumption, which tells a wake-up inside a
  // fixed step from one in the ordinary frame update.
  bool fixedSeen = false;

  void Note(const std::string& s) { log.push_back(s); }

  Coroutine Seconds(float s) {
    Note("begin");
    co_await WaitForSeconds(s);
    Note("end");
  }
  Coroutine Realtime(float s) {
    co_await WaitForSecondsRealtime(s);
    Note("real");
  }
  // Logs the frame number before each wait, so a frame that is skipped or run twice shows up as a
  // wrong number in the log.
  Coroutine Frames() {
    for (int i = 0; i < 3; ++i) {
      char frame[16];
      std::snprintf(frame, sizeof frame, "f%d", Time::frameCount);
      Note(frame);
      co_await NextFrame();
    }
  }
  // Needs `flag` to go true and then false again: the first wait ends on true, and the second
  // holds for as long as it stays true.
  Coroutine Until() {
    co_await WaitUntil([this] { return flag; });
    Note("until");
    co_await WaitWhile([this] { return flag; });
    Note("while");
  }
  Coroutine Fixed() {
    co_await WaitForFixedUpdate();
    fixedSeen = Time::inFixedTimeStep;
    Note("fixed");
  }
  Coroutine Child() {
    Note("child-begin");
    co_await WaitForSeconds(0.1f);
    Note("child-end");
  }
  // Waits on the same child in two ways, first by awaiting the coroutine itself and then through
  // the handle of one that was started separately.
  Coroutine Parent() {
    co_await Child();
    Note("parent-after-child");
    CoroutineHandle h = StartCoroutine(Child());
    co_await h;
    Note("parent-after-handle");
  }
  Coroutine Forever() {
    for (;;) {
      Note("tick");
      co_await NextFrame();
    }
  }
};

class CoroutineTest : public kt::EngineTest {
 protected:
  void SetUp() override {
    kt::EngineTest::SetUp();
    // StopRules starts and stops "Forever" by its name, so the method has to be registered under
    // that exact string.
    Registry::Class<Runner, Component>("Runner").Method("Forever", &Runner::Forever);
    r = Make("R")->AddComponent<Runner>();
  }
  Runner* r = nullptr;
  using V = std::vector<std::string>;
};

TEST_F(CoroutineTest, WaitForSecondsRunsOnGameTimeAndHoldsAtTimeScaleZero) {
  r->StartCoroutine(r->Seconds(0.5f));
  EXPECT_EQ(r->log, V{"begin"});  // runs at once up to its first wait
  // 20 steps of 0.02 s make 0.4 s of the 0.5 s wait. The 100 steps at scale 0 add nothing, and the
  // last 6 bring it to 0.52 s.
  Step(20);
  Time::timeScale = 0.0f;
  Step(100);
  EXPECT_EQ(r->log, V{"begin"});
  Time::timeScale = 1.0f;
  Step(6);
  EXPECT_EQ(r->log, (V{"begin", "end"}));
}

TEST_F(CoroutineTest, RealtimeWaitIgnoresTheTimeScale) {
  Time::timeScale = 0.0f;
  r->StartCoroutine(r->Realtime(0.5f));
  // 24 steps are 0.48 s, just short of the wait; two more reach 0.52 s.
  Step(24);
  EXPECT_TRUE(r->log.empty());
  Step(2);
  EXPECT_EQ(r->log, V{"real"});
}

TEST_F(CoroutineTest, NextFrameUntilWhileAndFixedUpdate) {
  // One frame runs first so that frameCount is 1 when the coroutine starts. It logs "f1" at once,
  // and the following steps add "f2" and "f3".
  Step();
  r->StartCoroutine(r->Frames());
  Step(3);
  EXPECT_EQ(r->log, (V{"f1", "f2", "f3"}));
  r->log.clear();

  r->StartCoroutine(r->Until());
  Step(5);
  EXPECT_TRUE(r->log.empty());
  r->flag = true;
  Step();
  EXPECT_EQ(r->log, V{"until"});
  // The flag is still true during these frames, so WaitWhile must not let go yet.
  Step(3);
  r->flag = false;
  Step();
  EXPECT_EQ(r->log, (V{"until", "while"}));
  r->log.clear();

  r->StartCoroutine(r->Fixed());
  Time::timeScale = 0.0f;  // no fixed step runs at time scale 0
  Step(5);
  EXPECT_TRUE(r->log.empty());
  Time::timeScale = 1.0f;
  Step();
  EXPECT_EQ(r->log, V{"fixed"});
  EXPECT_TRUE(r->fixedSeen);
}

TEST_F(CoroutineTest, WaitingOnAnotherCoroutine) {
  r->StartCoroutine(r->Parent());
  // Long enough for both 0.1 s child waits, which run one after the other.
  Simulate(0.5f);
  EXPECT_EQ(r->log,
            (V{"child-begin", "child-end", "parent-after-child", "child-begin", "child-end", "parent-after-handle"}));
}

TEST_F(CoroutineTest, StopRules) {
  struct Case {
    const char* name;
    void (*stop)(Runner*, const CoroutineHandle&);
  };
  const Case cases[] = {
      {"SetActive(false)", [](Runner* x, const CoroutineHandle&) { x->gameObject->SetActive(false); }},
      {"Destroy", [](Runner* x, const CoroutineHandle&) { Object::Destroy(x->gameObject); }},
      {"Destroy component", [](Runner* x, const CoroutineHandle&) { Object::Destroy(x); }},
      {"StopCoroutine(handle)", [](Runner* x, const CoroutineHandle& h) { x->StopCoroutine(h); }},
      {"StopCoroutine(name)", [](Runner* x, const CoroutineHandle&) { x->StopCoroutine("Forever"); }},
      {"StopAllCoroutines", [](Runner* x, const CoroutineHandle&) { x->StopAllCoroutines(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Runner* x = Make("X")->AddComponent<Runner>();
    // Two of the cases destroy the component, after which `x` must not be used; this reference
    // tells whether it is still alive.
    Ref<Runner> ref(x);
    CoroutineHandle h = x->StartCoroutine("Forever");
    ASSERT_TRUE(h.running());
    Step(3);
    // One tick from the start itself and one for each of the three frames.
    EXPECT_EQ(x->log.size(), 4u);
    c.stop(x, h);
    Step(3);
    EXPECT_FALSE(h.running());
    if (ref) {
      EXPECT_EQ(x->log.size(), 4u);
      x->gameObject->SetActive(true);  // reactivation does not bring it back
      Step(2);
      EXPECT_EQ(x->log.size(), 4u);
      Object::Destroy(x->gameObject);
      Step();
    }
    // Checked in every case, including those where the component is gone and its log can no longer
    // be read.
    EXPECT_EQ(Engine::Get().runningCoroutineCount(), 0u);
  }
}

TEST_F(CoroutineTest, CannotStartOnAnInactiveObject) {
  r->gameObject->SetActive(false);
  // Not even the part before the first wait runs, which is why the log stays empty below.
  CoroutineHandle h = r->StartCoroutine(r->Forever());
  EXPECT_FALSE(h.running());
  Step(2);
  EXPECT_TRUE(r->log.empty());
}

}  // namespace
