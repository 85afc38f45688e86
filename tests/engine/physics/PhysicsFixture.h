/*
 * Test cases build objects with the Create helpers, attach a ContactRecorder, advance time, and
 * then ask the recorder what happened. Collision callbacks go through Record, which keeps both a
 * text line and the latest collision, while trigger callbacks add a text line and adjust a running
 * overlap count. Sequence answers questions about order and Count questions about number, both
 * from the same event list. After Restart a case has to build its objects anew.
 */
#pragma once
// A tiny physics scene per test: CreateFloor / CreateBox / CreateTrigger,
// fixed steps of 0.02 s, and a recorder that logs contact callbacks as text
// ("CollisionEnter Floor") so a test reads like the behaviour it checks.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Transform.h"
#include "game/GameRegistration.h"
#include "tests/support/EngineFixture.h"

namespace kt {

// Events name the object that holds the other collider, not its body, so a hit on a child part is
// logged under the child's name.
class ContactRecorder : public ke::Component {
 public:
  std::vector<std::string> events;
  // A copy of the latest collision of whichever kind, exits included. Trigger callbacks leave it
  // untouched.
  ke::Collision lastCollision;
  // Enters minus exits, counted per collider pair: one object with two colliders can add two. It
  // is not clamped, so a missing or doubled exit shows as a wrong number.
  int triggersInside = 0;

  void OnCollisionEnter(const ke::Collision& c) override { Record("CollisionEnter", c); }
  void OnCollisionStay(const ke::Collision& c) override { Record("CollisionStay", c); }
  void OnCollisionExit(const ke::Collision& c) override { Record("CollisionExit", c); }
  void OnTriggerEnter(ke::Collider* o) override {
    ++triggersInside;
    events.push_back("TriggerEnter " + o->gameObject->name);
  }
  void OnTriggerStay(ke::Collider* o) override { events.push_back("TriggerStay " + o->gameObject->name); }
  void OnTriggerExit(ke::Collider* o) override {
    --triggersInside;
    events.push_back("TriggerExit " + o->gameObject->name);
  }
  int Count(const std::string& e) const {
    int n = 0;
    // Matches the whole text and counts each stay separately, so 50 steps in contact can give one
    // enter and 49 stays.
    for (auto& s : events) n += s == e;
    return n;
  }
  // The events with runs of one Stay collapsed, e.g. "CollisionEnter Floor, CollisionStay Floor, ...".
  std::vector<std::string> Sequence() const {
    std::vector<std::string> out;
    // A line is dropped only if it repeats the previous one kept and is a stay. Enter, Stay, Stay,
    // Exit becomes Enter, Stay, Exit, while a doubled enter remains visible. Stays alternating
    // between two objects are not collapsed.
    for (auto& s : events)
      if (out.empty() || out.back() != s || s.find("Stay") == std::string::npos) out.push_back(s);
    return out;
  }

 private:
  void Record(const char* what, const ke::Collision& c) {
    events.push_back(std::string(what) + " " + c.collider->gameObject->name);
    lastCollision = c;
  }
};

class PhysicsTest : public EngineTest {
 protected:
  static constexpr float kDt = 0.02f;

  // A static slab whose top face is at `top`.
  ke::GameObject* CreateFloor(float top = 0.0f, int layer = 0, const glm::vec3& size = {200, 1, 200}) {
    ke::GameObject* go = Make("Floor");
    go->layer = layer;
    // The position is the slab's centre, half its height below the top: top 0 with height 1 gives
    // y = -0.5. Without a Rigidbody the slab is static.
    go->transform->SetPosition({0, top - size.y * 0.5f, 0});
    go->AddComponent<ke::BoxCollider>()->size = size;
    return go;
  }
  ke::GameObject* CreateBox(const std::string& name, const glm::vec3& pos, float mass = 1.0f,
                            const glm::vec3& size = glm::vec3(1.0f), int layer = 0) {
    ke::GameObject* go = Make(name);
    go->layer = layer;
    go->transform->SetPosition(pos);
    go->AddComponent<ke::BoxCollider>()->size = size;
    // The Rigidbody makes the box dynamic. Tests wanting a kinematic one set the flag before their
    // first step.
    go->AddComponent<ke::Rigidbody>()->mass = mass;
    return go;
  }
  ke::GameObject* CreateBall(const std::string& name, const glm::vec3& pos, float radius = 0.5f, float mass = 1.0f) {
    ke::GameObject* go = Make(name);
    go->transform->SetPosition(pos);
    go->AddComponent<ke::SphereCollider>()->radius = radius;
    go->AddComponent<ke::Rigidbody>()->mass = mass;
    return go;
  }
  ke::GameObject* CreateTrigger(const std::string& name, const glm::vec3& pos, const glm::vec3& size, int layer = 0) {
    ke::GameObject* go = Make(name);
    go->layer = layer;
    go->transform->SetPosition(pos);
    auto* box = go->AddComponent<ke::BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return go;
  }
  // Counts steps, not seconds: Steps(50) is one simulated second.
  void Steps(int n) { Step(n, kDt); }
  // A fresh engine inside one test (tables of cases).
  void Restart() {
    ke::Engine::Reset();
    kv::RegisterAllGameComponents();
  }
  static ke::Rigidbody* Body(ke::GameObject* go) { return go->GetComponent<ke::Rigidbody>(); }
};

}  // namespace kt
