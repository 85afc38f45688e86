#pragma once
// EventSystem: turns pointers into UI events. Each pointer is hit-tested
// against the raycast-target graphics of the active canvases, top first
// (higher sortingOrder, then later in the tree). The hit object's components
// get the events; an event a component class does not handle bubbles to the
// nearest parent that does. Order for one pointer:
//   press:   Enter (hit object and its parents up to the common root), Down
//   move:    Exit/Enter as the hit changes, BeginDrag once past the drag
//            threshold (the pressed object gets Up and loses its click),
//            then Drag
//   release: Up, Click (when released over the object that took the press),
//            EndDrag, Exit
// Handlers run at once, in that order; they may deactivate or destroy
// objects (components that are no longer active and enabled get nothing).
// Touches from Input are processed during the frame's input phase, before
// the Updates (the viewer feeds the mouse as touch 0); tests may also inject
// pointers directly.
#include <glm/glm.hpp>
#include <map>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"

namespace ke {

class Graphic;

class EventSystem : public Component {
 public:
  static void Reflect();

  int pixelDragThreshold = 10;

  void OnEnable() override;
  void OnDisable() override;

  // The enabled event system (the first one enabled), or nullptr.
  static EventSystem* current();

  GameObject* currentSelectedGameObject() const { return m_selected.get(); }
  void SetSelectedGameObject(GameObject* go);
  // True when the pointer (any pointer for -1) is over a UI object.
  bool IsPointerOverGameObject(int pointerId = -1) const;

  // Reads this frame's touches from Input (run by the frame's input phase).
  static void PollInput();
  // Feeds one pointer sample to the current event system; false when none.
  static bool InjectPointer(int pointerId, PointerPhase phase, const glm::vec2& position);
  void ProcessPointer(int pointerId, PointerPhase phase, const glm::vec2& position);
  // Top-most raycast-target graphic under the point, or nullptr.
  static Graphic* RaycastTop(const glm::vec2& screen);
  // Every raycast-target graphic under the point, top first.
  static std::vector<Graphic*> RaycastAll(const glm::vec2& screen);

  const PointerEventData* pointer(int pointerId) const;

  // The object that takes `hook` for `go`: `go` or its nearest parent with an
  // active, enabled component handling it.
  static GameObject* GetEventHandler(GameObject* go, uint32_t hook);
  // Sends `hook` to the handling components of `go`; false when none.
  static bool Execute(GameObject* go, uint32_t hook, const PointerEventData& data);

 private:
  void Press(PointerEventData& d, GameObject* hit);
  void Move(PointerEventData& d, GameObject* hit);
  void Release(PointerEventData& d, GameObject* hit, bool canceled);
  void EnterExit(PointerEventData& d, GameObject* newEnter);

  std::map<int, PointerEventData> m_pointers;
  Ref<GameObject> m_selected;
};

}  // namespace ke
