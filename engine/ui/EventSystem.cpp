/*
 * Tracks each pointer from press to release and sends the resulting events to UI objects.
 * PollInput and InjectPointer both feed ProcessPointer, which hit-tests the position and passes
 * the result to Press, Move or Release. These keep their state in the pointer's m_pointers entry,
 * which is created on Began and erased after the release. EnterExit updates hovering for all
 * three, and Execute makes the actual handler calls. Handlers run in the middle of these steps and
 * may destroy objects or feed more pointers, so references and map entries are checked again after
 * calls.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <memory>

#include "engine/input/Input.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace ke {

namespace {

// Kept in enable order; current() returns the first entry that is active and enabled.
std::vector<Ref<EventSystem>>& Systems() {
  static std::vector<Ref<EventSystem>> list;
  return list;
}

using Handler = void (Component::*)(const PointerEventData&);

Handler HandlerFor(uint32_t hook) {
  switch (hook) {
    case kHookPointerDown:
      return &Component::OnPointerDown;
    case kHookPointerUp:
      return &Component::OnPointerUp;
    case kHookPointerClick:
      return &Component::OnPointerClick;
    case kHookPointerEnter:
      return &Component::OnPointerEnter;
    case kHookPointerExit:
      return &Component::OnPointerExit;
    case kHookBeginDrag:
      return &Component::OnBeginDrag;
    case kHookDrag:
      return &Component::OnDrag;
    case kHookEndDrag:
      return &Component::OnEndDrag;
    default:
      return nullptr;
  }
}

bool Handles(const GameObject* go, uint32_t hook) {
  for (auto& c : go->components())
    if ((c->hookMask() & hook) && c->isActiveAndEnabled()) return true;
  return false;
}

// Finds the nearest object, going upwards, with an active Selectable. Press uses it to decide
// whether the selection survives.
GameObject* SelectHandler(GameObject* go) {
  for (GameObject* g = go; g; g = g->ParentObject())
    for (auto& c : g->components())
      if (dynamic_cast<Selectable*>(c.get()) && c->isActiveAndEnabled()) return g;
  return nullptr;
}

// One input hook per engine: the token dies with the engine's hook list.
void InstallInputHook() {
  static std::weak_ptr<int> installed;
  if (installed.lock()) return;
  auto token = std::make_shared<int>(0);
  installed = token;
  // The stored lambda keeps the only lasting strong reference to the token. When the hook list is
  // destroyed the weak pointer expires, and the next OnEnable installs the hook again.
  Engine::Get().frameBeginHooks.push_back([token](float) { EventSystem::PollInput(); });
}

bool IsAncestorOrSelf(const GameObject* a, const GameObject* of) {
  for (const GameObject* g = of; g; g = g->ParentObject())
    if (g == a) return true;
  return false;
}

}  // namespace

void EventSystem::Reflect() {
  Registry::Class<EventSystem, Component>("EventSystem")
      .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold)
      .RunsFirst();
}

void EventSystem::OnEnable() {
  InstallInputHook();
  auto& list = Systems();
  for (auto& r : list)
    if (r.get() == this) return;
  list.push_back(Ref<EventSystem>(this));
}

void EventSystem::OnDisable() {
  auto& list = Systems();
  list.erase(
      std::remove_if(list.begin(), list.end(), [this](const Ref<EventSystem>& r) { return !r || r.get() == this; }),
      list.end());
  // Tracked pointers are forgotten without Up or Exit events. Their later samples are ignored
  // until a new Began arrives.
  m_pointers.clear();
}

EventSystem* EventSystem::current() {
  for (auto& r : Systems())
    if (r && r->isActiveAndEnabled()) return r.get();
  return nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* go) { m_selected = Ref<GameObject>(go); }

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  // A negative id matches any tracked pointer. Touches are tracked only while down, so after a
  // release this is false for that pointer.
  for (auto& [id, d] : m_pointers)
    if ((pointerId < 0 || id == pointerId) && d.pointerEnter) return true;
  return false;
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
  auto it = m_pointers.find(pointerId);
  return it == m_pointers.end() ? nullptr : &it->second;
}

std::vector<Graphic*> EventSystem::RaycastAll(const glm::vec2& screen) {
  std::vector<Graphic*> out;
  const std::vector<Canvas*> canvases = Canvas::RootCanvasesInDrawOrder();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* c = *it;
    // Layout runs before the test so that fields changed since the last LateUpdate already count.
    c->UpdateLayout();
    std::vector<Graphic*> graphics;
    c->CollectGraphics(graphics);
    // Graphics come in draw order, so walking backwards meets the top one first, as with the
    // canvases above.
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
      if (!(*g)->raycastTarget) continue;
      RectTransform* rt = (*g)->rectTransform();
      if (rt && rt->ContainsScreenPoint(screen)) out.push_back(*g);
    }
  }
  return out;
}

Graphic* EventSystem::RaycastTop(const glm::vec2& screen) {
  const auto all = RaycastAll(screen);
  return all.empty() ? nullptr : all.front();
}

GameObject* EventSystem::GetEventHandler(GameObject* go, uint32_t hook) {
  for (GameObject* g = go; g; g = g->ParentObject())
    if (Handles(g, hook)) return g;
  return nullptr;
}

bool EventSystem::Execute(GameObject* go, uint32_t hook, const PointerEventData& data) {
  if (!go) return false;
  const Handler h = HandlerFor(hook);
  if (!h) return false;
  // Handlers may add or remove components, so the targets are gathered first and the component
  // list is not iterated during the calls. Each target is then checked again, because an earlier
  // handler may have destroyed or disabled it.
  std::vector<Ref<Component>> targets;
  for (auto& c : go->components())
    if (c->hookMask() & hook) targets.emplace_back(c.get());
  bool any = false;
  for (auto& r : targets) {
    Component* c = r.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    (c->*h)(data);
    any = true;
  }
  return any;
}

void EventSystem::PollInput() {
  EventSystem* es = current();
  if (!es) return;
  const std::vector<Touch> touches = Input::touches();  // handlers may feed input
  for (const Touch& t : touches) {
    PointerPhase phase = PointerPhase::Moved;
    switch (t.phase) {
      case TouchPhase::Began:
        phase = PointerPhase::Began;
        break;
      case TouchPhase::Moved:
        phase = PointerPhase::Moved;
        break;
      case TouchPhase::Stationary:
        // A resting touch changes nothing, so it skips to the next touch without a hit test.
        continue;
      case TouchPhase::Ended:
        phase = PointerPhase::Ended;
        break;
      case TouchPhase::Canceled:
        phase = PointerPhase::Canceled;
        break;
    }
    // A handler may destroy the event system; the reference then reads false and the remaining
    // touches are dropped.
    Ref<EventSystem> alive(es);
    es->ProcessPointer(t.fingerId, phase, t.position);
    if (!alive) return;
  }
}

bool EventSystem::InjectPointer(int pointerId, PointerPhase phase, const glm::vec2& position) {
  EventSystem* es = current();
  if (!es) return false;
  es->ProcessPointer(pointerId, phase, position);
  return true;
}

void EventSystem::ProcessPointer(int pointerId, PointerPhase phase, const glm::vec2& position) {
  Ref<EventSystem> self(this);
  Graphic* top = RaycastTop(position);
  GameObject* hit = top ? top->gameObject : nullptr;
  auto it = m_pointers.find(pointerId);
  if (phase == PointerPhase::Began) {
    // A second Began for a tracked pointer first ends the old press as cancelled: the pressed
    // object gets Up but no Click.
    if (it != m_pointers.end()) Release(it->second, hit, true);  // a lost release
    if (!self) return;
    PointerEventData d;
    d.pointerId = pointerId;
    d.position = d.pressPosition = position;
    m_pointers[pointerId] = d;
    Press(m_pointers[pointerId], hit);
    return;
  }
  if (it == m_pointers.end()) return;  // no press seen for this pointer
  PointerEventData& d = it->second;
  // Measured from the previous sample, so it must be computed before position is overwritten: from
  // (10, 10) to (13, 14) gives (3, 4).
  d.delta = position - d.position;
  d.position = position;
  d.pointerCurrentRaycast = Ref<GameObject>(hit);
  if (phase == PointerPhase::Moved || phase == PointerPhase::Stationary) {
    Move(d, hit);
    return;
  }
  Release(d, hit, phase == PointerPhase::Canceled);
  // Erased by id rather than through the iterator, which may be stale after the handlers have run.
  // If the system itself was destroyed, the map is gone too.
  if (self) m_pointers.erase(pointerId);
}

void EventSystem::Press(PointerEventData& d, GameObject* hit) {
  // Copied now because the entry behind d may be erased by a handler, and the id is needed to look
  // it up again.
  const int id = d.pointerId;
  d.pointerCurrentRaycast = Ref<GameObject>(hit);
  d.eligibleForClick = true;
  d.delta = glm::vec2(0.0f);
  d.dragging = false;
  d.useDragThreshold = true;
  EnterExit(d, hit);
  if (m_pointers.find(id) == m_pointers.end()) return;
  // Pressing anything outside the selected object's Selectable, including empty space, clears the
  // selection.
  if (SelectHandler(hit) != m_selected.get()) m_selected = nullptr;
  GameObject* pressed = GetEventHandler(hit, kHookPointerDown);
  if (pressed)
    Execute(pressed, kHookPointerDown, d);
  else
    pressed = GetEventHandler(hit, kHookPointerClick);
  auto it = m_pointers.find(id);  // a handler may have fed this pointer again
  if (it == m_pointers.end()) return;
  // Stored only after Down has run, so Down handlers see an empty pointerPress.
  it->second.pointerPress = Ref<GameObject>(pressed);
  it->second.rawPointerPress = Ref<GameObject>(hit);
  it->second.pointerDrag = Ref<GameObject>(GetEventHandler(hit, kHookDrag));
}

void EventSystem::Move(PointerEventData& d, GameObject* hit) {
  EnterExit(d, hit);
  GameObject* drag = d.pointerDrag.get();
  if (!drag) return;
  if (!d.dragging) {
    const glm::vec2 moved = d.position - d.pressPosition;
    const float t = float(pixelDragThreshold);
    // Squared lengths avoid a root. With threshold 10, a move of (6, 8) gives 36 + 64 = 100, which
    // is not below 100, so the drag begins.
    if (d.useDragThreshold && glm::dot(moved, moved) < t * t) return;
    d.dragging = true;
    Execute(drag, kHookBeginDrag, d);
  }
  // When another object takes the drag, for example a scrolling parent of a pressed button, the
  // press ends with Up and no Click. An object that takes both keeps its press and can still be
  // clicked on release.
  if (GameObject* press = d.pointerPress.get(); press && press != drag) {
    Execute(press, kHookPointerUp, d);
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
  }
  // The drag object is read again because the handlers above may have destroyed it; Execute
  // accepts null.
  if (d.delta != glm::vec2(0.0f)) Execute(d.pointerDrag.get(), kHookDrag, d);
}

void EventSystem::Release(PointerEventData& d, GameObject* hit, bool canceled) {
  if (GameObject* press = d.pointerPress.get()) {
    Execute(press, kHookPointerUp, d);
    // The click handler is looked up from the object under the release point. Pressing a button's
    // label and releasing on its background therefore still clicks, as both bubble to the same
    // button.
    if (!canceled && d.eligibleForClick && GetEventHandler(hit, kHookPointerClick) == press) {
      ++d.clickCount;
      Execute(press, kHookPointerClick, d);
    }
  }
  if (d.dragging && d.pointerDrag) Execute(d.pointerDrag.get(), kHookEndDrag, d);
  d.dragging = false;
  d.eligibleForClick = false;
  d.pointerPress = nullptr;
  d.rawPointerPress = nullptr;
  d.pointerDrag = nullptr;
  EnterExit(d, nullptr);  // a touch leaves when it lifts
}

// Sends Exit and Enter only to objects whose hover state changes. If B and C are children of A,
// moving from B to C sends Exit to B and Enter to C, while A hears nothing. Both lists run from
// the deepest object upwards.
void EventSystem::EnterExit(PointerEventData& d, GameObject* newEnter) {
  GameObject* old = d.pointerEnter.get();
  if (old == newEnter) return;
  // The deepest object that stays hovered: events stop below it.
  GameObject* common = nullptr;
  if (old && newEnter)
    for (GameObject* g = old; g && !common; g = g->ParentObject())
      if (IsAncestorOrSelf(g, newEnter)) common = g;
  std::vector<Ref<GameObject>> exits, enters;
  for (GameObject* g = old; g && g != common; g = g->ParentObject()) exits.emplace_back(g);
  for (GameObject* g = newEnter; g && g != common; g = g->ParentObject()) enters.emplace_back(g);
  d.pointerEnter = Ref<GameObject>(newEnter);
  // The new pointerEnter is stored before any handler runs, and handlers get a copy, so the data
  // stays valid even if the pointer's entry is erased meanwhile.
  const PointerEventData copy = d;
  for (auto& g : exits)
    if (g) Execute(g.get(), kHookPointerExit, copy);
  for (auto& g : enters)
    if (g) Execute(g.get(), kHookPointerEnter, copy);
}

}  // namespace ke
