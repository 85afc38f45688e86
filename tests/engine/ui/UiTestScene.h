/*
 * Lets a test put images on a canvas, send pointer input and read back which objects received it.
 * MakeCanvas gives the root, MakeImage hangs elements below it, and Tap feeds the event system
 * directly. Recorder components added to those elements append to the one list behind UiLog, so
 * entries from different objects stand in the order of delivery.
 */
#pragma once
// Small canvas builders and event recorders for the UI tests.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace kt {

inline std::vector<std::string>& UiLog() {
  // A static inside an inline function is one object for the whole program, however many tests
  // include this header. Nothing here empties it, so entries last until a caller clears them.
  static std::vector<std::string> log;
  return log;
}

// Records presses, clicks and hovering as "Object:Event".
class PressRecorder : public ke::Component {
 public:
  void Note(const char* what) { UiLog().push_back(gameObject->name + ":" + what); }
  void OnPointerDown(const ke::PointerEventData&) override { Note("Down"); }
  void OnPointerUp(const ke::PointerEventData&) override { Note("Up"); }
  void OnPointerClick(const ke::PointerEventData&) override { Note("Click"); }
  void OnPointerEnter(const ke::PointerEventData&) override { Note("Enter"); }
  void OnPointerExit(const ke::PointerEventData&) override { Note("Exit"); }
};

// Records drags only.
class DragRecorder : public ke::Component {
 public:
  void Note(const char* what) { UiLog().push_back(gameObject->name + ":" + what); }
  void OnBeginDrag(const ke::PointerEventData&) override { Note("BeginDrag"); }
  void OnDrag(const ke::PointerEventData&) override { Note("Drag"); }
  void OnEndDrag(const ke::PointerEventData&) override { Note("EndDrag"); }
};

inline ke::GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
  auto* go = ke::GameObject::Create(name);
  auto* c = go->AddComponent<ke::Canvas>();
  c->sortingOrder = sortingOrder;
  return go;
}

// A UI element with an image, centred at `pos` (canvas units from the
// parent's centre) unless stretched.
inline ke::GameObject* MakeImage(const std::string& name, ke::GameObject* parent, glm::vec2 pos, glm::vec2 size,
                                 bool stretch = false) {
  auto* go = ke::GameObject::Create(name);
  go->transform->SetParent(parent->transform, false);
  auto* rt = go->AddComponent<ke::RectTransform>();
  if (stretch) {
    // Anchors on the parent's opposite corners with no extra size make the element cover its
    // parent. `pos` and `size` are ignored in this branch.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
  } else {
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
  }
  go->AddComponent<ke::Image>();
  return go;
}

// Press and release arrive at the same point with no move between them, so no drag can start. `id`
// keeps separate pointers apart.
inline void Tap(glm::vec2 p, int id = 0) {
  ke::EventSystem::InjectPointer(id, ke::PointerPhase::Began, p);
  ke::EventSystem::InjectPointer(id, ke::PointerPhase::Ended, p);
}

}  // namespace kt
