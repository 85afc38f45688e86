/*
 * Collects key, mouse, touch and axis input in one function-local State and serves it to the game.
 * Key events change the held state at once but queue their press and release edges, and touch
 * events only update the finger list. NewFrame then publishes the edges, works out the axes from
 * the held keys and rebuilds the touch list that the queries read. Mouse position and acceleration
 * skip that step and are visible as soon as they are set. There is no locking, so events, NewFrame
 * and queries must not overlap across threads.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/Log.h"

namespace ke {

namespace {

// Both rates are in axis units per second: at 3 and a dt of 1/60 the value moves 0.05 a frame, so
// 0 to 1 takes a third of a second.
constexpr float kSensitivity = 3.0f;
constexpr float kGravity = 3.0f;

struct Axis {
  const char* name;
  KeyCode positive[2];
  KeyCode negative[2];
  float value = 0.0f;
  float raw = 0.0f;
};

// Kept from the first event until the frame after its end was shown. The flags hold events back so
// that a quick tap still goes through Began and then Ended.
struct Finger {
  int id = 0;
  glm::vec2 position{0.0f};
  glm::vec2 lastFramePosition{0.0f};
  bool beganPending = true;
  bool endPending = false;
  bool canceled = false;
  bool reportedEnd = false;  // shown as Ended/Canceled; dropped next frame
};

struct State {
  // held follows events directly; the pending arrays gather edges between frames; down and up are
  // the set published by the last NewFrame.
  std::array<bool, kKeyCodeCount> held{}, pendingDown{}, pendingUp{}, down{}, up{};
  std::vector<Axis> axes;
  std::map<std::string, float> overrides;
  // Names already logged, so an unknown axis polled every frame is reported once.
  std::set<std::string> unknownReported;
  glm::vec3 mouse{0.0f};
  glm::vec3 accel{0.0f};
  std::vector<Finger> fingers;
  std::vector<Touch> touches;

  State() { ResetAxes(); }
  void ResetAxes() {
    axes = {
        {"Horizontal", {KeyCode::D, KeyCode::RightArrow}, {KeyCode::A, KeyCode::LeftArrow}},
        {"Vertical", {KeyCode::W, KeyCode::UpArrow}, {KeyCode::S, KeyCode::DownArrow}},
        {"Thrust", {KeyCode::R, KeyCode::PageUp}, {KeyCode::F, KeyCode::PageDown}},
        {"Strafe", {KeyCode::E, KeyCode::None}, {KeyCode::Q, KeyCode::None}},
    };
  }
};

State& S() {
  static State s;
  return s;
}

// Value 0 and anything outside the arrays give -1, which queries read as not pressed and
// OnKeyEvent ignores.
int Index(KeyCode k) {
  const int i = int(k);
  return (i > 0 && i < kKeyCodeCount) ? i : -1;
}

float MoveTowards(float v, float target, float step) {
  // Landing exactly on the target stops overshoot and jitter: 0.98 toward 1 with step 0.05 gives
  // 1, not 1.03.
  if (std::fabs(target - v) <= step) return target;
  return v + (target > v ? step : -step);
}

const Axis* FindAxis(const std::string& name) {
  for (const Axis& a : S().axes)
    if (name == a.name) return &a;
  if (S().unknownReported.insert(name).second) Log::Error("Input axis unknown", "\"" + name + "\"");
  return nullptr;
}

}  // namespace

bool Input::GetKey(KeyCode key) {
  const int i = Index(key);
  return i >= 0 && S().held[size_t(i)];
}
bool Input::GetKeyDown(KeyCode key) {
  const int i = Index(key);
  return i >= 0 && S().down[size_t(i)];
}
bool Input::GetKeyUp(KeyCode key) {
  const int i = Index(key);
  return i >= 0 && S().up[size_t(i)];
}
bool Input::anyKey() {
  const auto& h = S().held;
  return std::any_of(h.begin(), h.end(), [](bool b) { return b; }) || !S().touches.empty();
}
bool Input::anyKeyDown() {
  const auto& d = S().down;
  return std::any_of(d.begin(), d.end(), [](bool b) { return b; });
}

float Input::GetAxis(const std::string& name) {
  // Overrides are looked up first, so a pinned name need not be a real axis and logs nothing.
  auto o = S().overrides.find(name);
  if (o != S().overrides.end()) return o->second;
  const Axis* a = FindAxis(name);
  return a ? a->value : 0.0f;
}

float Input::GetAxisRaw(const std::string& name) {
  auto o = S().overrides.find(name);
  if (o != S().overrides.end()) return o->second;
  const Axis* a = FindAxis(name);
  return a ? a->raw : 0.0f;
}

static KeyCode MouseKey(int button) {
  // Relies on the codes for buttons 0 to 2 being consecutive from Mouse0.
  return (button >= 0 && button <= 2) ? KeyCode(int(KeyCode::Mouse0) + button) : KeyCode::None;
}

bool Input::GetMouseButton(int button) { return GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return GetKeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return GetKeyUp(MouseKey(button)); }
glm::vec3 Input::mousePosition() { return S().mouse; }

int Input::touchCount() { return int(S().touches.size()); }
Touch Input::GetTouch(int index) {
  const auto& t = S().touches;
  return (index >= 0 && index < int(t.size())) ? t[size_t(index)] : Touch{};
}
const std::vector<Touch>& Input::touches() { return S().touches; }

glm::vec3 Input::acceleration() { return S().accel; }

void Input::OnKeyEvent(KeyCode key, bool isDown) {
  const int i = Index(key);
  if (i < 0) return;
  State& s = S();
  const size_t k = size_t(i);
  // Only a change of state makes an edge, so key repeat while held does not raise a second press.
  if (isDown && !s.held[k]) {
    s.held[k] = true;
    s.pendingDown[k] = true;
  } else if (!isDown && s.held[k]) {
    s.held[k] = false;
    s.pendingUp[k] = true;
  }
}

void Input::OnMouseButton(int button, bool isDown) { OnKeyEvent(MouseKey(button), isDown); }

void Input::OnMouseMove(float x, float y) { S().mouse = glm::vec3(x, y, 0.0f); }

void Input::InjectTouch(int fingerId, glm::vec2 position, TouchPhase phase) {
  auto& fingers = S().fingers;
  auto it = std::find_if(fingers.begin(), fingers.end(), [&](const Finger& f) { return f.id == fingerId; });
  const bool lifting = phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
  if (it != fingers.end() && it->reportedEnd) {
    fingers.erase(it);  // that finger is gone; this is a new touch with the same id
    it = fingers.end();
  }
  if (it == fingers.end()) {
    // There is no touch to end, so a lift for an unknown finger is dropped.
    if (lifting) return;
    Finger f;
    f.id = fingerId;
    f.position = f.lastFramePosition = position;
    fingers.push_back(f);
    return;
  }
  // Once a lift is queued the position stays where the finger left.
  if (it->endPending) return;
  it->position = position;
  if (lifting) {
    it->endPending = true;
    it->canceled = phase == TouchPhase::Canceled;
  }
}

void Input::SetAcceleration(const glm::vec3& g) { S().accel = g; }

void Input::SetAxisOverride(const std::string& name, float value) {
  S().overrides[name] = std::clamp(value, -1.0f, 1.0f);
}
void Input::ClearAxisOverride(const std::string& name) { S().overrides.erase(name); }

void Input::NewFrame(float dt) {
  State& s = S();
  // Copying and then clearing makes an edge last one frame. A key tapped between two frames shows
  // both down and up, although held is already false.
  s.down = s.pendingDown;
  s.up = s.pendingUp;
  s.pendingDown.fill(false);
  s.pendingUp.fill(false);

  for (Axis& a : s.axes) {
    float raw = 0.0f;
    for (KeyCode k : a.positive)
      if (GetKey(k)) raw += 1.0f;
    for (KeyCode k : a.negative)
      if (GetKey(k)) raw -= 1.0f;
    // Two keys for the same direction sum to 2 and clamp to 1; opposite keys cancel to 0, and the
    // axis then falls back by gravity.
    raw = std::clamp(raw, -1.0f, 1.0f);
    a.raw = raw;
    if (raw != 0.0f) {
      // The product is negative only when the signs differ: 0.6 with raw -1 restarts from 0 and
      // reaches -0.05 at a dt of 1/60.
      if (a.value * raw < 0.0f) a.value = 0.0f;  // snap through zero on reversal
      a.value = MoveTowards(a.value, raw, kSensitivity * dt);
    } else {
      a.value = MoveTowards(a.value, 0.0f, kGravity * dt);
    }
  }

  // Must run before the rebuild, so that a finger shown as ended last frame is not listed again.
  std::erase_if(s.fingers, [](const Finger& f) { return f.reportedEnd; });
  s.touches.clear();
  for (Finger& f : s.fingers) {
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
    t.deltaTime = dt;
    if (f.beganPending) {
      t.phase = TouchPhase::Began;
      f.beganPending = false;  // an end already queued shows next frame
    } else {
      t.deltaPosition = f.position - f.lastFramePosition;
      if (f.endPending) {
        t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        f.reportedEnd = true;
      } else {
        t.phase = t.deltaPosition != glm::vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
      }
    }
    // Moved only after the delta is taken, so several moves between frames add up to one delta.
    // Movement before the first frame goes into the Began position instead.
    f.lastFramePosition = f.position;
    s.touches.push_back(t);
  }
}

void Input::ResetForTests() {
  State& s = S();
  // A fresh State also drops overrides, fingers and the reported names.
  s = State();
}

}  // namespace ke
