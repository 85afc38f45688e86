/*
 * Stores a local pose per object and derives world values by walking up the parent chain on each
 * call, without caching them. World setters convert through the parent and end in the local
 * setters, which stamp the change through Touch. SetParent updates both sides of the parent link
 * and then tells the engine. Euler angles are in degrees, and forward is +Z.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/scene/Engine.h"

namespace ke {

namespace {
// Shared by all transforms, so a later change gets a higher stamp than an earlier one, whichever
// object it hit.
uint64_t g_stampCounter = 1;

float Wrap360(float deg) {
  // fmod keeps the sign: -90 stays -90 and then becomes 270, while 725 becomes 5.
  float r = std::fmod(deg, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // Snap values that round to 360 back to 0 so read-back is in [0, 360).
  if (r >= 359.9999f) r = 0.0f;
  return r;
}
}  // namespace

// Applied to a vector, the product turns about Z first, then X, then Y. QuatToEuler takes the
// matrix apart on that assumption, so the two must change together.
glm::quat EulerToQuat(const glm::vec3& e) {
  const glm::vec3 r = glm::radians(e);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& qIn) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // R = Ry * Rx * Rz; R[row][col] is m[col][row].
  auto R = [&](int r, int c) { return m[c][r]; };
  // For this rotation order R(1, 2) is -sin(x). Rounding can push it slightly past 1, where asin
  // would return NaN.
  const float sx = std::clamp(-R(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(R(0, 2), R(2, 2));
    z = std::atan2(R(1, 0), R(1, 1));
  } else {
    // Near x = 90 or -90, Y and Z turn about the same line and only their combination can be
    // recovered. It all goes to y: (90, 30, 10) reads back as (90, 20, 0).
    y = std::atan2(-R(2, 0), R(0, 0));
    z = 0.0f;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

void Transform::Touch() { m_stamp = ++g_stampCounter; }

// Takes the newest stamp on the way to the root, so moving an ancestor shows here without touching
// its descendants.
uint64_t Transform::changeStamp() const {
  uint64_t s = m_stamp;
  for (Transform* p = m_parent; p; p = p->m_parent) s = std::max(s, p->m_stamp);
  return s;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  m_localPosition = p;
  Touch();
}
void Transform::SetLocalRotation(const glm::quat& q) {
  m_localRotation = glm::normalize(q);
  Touch();
}
void Transform::SetLocalScale(const glm::vec3& s) {
  m_localScale = s;
  Touch();
}

glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                    glm::scale(glm::mat4(1.0f), m_localScale);
  return m_parent ? m_parent->localToWorldMatrix() * local : local;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const {
  if (!m_parent) return m_localPosition;
  return m_parent->TransformPoint(m_localPosition);
}

glm::quat Transform::rotation() const {
  return m_parent ? m_parent->rotation() * m_localRotation : m_localRotation;
}

// Multiplies axis by axis and ignores rotation, so it is only approximate for a rotated child
// under an unevenly scaled parent.
glm::vec3 Transform::lossyScale() const {
  return m_parent ? m_parent->lossyScale() * m_localScale : m_localScale;
}

void Transform::SetPosition(const glm::vec3& p) {
  SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const glm::quat& q) {
  // Solves parent * local = q for local.
  SetLocalRotation(m_parent ? glm::inverse(m_parent->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  SetPosition(p);
  SetRotation(q);
}

namespace {
glm::quat FromTo(const glm::vec3& from, const glm::vec3& to) {
  const glm::vec3 a = glm::normalize(from), b = glm::normalize(to);
  const float d = glm::dot(a, b);
  if (d > 0.999999f) return glm::quat(1, 0, 0, 0);
  // Opposite directions leave the axis open, so any perpendicular one serves for the half turn.
  // Crossing with X gives one unless a lies along X, in which case Y is used.
  if (d < -0.999999f) {
    glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), a);
    if (glm::length(axis) < 1e-4f) axis = glm::cross(glm::vec3(0, 1, 0), a);
    return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
  }
  return glm::rotation(a, b);
}

// Rotation whose forward is `f` and whose up leans towards `up`.
glm::quat LookRotation(const glm::vec3& fIn, const glm::vec3& upIn) {
  if (glm::length(fIn) < 1e-6f) return glm::quat(1, 0, 0, 0);
  const glm::vec3 f = glm::normalize(fIn);
  glm::vec3 r = glm::cross(upIn, f);
  // Up runs along the forward direction, so no right vector can be derived. The turn from +Z to f
  // is used and up has no influence.
  if (glm::length(r) < 1e-6f) return FromTo(glm::vec3(0, 0, 1), f);
  r = glm::normalize(r);
  const glm::vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}
}  // namespace

void Transform::SetForward(const glm::vec3& f) { SetRotation(LookRotation(f, glm::vec3(0, 1, 0))); }
void Transform::SetRight(const glm::vec3& r) { SetRotation(FromTo(glm::vec3(1, 0, 0), r)); }
void Transform::SetUp(const glm::vec3& u) { SetRotation(FromTo(glm::vec3(0, 1, 0), u)); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}
// w = 0 leaves the translation out, but scale still applies, so the length can change.
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0.0f));
}
glm::vec3 Transform::InverseTransformVector(const glm::vec3& v) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(v, 0.0f));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  SetRotation(LookRotation(target - position(), worldUp));
}
void Transform::LookAt(const Transform* target, const glm::vec3& worldUp) {
  if (target) LookAt(target->position(), worldUp);
}

void Transform::Rotate(const glm::vec3& e, bool worldSpace) {
  const glm::quat q = EulerToQuat(e);
  // A world turn multiplies from the left of the world rotation, a local one from the right of the
  // local rotation.
  if (worldSpace)
    SetRotation(q * rotation());
  else
    SetLocalRotation(m_localRotation * q);
}

void Transform::Rotate(const glm::vec3& axis, float degrees, bool worldSpace) {
  if (glm::length(axis) < 1e-9f) return;
  const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  if (worldSpace)
    SetRotation(q * rotation());
  else
    SetLocalRotation(m_localRotation * q);
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
  if (glm::length(axis) < 1e-9f) return;
  const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  // Swings the offset from the pivot: 90 degrees about Y around the origin takes (1,0,0) to
  // (0,0,-1). The next line turns the object by the same amount.
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::Translate(const glm::vec3& d, bool worldSpace) {
  SetPosition(position() + (worldSpace ? d : TransformDirection(d)));
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->m_parent) t = t->m_parent;
  return t;
}

// An object counts as its own child, so the cycle test in SetParent also refuses an object as its
// own parent.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->m_parent)
    if (t == other) return true;
  return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == m_parent) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  // The old world pose and active state must be read before the links change, as they depend on
  // the old parent.
  const glm::vec3 wp = position();
  const glm::quat wr = rotation();
  const glm::vec3 ws = lossyScale();
  const bool wasActive = gameObject->activeInHierarchy();
  if (m_parent) {
    auto& sib = m_parent->m_children;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  m_parent = newParent;
  if (m_parent) m_parent->m_children.push_back(this);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    const glm::vec3 ps = m_parent ? m_parent->lossyScale() : glm::vec3(1.0f);
    // Dividing by the size and multiplying by the sign keeps mirrored parents right: world 6 under
    // parent -2 gives -3. The lower bound avoids division by zero.
    SetLocalScale(ws / glm::max(glm::abs(ps), glm::vec3(1e-6f)) * glm::sign(ps));
  }
  // Needed even if the local values stay as they were: the world pose may differ, and the new
  // ancestors may carry older stamps.
  Touch();
  Engine::Get().OnReparented(gameObject, wasActive);
}

int Transform::GetSiblingIndex() const {
  if (!m_parent) return 0;
  auto& sib = m_parent->m_children;
  return int(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!m_parent) return;
  auto& sib = m_parent->m_children;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // The index counts positions after removal: in A, B, C, moving A to 2 gives B, C, A, and 5 is
  // clamped to the same place.
  index = std::clamp(index, 0, int(sib.size()));
  sib.insert(sib.begin() + index, this);
}

// SetParent removes the child from m_children, so the loop takes the last one until none is left
// instead of iterating over a changing list.
void Transform::DetachChildren() {
  while (!m_children.empty()) m_children.back()->SetParent(nullptr, true);
}

// Follows one child name per path part and takes the first match without going back: if only the
// second of two children "B" has a "C", "B/C" returns nullptr. An empty path looks for a child
// with an empty name, not for this transform.
Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  size_t start = 0;
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : cur->m_children)
      if (c->gameObject->name == part) {
        next = c;
        break;
      }
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(cur);
}

}  // namespace ke
