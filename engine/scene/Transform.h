#pragma once
// Transform: local pose, parent and ordered children. Y up, left-handed,
// metres and degrees; Euler angles apply Z, then X, then Y and read back in
// 0..360. World values are computed from the parent chain on demand.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"

namespace ke {

// Quaternion from Euler degrees (Z, then X, then Y) and back (0..360).
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);

class Transform : public Component {
 public:
  glm::vec3 localPosition() const { return m_localPosition; }
  glm::quat localRotation() const { return m_localRotation; }
  glm::vec3 localScale() const { return m_localScale; }
  glm::vec3 localEulerAngles() const { return QuatToEuler(m_localRotation); }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& q);
  void SetLocalScale(const glm::vec3& s);
  void SetLocalEulerAngles(const glm::vec3& e) { SetLocalRotation(EulerToQuat(e)); }

  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 eulerAngles() const { return QuatToEuler(rotation()); }
  glm::vec3 lossyScale() const;
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& q);
  void SetEulerAngles(const glm::vec3& e) { SetRotation(EulerToQuat(e)); }
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  void SetForward(const glm::vec3& f);
  void SetRight(const glm::vec3& r);
  void SetUp(const glm::vec3& u);

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }
  glm::vec3 TransformVector(const glm::vec3& v) const;
  glm::vec3 InverseTransformVector(const glm::vec3& v) const;

  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
  void LookAt(const Transform* target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
  // Euler degrees, in local space by default (as the game expects).
  void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
  void Rotate(const glm::vec3& axis, float degrees, bool worldSpace = false);
  void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
  void Translate(const glm::vec3& delta, bool worldSpace = false);

  Transform* parent() const { return m_parent; }
  Transform* root();
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  size_t childCount() const { return m_children.size(); }
  Transform* GetChild(size_t i) const { return i < m_children.size() ? m_children[i] : nullptr; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  void DetachChildren();
  bool IsChildOf(const Transform* other) const;
  // "A/B/C" below this transform; nullptr when absent.
  Transform* Find(const std::string& path) const;
  const std::vector<Transform*>& children() const { return m_children; }

  // Bumped on every change to this transform or an ancestor; physics uses it
  // to notice poses moved by code.
  uint64_t changeStamp() const;

 private:
  void Touch();
  glm::vec3 m_localPosition{0.0f};
  glm::quat m_localRotation{1, 0, 0, 0};
  glm::vec3 m_localScale{1.0f};
  Transform* m_parent = nullptr;
  std::vector<Transform*> m_children;
  uint64_t m_stamp = 0;
};

}  // namespace ke
