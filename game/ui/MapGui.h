#pragma once
// The heads-up map (ManageDialog::myMap). Small: a square window whose map
// picture slides under a fixed player marker. Tapped: the full map, the
// marker moving over it and the mission markers shown. During a mission
// the window takes a wide format and shows the destination (marker, line
// from the player, distance, direction arrow) and up to two star pins.
// One projection: map = (world x, world z) x ratioMap2D3D, the full picture
// covering the 6500 m square about the world origin; distances are flat.
//
// The canvas has no clipping, so the window draws the part of the picture
// under it through its own RawImage (uv window), and the markers that leave
// the small window are hidden; the line stops at the window's edge.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace ke {
class RawImage;
class RectTransform;
class Text;
}  // namespace ke

namespace kv {

class MapGui : public ke::Component {
 public:
  static void Reflect();

  // Half the side of the world square the full picture covers, metres.
  static constexpr float kWorldHalfSize = 3250.0f;
  static constexpr float kFullMapFactor = 3.888f;

  void Awake() override;
  void Start() override;
  void Update() override;

  void SetDesitination(ke::Transform* t);
  void HideDesitination();
  void SetStar1(ke::Transform* t);
  void SetStar2(ke::Transform* t);
  void ActiveMission(bool yes);
  void OnClick();
  void Hide(bool yes);

  // The full map's side for a screen of `screenHeight` pixels at canvas scale `scale`.
  static float FullMapSize(float minMapSize, float screenHeight, float scale);
  // One frame's placement (Update's work) for `dt` scaled seconds.
  void Refresh(float dt);

  bool isMaxMap = false;
  bool isMission = false;
  float DestinationDist = 0.0f;
  ke::Ref<ke::Transform> Destination;
  ke::Ref<ke::Transform> Star1, Star2;
  float minMapSize = 180.0f;
  glm::vec2 minMissionMapSize{300.0f, 120.0f};
  float maxMapSize = 0.0f;
  ke::Ref<ke::RectTransform> myMap;
  ke::Ref<ke::RectTransform> car;
  ke::Ref<ke::RectTransform> myDestUI;
  ke::Ref<ke::RectTransform> myLineDestUI;
  ke::Ref<ke::RectTransform> Star1UI, Star2UI;
  ke::Ref<ke::RectTransform> myRoot;
  ke::Ref<ke::RectTransform> myFlecheUI;
  ke::Ref<ke::Text> textDistance;
  float ratioMap2D3D = 0.0f;
  glm::vec2 carSizeInit{0.0f};
  // The window's view of the picture (see the note above); optional.
  ke::Ref<ke::RawImage> picture;
  // The mission icons live in the world's records and the map in the
  // canvas, which data cannot link: at start each record without an icon
  // gets one from `missionIcon` under `missionIcons`, which becomes the
  // map controller's AllMissionMapUI.
  std::string missionIcon;
  ke::Ref<ke::GameObject> missionIcons;

 private:
  void ComputeSize();
  void SetWindow(const glm::vec2& size);
  void ShowMissionMarkers(bool on);
  void PlaceMissionIcons();
  void ShowDestination(bool on);
  void PlaceMarker(ke::RectTransform* marker, const glm::vec2& local);
  glm::vec2 WindowHalf() const;
  bool m_sized = false;
  // The window's heads-up place; the full map is centred on the screen.
  glm::vec2 m_anchorMin{0.5f}, m_anchorMax{0.5f}, m_pivot{0.5f}, m_position{0.0f};
};

}  // namespace kv
