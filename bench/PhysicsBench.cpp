// Cost of one physics step of a busy scene: 200 dynamic boxes, 60 four-wheel
// cars driving on ray-cast wheels, and a 257x257 terrain. BM_PhysicsStepOurs
// steps our layer (drag, contacts diffed into callbacks, wheel colliders,
// write-back to transforms); BM_PhysicsStepRawBullet steps the same scene
// built straight on Bullet with an equivalent hand-written ray suspension.
// The ratio of the two is our layer's overhead. Nothing sleeps in either, so
// both step the same 260 bodies whatever the settling.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/EngineRegistration.h"
#include "engine/core/HeightField.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using namespace ke;

namespace {

constexpr int kBoxes = 200;
constexpr int kCars = 60;
constexpr float kDt = 0.02f;
// 257 samples make 256 cells a side, so over 400 m each cell is 1.5625 m wide.
constexpr int kSamples = 257;
// Cars drive in circles at a steady speed, so the measured scene stays the same.
constexpr float kMotor = 120.0f;
constexpr float kSteer = 20.0f;
// The raw scene turns this into Bullet's damping: a step keeps 1 / (1 + 0.3 * 0.02) = 0.994 of the
// speed, 50 steps keep about 0.74, so the damping comes to about 0.26.
constexpr float kCarDrag = 0.3f;
// RawScene repeats these sizes as literals (400.0f, 12.0f and the 6.0f offset), so a change here
// has to be made there too.
const glm::vec3 kTerrainSize{400.0f, 12.0f, 400.0f};
// Order matters: both scenes steer wheels 0 and 1 (front, +z) and drive wheels 2 and 3 (rear).
const glm::vec3 kWheelSpots[4] = {{-0.8f, 0, 1.4f}, {0.8f, 0, 1.4f}, {-0.8f, 0, -1.4f}, {0.8f, 0, -1.4f}};

// Heights are fractions of size.y, kept between 0.25 and 0.75, so the ground lies between 3 and 9
// m. They are stored row by row with x running fastest.
HeightField MakeHills() {
  HeightField f;
  f.width = f.depth = kSamples;
  f.size = kTerrainSize;
  for (int z = 0; z < kSamples; ++z)
    for (int x = 0; x < kSamples; ++x)
      f.heights.push_back(0.5f + 0.25f * std::sin(float(x) * 0.05f) * std::cos(float(z) * 0.04f));
  return f;
}

// Rows of 20, 6 m apart: box 199 is column 19, row 9, at x 54, z -6. The cars start at z 40, so
// the two grids don't overlap, and both start above the highest ground (9 m).
glm::vec3 BoxSpot(int i) { return {-60.0f + 6.0f * float(i % 20), 16.0f, -60.0f + 6.0f * float(i / 20)}; }
glm::vec3 CarSpot(int i) { return {-90.0f + 12.0f * float(i % 15), 15.0f, 40.0f + 12.0f * float(i / 15)}; }

int ActiveBodies(btDiscreteDynamicsWorld& w) {
  int n = 0;
  for (int i = 0; i < w.getNumCollisionObjects(); ++i) {
    const btCollisionObject* o = w.getCollisionObjectArray()[i];
    n += !o->isStaticOrKinematicObject() && o->isActive();
  }
  return n;
}

void BM_PhysicsStepOurs(benchmark::State& state) {
  Log::SetQuiet(true);
  Engine::Reset();
  RegisterEngineComponents();
  GameObject* terrain = GameObject::Create("Terrain");
  terrain->transform->SetPosition({-200, 0, -200});
  terrain->AddComponent<TerrainCollider>()->SetHeightField(MakeHills());
  for (int i = 0; i < kBoxes; ++i) {
    GameObject* b = GameObject::Create("Box");
    b->transform->SetPosition(BoxSpot(i));
    b->AddComponent<BoxCollider>();
    auto* rb = b->AddComponent<Rigidbody>();
    rb->mass = 10.0f;
    rb->sleepThreshold = 0.0f;
  }
  // Wheels are sorted here as they are built, so that torque and steering can be set later, once
  // the cars have landed.
  std::vector<WheelCollider*> drive, steer;
  for (int i = 0; i < kCars; ++i) {
    GameObject* car = GameObject::Create("Car");
    car->transform->SetPosition(CarSpot(i));
    car->AddComponent<BoxCollider>()->size = {1.8f, 0.6f, 4.0f};
    auto* rb = car->AddComponent<Rigidbody>();
    rb->mass = 1200.0f;
    rb->drag = kCarDrag;
    rb->sleepThreshold = 0.0f;
    for (int w = 0; w < 4; ++w) {
      GameObject* wheel = GameObject::Create("Wheel");
      wheel->transform->SetParent(car->transform);
      wheel->transform->SetLocalPosition(kWheelSpots[w]);
      auto* wc = wheel->AddComponent<WheelCollider>();
      wc->radius = 0.35f;
      wc->suspensionDistance = 0.25f;
      wc->suspensionSpring = {40000.0f, 5000.0f, 0.5f};
      (w >= 2 ? drive : steer).push_back(wc);
    }
  }
  // The physics world is stepped directly instead of through Engine::Frame, so the timing holds
  // FixedStep alone.
  PhysicsWorld* world = Engine::Get().activeScene()->GetOrCreateSystem<PhysicsWorld>();
  for (int i = 0; i < 150; ++i) world->FixedStep(kDt);  // land everything
  for (auto* w : drive) w->motorTorque = kMotor;
  for (auto* w : steer) w->steerAngle = kSteer;
  for (auto _ : state) world->FixedStep(kDt);
  // The counters read the live world, so they come before the Reset.
  state.counters["bodies"] = double(world->bodyCount());
  state.counters["pairs"] = double(world->touchingPairCount());
  state.counters["active"] = double(ActiveBodies(*world->dynamics()));
  state.counters["manifolds"] = double(world->dynamics()->getDispatcher()->getNumManifolds());
  Engine::Reset();
}
BENCHMARK(BM_PhysicsStepOurs)->Unit(benchmark::kMicrosecond);

// A ray that skips the car casting it.
struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
  const btCollisionObject* self;
  WheelRay(const btVector3& a, const btVector3& b, const btCollisionObject* s)
      : ClosestRayResultCallback(a, b), self(s) {}
  // The wheel spots lie inside the car's own hull, hence the exclusion. Boxes and other cars still
  // count as ground, subject to Bullet's usual group filter.
  bool needsCollision(btBroadphaseProxy* p) const override {
    return p->m_clientObject != self && ClosestRayResultCallback::needsCollision(p);
  }
};

