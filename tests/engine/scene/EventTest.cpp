/*
 * Checks that events call their handlers in the order added, tolerate changes to the handler list
 * during a raise, and skip handlers whose owner is destroyed. Handlers write to a local log or
 * counter, which is compared after each raise.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/Event.h"
#include "tests/support/EngineFixture.h"

using namespace ke;

namespace {

class EventTest : public kt::EngineTest {};

TEST_F(EventTest, RaisesInOrderAndRemoveById) {
  Event<int, const std::string&> ev;
  std::vector<std::string> log;
  auto note = [&](char who, int n, const std::string& s) {
    std::ostringstream line;
    line << who << n << s;
    log.push_back(line.str());
  };
  const EventId a = ev.Add([&](int n, const std::string& s) { note('a', n, s); });
  ev.Add([&](int n, const std::string& s) { note('b', n, s); });
  ev.Raise(1, "x");
  EXPECT_TRUE(ev.Remove(a));
  EXPECT_FALSE(ev.Remove(a));
  ev.Raise(2, "y");
  EXPECT_EQ(log, (std::vector<std::string>{"a1x", "b1x", "b2y"}));
  EXPECT_EQ(ev.count(), 1u);
}

TEST_F(EventTest, HandlersMayRemoveThemselvesOrOthersDuringARaise) {
  Event<> ev;
  std::vector<std::string> log;
  // Captured by reference, since a handler's id is known only after Add returns.
  EventId self = 0, other = 0;
  self = ev.Add([&] {
    log.push_back("self");
    ev.Remove(self);
  });
  ev.Add([&] {
    log.push_back("killer");
    ev.Remove(other);
    ev.Add([&] { log.push_back("late"); });  // waits for the next raise
  });
  other = ev.Add([&] { log.push_back("other"); });
  ev.Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"self", "killer"}));
  log.clear();
  ev.Raise();
  // The killer adds another late handler in this raise as well, which again has to wait, so "late"
  // appears once.
  EXPECT_EQ(log, (std::vector<std::string>{"killer", "late"}));
}

TEST_F(EventTest, HandlerOfADestroyedOwnerIsNeverCalled) {
  Event<> ev;
  int calls = 0;
  GameObject* a = Make("A");
  GameObject* b = Make("B");
  ev.Add(a, [&] { ++calls; });
  ev.Add(Ref<GameObject>(b), [&] { ++calls; });
  ev.Raise();
  EXPECT_EQ(calls, 2);
  Object::Destroy(a);  // pending until the frame ends: already not called
  ev.Raise();
  // Only the handler owned by b still runs, raising the count from 2 to 3.
  EXPECT_EQ(calls, 3);
  Step();
  Object::Destroy(b);
  Step();
  ev.Raise();
  EXPECT_EQ(calls, 3);
  // Raising also drops the entries of dead owners, leaving the list empty.
  EXPECT_TRUE(ev.empty());

  // An owner destroyed by an earlier handler of the same raise is skipped too.
  GameObject* c = Make("C");
  ev.Add([&] { Object::DestroyImmediate(c); });
  ev.Add(c, [&] { ++calls; });
  ev.Raise();
  EXPECT_EQ(calls, 3);
}

}  // namespace
