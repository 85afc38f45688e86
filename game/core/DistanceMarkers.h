#pragma once
// Labels the scene's authors put on objects for distance culling.
// DistanceRunway and DistanceMedium are read by ManageObject (switched at the
// quality level's large and medium distances); the others carry no behaviour.
#include "engine/scene/Component.h"

namespace kv {

class DistanceRunway : public ke::Component {
 public:
  static void Reflect();
};

class DistanceMedium : public ke::Component {
 public:
  static void Reflect();
};

class DistanceObject : public ke::Component {
 public:
  static void Reflect();
};

class DistanceObjectMini : public ke::Component {
 public:
  static void Reflect();
};

class DistanceObjectMission : public ke::Component {
 public:
  static void Reflect();
};

class DistanceObjectTrack : public ke::Component {
 public:
  static void Reflect();
  float DistanceMax = 800.0f;
};

}  // namespace kv