// The same scene, straight on Bullet. Bullet multiplies frictions where we
// average them: sqrt(0.6) each gives the same 0.6 per contact.
const float kFriction = std::sqrt(0.6f);
struct RawScene {
  // Declaration order matters: the dispatcher takes the config, and the world takes all four parts
  // above it, so each must be built before its user and outlive it.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  // Bullet's height field keeps a pointer to this data instead of copying it, so the vector must
  // not be resized once the shape exists and must outlive it.
  std::vector<float> heights;
  std::unique_ptr<btHeightfieldTerrainShape> terrainShape;
  std::unique_ptr<btRigidBody> terrain;  // static: mass 0, the usual way
  btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
  // Half extents: the same 1.8 x 0.6 x 4 m body as in the other scene.
  btBoxShape hull{btVector3(0.9f, 0.3f, 2.0f)};
  std::vector<std::unique_ptr<btCompoundShape>> compounds;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<btRigidBody*> cars;
  std::vector<float> spin;  // wheel angular speeds
  float motor = 0.0f, steer = 0.0f;

  RawScene() {
    world.setGravity(btVector3(0, -9.81f, 0));
    const HeightField f = MakeHills();
    for (float h : f.heights) heights.push_back(h * f.size.y);
    terrainShape = std::make_unique<btHeightfieldTerrainShape>(kSamples, kSamples, heights.data(), 0.25f * 12.0f,
                                                               0.75f * 12.0f, 1, false);
    terrainShape->setLocalScaling(btVector3(400.0f / (kSamples - 1), 1, 400.0f / (kSamples - 1)));
    terrainShape->buildAccelerator();
    btRigidBody::btRigidBodyConstructionInfo ground(0.0f, nullptr, terrainShape.get());
    // Bullet centres a height field on the middle of its height range, (3 + 9) / 2 = 6, so raising
    // it by 6 m puts the heights back where they were.
    ground.m_startWorldTransform.setOrigin(btVector3(0, 6.0f, 0));
    terrain = std::make_unique<btRigidBody>(ground);
    terrain->setFriction(kFriction);
    world.addRigidBody(terrain.get());
    for (int i = 0; i < kBoxes; ++i) {
      const glm::vec3 p = BoxSpot(i);
      Add(&box, 10.0f, btVector3(p.x, p.y, p.z));
    }
    for (int i = 0; i < kCars; ++i) {
      const glm::vec3 p = CarSpot(i);
      auto c = std::make_unique<btCompoundShape>();
      c->addChildShape(btTransform::getIdentity(), &hull);
      cars.push_back(Add(c.get(), 1200.0f, btVector3(p.x, p.y, p.z)));
      // Bullet's damping is a fraction per second: the same per-step factor as our drag.
      cars.back()->setDamping(1.0f - std::pow(1.0f / (1.0f + kCarDrag * kDt), 1.0f / kDt), 0.05f);
      compounds.push_back(std::move(c));
      for (int w = 0; w < 4; ++w) spin.push_back(0.0f);
    }
  }
  // The body is owned by `bodies`; the returned pointer stays valid as that vector grows, since
  // only the unique_ptrs move. The shape is not owned and must outlive the body.
  btRigidBody* Add(btCollisionShape* shape, float mass, const btVector3& at) {
    btVector3 inertia;
    shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform.setOrigin(at);
    auto b = std::make_unique<btRigidBody>(info);
    // A body dozes off only while its speed is below the threshold, which can't happen at zero.
    b->setSleepingThresholds(0.0f, 0.0f);
    b->setFriction(kFriction);
    b->setDamping(0.0f, 0.05f);
    world.addRigidBody(b.get());
    bodies.push_back(std::move(b));
    return bodies.back().get();
  }
  // Spring/damper and a clamped tyre force per wheel, as a game would write it.
  void Wheels() {
    // Must run before each stepSimulation, which uses up the forces applied here.
    for (size_t c = 0; c < cars.size(); ++c) {
      btRigidBody* car = cars[c];
      const btTransform& t = car->getWorldTransform();
      const btVector3 up = t.getBasis().getColumn(1);
      const btVector3 ahead = t.getBasis().getColumn(2);
      for (int w = 0; w < 4; ++w) {
        const btVector3 fwd = w < 2 && steer != 0.0f ? ahead.rotate(up, btRadians(steer)) : ahead;
        const glm::vec3 s = kWheelSpots[w];
        const btVector3 from = t * btVector3(s.x, s.y, s.z);
        // 0.6 m is the wheel radius (0.35) plus the suspension travel (0.25).
        const btVector3 to = from - up * 0.6f;
        WheelRay ray(from, to, car);
        world.rayTest(from, to, ray);
        float& omega = spin[c * 4 + size_t(w)];
        // Done before the hit test, so a driven wheel in the air spins up too: 120 / 1.225 * 0.02
        // adds about 1.96 rad/s a step.
        if (w >= 2) omega += motor / 1.225f * kDt;
        if (!ray.hasHit()) continue;
        // A hit at the ray's very end gives 0; at fraction 0.75 it gives 0.25 - (0.45 - 0.35) =
        // 0.15 m.
        const float compression = 0.25f - (0.6f * ray.m_closestHitFraction - 0.35f);
        const btVector3 rel = ray.m_hitPointWorld - t.getOrigin();
        const btVector3 v = car->getVelocityInLocalPoint(rel);
        // The spring pushes only beyond half travel (0.125). A standing car needs 1200 * 9.81 / 4
        // = 2943 N a wheel, so it settles near 0.199 m.
        float spring = 40000.0f * (compression - 0.125f) - 5000.0f * v.dot(up);
        // The suspension can push the car up but never pull it down. This load also caps the tyre
        // forces below.
        spring = std::max(0.0f, spring);
        const btVector3 side = ray.m_hitNormalWorld.cross(fwd).normalized();
        const float vLong = v.dot(fwd), vLat = v.dot(side);
        const float cap = spring;
        // The force that would end the slip between tyre and ground within one step, given the
        // wheel's spin (0.1225 is the radius squared) and a quarter of the car's mass (300). A
        // slip of 1 m/s asks for about 484 N.
        const float fx = std::clamp((omega * 0.35f - vLong) / (kDt * (0.1225f / 1.225f + 1.0f / 300.0f)), -cap, cap);
        const float fy = std::clamp(-vLat * 300.0f / kDt, -cap, cap);
        // The wheel is slowed by the clamped force, the same one the car receives, so a wheel
        // beyond its grip keeps spinning.
        omega -= fx * 0.35f / 1.225f * kDt;
        car->applyForce(up * spring + fwd * fx + side * fy, rel);
        if (motor != 0.0f) car->activate();
      }
    }
  }
};

