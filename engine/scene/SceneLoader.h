#pragma once
// Builds objects from scene data (assets/scenes/<Name>.json) and templates
// (assets/templates/<path>.json). An object entry:
//   { "name": "Car", "tag": "Player", "layer": 8, "active": true,
//     "position": [0,1,0], "rotation": [0,90,0], "scale": [1,1,1],
//     "components": [ { "class": "Rigidbody", "enabled": true, "mass": 1200 } ],
//     "children": [ ... ] }
// or { "template": "vehicles/Plane", "name": ..., "position": ... } to place a
// template instance. References are object paths, resolved once every object
// of the unit exists: from the scene's roots ("World/Airport/Spot1"), or from
// a template's root ("." is the root itself, "Body/Wheel" below it).
// Errors name the file and the object path; a failed unit leaves nothing.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace ke {

class GameObject;
class Scene;
class Transform;

class SceneLoader {
 public:
  static bool SceneFileExists(const std::string& name);
  static std::string ScenePath(const std::string& name);
  static std::string TemplatePath(const std::string& path);
  static bool TemplateExists(const std::string& path);

  // Builds every object of the scene into `scene` without running hooks.
  static bool BuildScene(const std::string& name, Scene& scene, std::vector<GameObject*>& roots, std::string& err);
  // Builds from an already-parsed document (tests).
  static bool BuildSceneJson(const nlohmann::json& doc, const std::string& file, Scene& scene,
                             std::vector<GameObject*>& roots, std::string& err);

  // Creates a template's object tree, sets its pose and parent, then runs
  // Awake/OnEnable before returning. nullptr with a logged error on failure.
  static GameObject* InstantiateTemplate(const std::string& path, const glm::vec3* position, const glm::quat* rotation,
                                         Transform* parent);
  static void ClearTemplateCache();
};

// Template by name ("ClicButton", "character/Character3"), at its own pose.
GameObject* Instantiate(const std::string& templatePath, Transform* parent = nullptr);
GameObject* Instantiate(const std::string& templatePath, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
// Copy of an existing object tree; references inside the tree point at the copies.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

}  // namespace ke
