/*
 * Moves the car's three driving controls between a left-hand and a right-hand arrangement. Marker
 * elements in the scene define both arrangements; they are hidden at start and serve only as
 * places to copy from. SetLeftMode picks one marker per control, copies its pivot and position,
 * then resets the pads and the wheel.
 */
#include "game/player/CarUIPatron.h"

#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/player/CtrlPadCarX.h"
#include "game/player/CtrlPadCarY.h"
#include "game/player/CtrlSteerWheel.h"

namespace kv {

namespace {

void Hide(const ke::Ref<ke::RectTransform>& marker) {
  if (marker && marker->gameObject) marker->gameObject->SetActive(false);
}

// The element takes the marker's pivot, then its local position.
void MoveOnto(ke::RectTransform* element, ke::RectTransform* marker) {
  // A missing element or marker leaves just that control where it is; the others still move.
  if (!element || !marker || !element->transform || !marker->transform) return;
  // Both are laid out first: hidden markers on demand, and the element so
  // that the layout takes the move below back into its anchored position.
  marker->ApplyLayoutChain();
  element->ApplyLayoutChain();
  element->pivot = marker->pivot;
  element->transform->SetLocalPosition(marker->transform->localPosition());
}

}  // namespace

void CarUIPatron::Reflect() {
  ke::Registry::Class<CarUIPatron, ke::Component>("CarUIPatron")
      .Field("Gaz", &CarUIPatron::Gaz)
      .Field("Turn", &CarUIPatron::Turn)
      .Field("Brake", &CarUIPatron::Brake)
      .Field("ctrlPadX", &CarUIPatron::ctrlPadX)
      .Field("ctrlPadY", &CarUIPatron::ctrlPadY)
      .Field("ctrlWheel", &CarUIPatron::ctrlWheel)
      .Field("LeftGaz", &CarUIPatron::LeftGaz)
      .Field("LeftTurn", &CarUIPatron::LeftTurn)
      .Field("LeftBrake", &CarUIPatron::LeftBrake)
      .Field("RightGaz", &CarUIPatron::RightGaz)
      .Field("RightTurn", &CarUIPatron::RightTurn)
      .Field("RightBrake", &CarUIPatron::RightBrake)
      .Method("SetLeftMode", &CarUIPatron::SetLeftMode);
}

// Hidden markers keep their transforms, so SetLeftMode can still read them.
void CarUIPatron::Awake() {
  Hide(LeftGaz);
  Hide(LeftTurn);
  Hide(LeftBrake);
  Hide(RightGaz);
  Hide(RightTurn);
  Hide(RightBrake);
}

void CarUIPatron::SetLeftMode(bool left) {
  MoveOnto(Gaz.get(), (left ? LeftGaz : RightGaz).get());
  MoveOnto(Turn.get(), (left ? LeftTurn : RightTurn).get());
  MoveOnto(Brake.get(), (left ? LeftBrake : RightBrake).get());
  // The resets follow the moves, so each control restarts with its element already in its new
  // place.
  if (CtrlPadCarX* x = ctrlPadX.get()) x->Reset();
  if (CtrlPadCarY* y = ctrlPadY.get()) y->Reset();
  if (CtrlSteerWheel* w = ctrlWheel.get()) w->Reset();
}

}  // namespace kv