void BM_PhysicsStepRawBullet(benchmark::State& state) {
  RawScene s;
  for (int i = 0; i < 150; ++i) {
    s.Wheels();
    // Zero substeps makes Bullet take exactly one step of kDt, matching one FixedStep.
    s.world.stepSimulation(kDt, 0, kDt);
  }
  s.motor = kMotor;
  s.steer = kSteer;
  for (auto _ : state) {
    s.Wheels();
    s.world.stepSimulation(kDt, 0, kDt);
  }
  state.counters["bodies"] = double(s.bodies.size());
  state.counters["active"] = double(ActiveBodies(s.world));
  state.counters["manifolds"] = double(s.dispatcher.getNumManifolds());
  // Average height of the cars' up axes: 1 when all stand level, lower when some have tipped over.
  float upright = 0;
  for (auto* c : s.cars) upright += float(c->getWorldTransform().getBasis().getColumn(1).y());
  state.counters["upright"] = upright / float(s.cars.size());
  // The bodies are destroyed before the world, being declared after it, so they must leave it
  // first.
  for (auto& b : s.bodies) s.world.removeRigidBody(b.get());
  s.world.removeRigidBody(s.terrain.get());
}
BENCHMARK(BM_PhysicsStepRawBullet)->Unit(benchmark::kMicrosecond);

}  // namespace
