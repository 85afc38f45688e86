// Hook order across AddComponent, Instantiate, SetActive, enable and Destroy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/reflect/Registry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineFixture.h"

using namespace ke;

namespace {

// Shared by all recorders, so that the order of hooks across different objects can be compared as
// one list.
std::vector<std::string> g_log;

// Records every hook as "<object>:<hook>".
class Recorder : public Component {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    // Logged before the callback runs, so whatever the callback triggers appears after this entry.
    Note("Update");
    if (onUpdate) onUpdate(this);
  }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const char* hook) { g_log.push_back(gameObject->name + ":" + hook); }
  // A plain function pointer, so the lambdas assigned to it cannot capture and get the recorder as
  // their argument. Unlike buddy it is not registered as a field.
  void (*onUpdate)(Recorder*) = nullptr;
  Ref<GameObject> buddy;
};

// Only one per object.
class Single : public Component {
 public:
  static constexpr bool kDisallowMultiple = true;
};

class LifecycleTest : public kt::EngineTest {
 protected:
  void SetUp() override {
    kt::EngineTest::SetUp();
    // Registering buddy is what lets Instantiate copy it and point it into the copied tree.
    Registry::Class<Recorder, Component>("Recorder").Field("buddy", &Recorder::buddy);
    Registry::Class<Single, Component>("Single");
    g_log.clear();
  }
  // Hands over the entries and leaves the log empty, so each comparison sees only what happened
  // since the previous Take.
  std::vector<std::string> Take() { return std::exchange(g_log, {}); }
  using V = std::vector<std::string>;
};

