// Cost of 60 cars on a road loop. BM_CarsOnLoop steps the game's frame with
// one player-style car under full gas and 59 AI cars (the shipped AI car
// template) following a four-waypoint loop: each car's controller, AI driver,
// four wheel colliders and its body. BM_BareBodiesFourRays steps 60 bare
// Bullet boxes resting on the same floor with four ray casts each per step,
// the floor of what any ray-cast car costs. Both report the time per car per step.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Prefs.h"
#include "game/GameRegistration.h"
#include "game/core/Config.h"
#include "game/vehicles/AICarController.h"
#include "game/vehicles/CarController.h"
#include "game/vehicles/WaypointsContainer.h"

namespace {

constexpr int kCars = 60;
constexpr float kDt = 0.02f;
constexpr float kSide = 400.0f;  // the loop's square, metres

// Corners in driving order, clockwise seen from above with z up: (-200, 200), (200, 200), (200,
// -200), (-200, -200). The mask wraps the index, so 4 is corner 0 again.
glm::vec3 Corner(int i) {
  const float h = kSide / 2.0f;
  const glm::vec3 c[] = {{-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}};
  return c[i & 3];
}

// Cars spread round the loop's west and east sides, 12 m apart.
glm::vec3 Spot(int i) {
  // Even cars stand on the west side and odd ones on the east, mirrored. Car 0 is at (-200, -180),
  // car 1 at (200, 180) and car 59 at (200, -168), so all 60 fit between the corners.
  const float h = kSide / 2.0f;
  const float along = -h + 20.0f + 12.0f * float(i / 2);
  return i % 2 == 0 ? glm::vec3(-h, 0.0f, along) : glm::vec3(h, 0.0f, -along);
}

// The rate flag multiplies 60 by the iteration count and divides by the time; the invert flag
// turns that into seconds per car. A frame of 600 microseconds is reported as 10 per car.
void PerCar(benchmark::State& state) {
  state.counters["per_car"] =
      benchmark::Counter(double(kCars), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CarsOnLoop(benchmark::State& state) {
  ke::Log::SetQuiet(true);
  ke::Engine::Reset();
  ke::Prefs::ResetForTests();
  ke::Input::ResetForTests();
  kv::Config::ResetForTests();
  kv::RegisterAllGameComponents();
  ke::GameObject* ground = ke::GameObject::Create("Road");
  ground->layer = 9;
  // The box is 1 m thick, so its centre at -0.5 puts the road surface at y = 0, level with the
  // Bullet floor in the other benchmark.
  ground->transform->SetPosition({0, -0.5f, 0});
  ground->AddComponent<ke::BoxCollider>()->size = {2000.0f, 1.0f, 2000.0f};
  ke::GameObject* route = ke::GameObject::Create("Route");
  // Each heading is the direction in which a car arrives at that corner: corner 1 is reached from
  // corner 0 along +x, which is 90 degrees.
  const float headings[] = {0.0f, 90.0f, 180.0f, 270.0f};
  for (int i = 0; i < 4; ++i) {
    ke::GameObject* wp = ke::GameObject::Create("WP");
    wp->transform->SetParent(route->transform, false);
    wp->transform->SetPositionAndRotation(Corner(i), ke::EulerToQuat({0, headings[i], 0}));
  }
  auto* loop = route->AddComponent<kv::WaypointsContainer>();
  std::vector<kv::CarController*> cars;
  for (int i = 0; i < kCars; ++i) {
    ke::GameObject* holder = ke::Instantiate("vehicles/AICar");
    if (!holder) {
      state.SkipWithError("no AI car template");
      return;
    }
    auto* ai = holder->GetComponentInChildren<kv::AICarController>();
    ai->transform->SetPositionAndRotation(Spot(i), ke::EulerToQuat({0, i % 2 == 0 ? 0.0f : 180.0f, 0}));
    ai->waypointsContainer = loop;
    ai->TotalLap = 1000000;
    // Each car aims for the corner ahead of it: west cars face +z towards corner 0, east cars face
    // -z towards corner 2.
    ai->currentWaypoint = i % 2 == 0 ? 0 : 2;
    if (i == 0) ai->SetEnabled(false);  // the player's car: driven by inputs instead
    cars.push_back(ai->carController.get());
  }
  for (kv::CarController* c : cars) c->StartEngine();
  // Four seconds of game time before timing starts, so that starting up and pulling away are not
  // part of the result.
  for (int i = 0; i < 200; ++i) {
    cars[0]->gasInput = 1.0f;
    cars[0]->steerInput = 0.3f;
    ke::Engine::Get().Frame(kDt);
  }
  for (auto _ : state) {
    cars[0]->gasInput = 1.0f;
    ke::Engine::Get().Frame(kDt);
  }
  PerCar(state);
  // Shows beside the timing how many cars were really driving at the end; a low count would mean
  // the figure describes standing cars. It is read before the reset, because the list holds plain
  // pointers into the scene.
  int running = 0;
  for (kv::CarController* c : cars) running += c->engineRunning && c->speed > 5.0f;
  state.counters["moving"] = double(running);
  ke::Engine::Reset();
}
BENCHMARK(BM_CarsOnLoop)->Unit(benchmark::kMicrosecond);

// A ray that skips the body casting it.
struct SelfSkippingRay : btCollisionWorld::ClosestRayResultCallback {
  const btCollisionObject* self;
  SelfSkippingRay(const btVector3& a, const btVector3& b, const btCollisionObject* s)
      : ClosestRayResultCallback(a, b), self(s) {}
  bool needsCollision(btBroadphaseProxy* p) const override {
    // The rays start inside the hull, so the casting body is rejected by its own object pointer.
    // The base check still applies the usual collision filter to the rest.
    return p->m_clientObject != self && ClosestRayResultCallback::needsCollision(p);
  }
};

void BM_BareBodiesFourRays(benchmark::State& state) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  btBoxShape floorShape(btVector3(1000.0f, 0.5f, 1000.0f));
  // Mass zero makes the floor static in Bullet.
  btRigidBody::btRigidBodyConstructionInfo floorInfo(0.0f, nullptr, &floorShape);
  floorInfo.m_startWorldTransform.setOrigin(btVector3(0, -0.5f, 0));
  btRigidBody floor(floorInfo);
  world.addRigidBody(&floor);
  btBoxShape hull(btVector3(0.95f, 0.5f, 2.25f));
  btVector3 inertia;
  hull.calculateLocalInertia(1400.0f, inertia);
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  for (int i = 0; i < kCars; ++i) {
    btRigidBody::btRigidBodyConstructionInfo info(1400.0f, nullptr, &hull, inertia);
    const glm::vec3 p = Spot(i);
    // Half the hull's height is 0.5, so the boxes start 0.1 m above the floor and drop onto it in
    // the first steps.
    info.m_startWorldTransform.setOrigin(btVector3(p.x, 0.6f, p.z));
    bodies.push_back(std::make_unique<btRigidBody>(info));
    // Zero thresholds keep resting boxes awake; sleeping ones would leave the solver and make the
    // steps look too cheap.
    bodies.back()->setSleepingThresholds(0.0f, 0.0f);
    world.addRigidBody(bodies.back().get());
  }
  const btVector3 spots[4] = {{-0.85f, 0, 1.4f}, {0.85f, 0, 1.4f}, {-0.85f, 0, -1.4f}, {0.85f, 0, -1.4f}};
  int hits = 0;
  for (auto _ : state) {
    for (auto& b : bodies) {
      const btTransform& t = b->getWorldTransform();
      // Column 1 of the basis is the body's own up axis, so the rays tilt with the box. From the
      // centre of a resting box, 0.5 m up, a 1.2 m ray reaches well past the floor.
      const btVector3 down = -t.getBasis().getColumn(1);
      for (const btVector3& s : spots) {
        const btVector3 from = t * s;
        const btVector3 to = from + down * 1.2f;
        SelfSkippingRay ray(from, to, b.get());
        world.rayTest(from, to, ray);
        hits += ray.hasHit();
      }
    }
    // Zero substeps makes Bullet take one step of exactly the given time, so each iteration is one
    // 0.02 s step.
    world.stepSimulation(kDt, 0, kDt);
  }
  // Using the count keeps the compiler from dropping the ray results as unused.
  benchmark::DoNotOptimize(hits);
  PerCar(state);
  // The bodies are declared after the world and are destroyed before it, so they must be taken out
  // first or the world would hold dangling pointers.
  for (auto& b : bodies) world.removeRigidBody(b.get());
  world.removeRigidBody(&floor);
}
BENCHMARK(BM_BareBodiesFourRays)->Unit(benchmark::kMicrosecond);

}  // namespace