TEST_F(LifecycleTest, AddComponentAwakensAtOnceAndStartsBeforeTheFirstUpdate) {
  GameObject* go = Make("A");
  go->AddComponent<Recorder>();
  EXPECT_EQ(Take(), (V{"A:Awake", "A:OnEnable"}));
  Step();  // Start runs before the first FixedUpdate as well
  EXPECT_EQ(Take(), (V{"A:Start", "A:FixedUpdate", "A:Update", "A:LateUpdate"}));
  Step();
  EXPECT_EQ(Take(), (V{"A:FixedUpdate", "A:Update", "A:LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationAndReactivationAcrossTheHierarchy) {
  GameObject* parent = Make("P");
  GameObject* child = Make("C");
  child->transform->SetParent(parent->transform);
  parent->AddComponent<Recorder>();
  child->AddComponent<Recorder>();
  Step();
  Take();
  parent->SetActive(false);
  // The parent is told before its child.
  EXPECT_EQ(Take(), (V{"P:OnDisable", "C:OnDisable"}));
  EXPECT_FALSE(child->activeInHierarchy());
  Step();
  EXPECT_TRUE(Take().empty());
  child->SetActive(false);  // stays off when the parent comes back
  parent->SetActive(true);
  EXPECT_EQ(Take(), (V{"P:OnEnable"}));
  child->SetActive(true);
  EXPECT_EQ(Take(), (V{"C:OnEnable"}));  // no second Awake, no second Start
  Step();
  // Each phase runs over both objects before the next phase begins, rather than one object
  // finishing its frame first.
  EXPECT_EQ(Take(), (V{"P:FixedUpdate", "C:FixedUpdate", "P:Update", "C:Update", "P:LateUpdate", "C:LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentOnAnInactiveObjectWaitsForActivation) {
  GameObject* go = Make("I");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  Step();
  EXPECT_TRUE(Take().empty());
  // Disabled before its first activation, which separates Awake, tied to the object being active,
  // from OnEnable and Start, which also need the component enabled.
  r->SetEnabled(false);
  go->SetActive(true);
  EXPECT_EQ(Take(), (V{"I:Awake"}));  // awake, but no OnEnable or Start while disabled
  Step();
  EXPECT_TRUE(Take().empty());
  r->SetEnabled(true);
  EXPECT_EQ(Take(), (V{"I:OnEnable"}));
  Step();
  EXPECT_EQ(Take(), (V{"I:Start", "I:FixedUpdate", "I:Update", "I:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheFrameEndAndRefsReadNull) {
  GameObject* go = Make("D");
  GameObject* child = Make("DC");
  child->transform->SetParent(go->transform);
  auto* r = go->AddComponent<Recorder>();
  child->AddComponent<Recorder>();
  Ref<GameObject> ref(go);
  Ref<Recorder> cref(r);
  Ref<GameObject> childRef(child);
  Step();
  Take();
  // Destroying in the middle of Update lets the frame finish: LateUpdate still runs on both
  // objects, and only then come the OnDisable calls followed by the OnDestroy calls.
  r->onUpdate = [](Recorder* self) { Object::Destroy(self->gameObject); };
  Step();
  EXPECT_EQ(Take(), (V{"D:FixedUpdate", "DC:FixedUpdate", "D:Update", "DC:Update", "D:LateUpdate", "DC:LateUpdate",
                       "D:OnDisable", "DC:OnDisable", "D:OnDestroy", "DC:OnDestroy"}));
  EXPECT_FALSE(ref);
  EXPECT_FALSE(cref);
  EXPECT_FALSE(childRef);
  EXPECT_TRUE(ref == nullptr);
  EXPECT_EQ(GameObject::Find("D"), nullptr);
  Step();
  EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, DestroyWithDelayComponentDestroyAndDestroyImmediate) {
  GameObject* a = Make("A");
  a->AddComponent<Recorder>();
  Object::Destroy(a, 0.1f);
  // Four steps of 0.02 s make 0.08 s, short of the 0.1 s delay; two more reach 0.12 s and pass it.
  Step(4, 0.02f);
  EXPECT_TRUE(Ref<GameObject>(a));
  Step(2, 0.02f);
  // Looked up by name because the raw pointer a must not be used once its object may be gone.
  Ref<GameObject> ra(GameObject::Find("A"));
  EXPECT_FALSE(ra);

  GameObject* b = Make("B");
  auto* rb = b->AddComponent<Recorder>();
  Ref<Recorder> ref(rb);
  Take();
  Object::Destroy(rb);
  EXPECT_TRUE(ref);
  Step();
  const V log = Take();
  ASSERT_GE(log.size(), 2u);
  // The frame logs its ordinary hooks first, so only the last two entries are compared.
  EXPECT_EQ(V(log.end() - 2, log.end()), (V{"B:OnDisable", "B:OnDestroy"}));
  EXPECT_FALSE(ref);
  // Destroying a component leaves its object in place, which is why b can still be asked.
  EXPECT_EQ(b->GetComponent<Recorder>(), nullptr);

  GameObject* c = Make("C");
  Ref<GameObject> rc(c);
  Object::DestroyImmediate(c);
  EXPECT_FALSE(rc);
}

TEST_F(LifecycleTest, InstantiateRunsAwakeAndOnEnableBeforeReturning) {
  GameObject* original = Make("O");
  GameObject* part = Make("Part");
  part->transform->SetParent(original->transform);
  auto* rec = original->AddComponent<Recorder>();
  rec->buddy = part;
  // The original is switched off so that its copy starts inactive, and the later SetActive shows
  // Awake running for the first time on the copy.
  original->SetActive(false);
  Take();
  GameObject* copy = Instantiate(original, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
  EXPECT_TRUE(Take().empty());  // the copy is inactive like its original
  copy->SetActive(true);
  EXPECT_EQ(Take(), (V{"O:Awake", "O:OnEnable"}));
  auto* copyRec = copy->GetComponent<Recorder>();
  ASSERT_NE(copyRec, nullptr);
  EXPECT_NE(copyRec, rec);
  EXPECT_EQ(copyRec->buddy.get(), copy->transform->Find("Part")->gameObject);  // refs point into the copy
  EXPECT_EQ(copy->transform->position(), glm::vec3(1, 2, 3));
  Step();
  EXPECT_EQ(Take(), (V{"O:Start", "O:FixedUpdate", "O:Update", "O:LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentsAddedDuringUpdateWaitForTheNextFrame) {
  GameObject* go = Make("U");
  auto* r = go->AddComponent<Recorder>();
  Step();
  Take();
  r->onUpdate = [](Recorder* self) {
    // Cleared first, so the object N is created in one frame only.
    self->onUpdate = nullptr;
    GameObject* n = GameObject::Create("N");
    n->AddComponent<Recorder>();
  };
  Step();
  // Awake and OnEnable of N run inside U's Update, yet N gets no LateUpdate in this frame.
  EXPECT_EQ(Take(), (V{"U:FixedUpdate", "U:Update", "N:Awake", "N:OnEnable", "U:LateUpdate"}));
  Step();
  // Start of N comes ahead of the whole frame, even before U's FixedUpdate.
  EXPECT_EQ(Take(),
            (V{"N:Start", "U:FixedUpdate", "N:FixedUpdate", "U:Update", "N:Update", "U:LateUpdate", "N:LateUpdate"}));
}

TEST_F(LifecycleTest, SecondDisallowedComponentIsRefused) {
  GameObject* go = Make();
  Single* first = go->AddComponent<Single>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(go->AddComponent<Single>(), nullptr);
  // Adding by registered name has to obey the same limit as the typed call.
  EXPECT_EQ(go->AddComponent("Single"), nullptr);
  EXPECT_EQ(go->GetComponents<Single>().size(), 1u);
  EXPECT_NE(go->AddComponent<Recorder>(), nullptr);  // others may repeat
  EXPECT_NE(go->AddComponent<Recorder>(), nullptr);
}

}  // namespace

namespace {

// Removals leave holes in the root and visit lists that are squeezed out
// later: order, look-ups and visits must not notice.
TEST_F(LifecycleTest, RootOrderAndVisitsSurviveRemovalsInBulk) {
  std::vector<GameObject*> roots;
  for (int i = 0; i < 8; ++i) {
    roots.push_back(Make("R" + std::to_string(i)));
    roots.back()->AddComponent<Recorder>();
  }
  GameObject* parent = Make("P");
  Step();
  Take();
  // Destroy some, reparent one under P and back, destroy one immediately.
  Object::Destroy(roots[1]);
  Object::Destroy(roots[4]);
  roots[2]->transform->SetParent(parent->transform);
  // Going under P and back makes R2 a new arrival among the roots, so it is listed after P instead
  // of in its old place.
  roots[2]->transform->SetParent(nullptr);
  Object::DestroyImmediate(roots[6]);
  Make("Late");
  Step();
  std::vector<std::string> names;
  for (GameObject* r : SceneManager::GetActiveScene()->rootObjects()) names.push_back(r->name);
  EXPECT_EQ(names, (V{"R0", "R3", "R5", "R7", "P", "R2", "Late"}));
  // Eight numbered roots, P and Late make ten; three were destroyed.
  EXPECT_EQ(SceneManager::GetActiveScene()->objectCount(), 7u);
  EXPECT_EQ(GameObject::Find("R4"), nullptr);
  EXPECT_EQ(GameObject::Find("R5"), roots[5]);
  Take();
  Step();
  std::vector<std::string> updates;
  for (const std::string& line : Take())
    if (line.ends_with(":Update")) updates.push_back(line);
  // Visits keep the order in which the components were added, so R2 stays second although it moved
  // in the root list. P and Late carry no recorder.
  EXPECT_EQ(updates, (V{"R0:Update", "R2:Update", "R3:Update", "R5:Update", "R7:Update"}));
}

}  // namespace
