/*
 * Turns JSON documents and live object trees into new objects in a scene. A Builder walks a
 * document depth first, creating objects and setting fields, while postponed steps wait in its
 * context as fixups; these run once the tree exists, and OnAfterLoad follows on the components
 * built. A template placed on the way gets a Builder of its own, which shares the outer one's
 * Budget and hands its objects and components back. Builds run between BeginBuild and EndBuild,
 * and a failed document build goes through Discard. Cloning skips JSON: it copies registered
 * fields and redirects references through a remap table.
 */
#include "engine/scene/SceneLoader.h"

#include <filesystem>
#include <map>
#include <memory>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ke {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Bounds on what one scene load or one instantiation may build; past them the
// unit is refused, so a hostile file cannot exhaust the stack or the memory.
constexpr int kMaxObjectDepth = 256;     // parent-child levels, templates included
constexpr int kMaxTemplateNesting = 16;  // a template placing a template ...
constexpr size_t kMaxObjectsPerUnit = 65536;

using TemplateDoc = std::shared_ptr<const json>;

std::map<std::string, TemplateDoc>& TemplateCache() {
  static std::map<std::string, TemplateDoc> cache;
  return cache;
}

// Names that come from data must stay inside the assets folder.
bool SafeRelativeName(const std::string& name) {
  // An empty name, a leading slash or a backslash is refused outright. The loop then compares
  // whole path parts, so "a/../b" fails while "a..b" passes.
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
  for (const auto& part : fs::path(name))
    if (part == "..") return false;
  return true;
}

// Shared by a unit and the templates it places.
struct Budget {
  size_t objects = 0;
  int templates = 0;
};

struct Builder {
  Scene& scene;
  Budget& budget;
  LoadContext ctx;
  // Parents come before their children in this list, and Discard depends on that order.
  std::vector<GameObject*> created;
  std::vector<Component*> components;

  Builder(Scene& s, Budget& b) : scene(s), budget(b) {}

  bool Fail(std::string& err, const std::string& path, const std::string& what) {
    err = ctx.file + ": " + (path.empty() ? std::string("<root>") : path) + ": " + what;
    return false;
  }

  bool CountObject(std::string& err, const std::string& path) {
    // Counts before comparing, so object 65536 still passes and the next one fails. The count is
    // never lowered, so templates draw on the same total as the unit that places them.
    if (++budget.objects <= kMaxObjectsPerUnit) return true;
    return Fail(err, path, "more than " + std::to_string(kMaxObjectsPerUnit) + " objects in one load");
  }

  // Builds one entry and its subtree, or returns nullptr with err set. A template entry first
  // builds the template's root, then applies its own keys, components and children on top, so the
  // placing entry wins: with position [1,0,0] in the template and [5,0,0] here, the object ends at
  // 5. On failure the objects made so far stay in the scene until the caller runs Discard.
  GameObject* BuildObject(const json& j, Transform* parent, const std::string& parentPath, int depth,
                          std::string& err) {
    if (!j.is_object()) {
      Fail(err, parentPath, "object entry must be a JSON object");
      return nullptr;
    }
    if (depth > kMaxObjectDepth) {
      Fail(err, parentPath, "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
      return nullptr;
    }
    const auto tplIt = j.find("template");
    const auto nameIt = j.find("name");
    if (tplIt != j.end() && !tplIt->is_string()) {
      Fail(err, parentPath, "\"template\" must be a string");
      return nullptr;
    }
    if (nameIt != j.end() && !nameIt->is_string()) {
      Fail(err, parentPath, "\"name\" must be a string");
      return nullptr;
    }
    const std::string name = nameIt != j.end()  ? nameIt->get<std::string>()
                             : tplIt != j.end() ? tplIt->get<std::string>()
                                                : std::string("GameObject");
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    GameObject* go = nullptr;
    if (tplIt != j.end()) {
      // The template's root takes this entry's place in the tree, so it gets the same parent and
      // depth, and the inner build counts it instead of this one.
      go = BuildTemplateInto(tplIt->get<std::string>(), parent, path, depth, err);
      if (!go) return nullptr;
      go->name = name;
    } else {
      if (!CountObject(err, path)) return nullptr;
      go = GameObject::Create(name, &scene);
      created.push_back(go);
      if (parent) go->transform->SetParent(parent, false);
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      const json& v = it.value();
      std::string e;
      // These are handled outside the loop. Components and children wait until the object's own
      // keys are set, whatever order the JSON holds them in.
      if (k == "name" || k == "template" || k == "components" || k == "children") continue;
      if (k == "tag") {
        // Fail stores the message; the comma drops its false and leaves nullptr as the result. The
        // branches below use the same form.
        if (!v.is_string()) return Fail(err, path, "tag must be a string"), nullptr;
        go->tag = v.get<std::string>();
      } else if (k == "layer") {
        int layer = 0;
        if (!JsonToInt(v, layer, e, 0, 31)) return Fail(err, path, "layer must be 0..31"), nullptr;
        go->layer = layer;
      } else if (k == "active") {
        if (!v.is_boolean()) return Fail(err, path, "active must be true or false"), nullptr;
        go->SetActiveSelfRaw(v.get<bool>());
      } else if (k == "position") {
        glm::vec3 p;
        if (!FromJson(p, v, ctx, e)) return Fail(err, path, "position: " + e), nullptr;
        go->transform->SetLocalPosition(p);
      } else if (k == "rotation") {
        glm::quat q;
        if (!FromJson(q, v, ctx, e)) return Fail(err, path, "rotation: " + e), nullptr;
        go->transform->SetLocalRotation(q);
      } else if (k == "scale") {
        glm::vec3 s;
        if (!FromJson(s, v, ctx, e)) return Fail(err, path, "scale: " + e), nullptr;
        go->transform->SetLocalScale(s);
      } else {
        // A misspelt key refuses the whole unit instead of being skipped silently.
        return Fail(err, path, "unknown key \"" + k + "\""), nullptr;
      }
    }
    if (const auto cs = j.find("components"); cs != j.end()) {
      if (!cs->is_array()) return Fail(err, path, "components must be an array"), nullptr;
      for (const json& cj : *cs)
        if (!BuildComponent(cj, go, path, err)) return nullptr;
    }
    if (const auto ch = j.find("children"); ch != j.end()) {
      if (!ch->is_array()) return Fail(err, path, "children must be an array"), nullptr;
      for (const json& c : *ch)
        if (!BuildObject(c, go->transform, path, depth + 1, err)) return nullptr;
    }
    return go;
  }

  // Creates the component named by "class" and sets the remaining keys through the fields
  // registered for that class. A key without a field, or a value its setter refuses, fails the
  // unit.
  bool BuildComponent(const json& cj, GameObject* go, const std::string& path, std::string& err) {
    if (!cj.is_object() || !cj.contains("class") || !cj["class"].is_string())
      return Fail(err, path, "component entry needs a \"class\" name");
    const std::string cls = cj["class"].get<std::string>();
    const ClassInfo* info = Registry::Find(cls);
    if (!info || !info->create) return Fail(err, path, "unknown class \"" + cls + "\"");
    Component* c = nullptr;
    // The object already has its Transform, so an entry for it configures that one instead of
    // attaching a second.
    if (cls == "Transform") {
      c = go->transform;
    } else {
      // The test asks whether an existing component is of the new class, so one of a derived class
      // blocks it too. On a placed template this includes the components the template brought
      // along.
      if (info->disallowMultiple)
        for (auto& existing : go->components())
          if (existing->classInfo() && existing->classInfo()->IsA(info))
            return Fail(err, path, "a second " + cls + " is not allowed");
      c = go->AttachComponent(info->create(), info, info->hookMask);
    }
    components.push_back(c);
    // Set before the fields, because their setters receive ctx; a Rigidbody on World/Car gives
    // "World/Car:Rigidbody".
    ctx.objectPath = path + ":" + cls;
    for (auto it = cj.begin(); it != cj.end(); ++it) {
      if (it.key() == "class") continue;
      if (it.key() == "enabled") {
        if (!it.value().is_boolean()) return Fail(err, path, cls + ".enabled must be true or false");
        c->SetEnabledRaw(it.value().get<bool>());
        continue;
      }
      const FieldInfo* f = info->FindField(it.key());
      if (!f) return Fail(err, path, cls + " has no field \"" + it.key() + "\"");
      std::string e;
      if (!f->set(c, it.value(), ctx, e)) return Fail(err, path, cls + "." + it.key() + ": " + e);
    }
    return true;
  }

  // A template placed inside another unit: its own paths resolve against its
  // root. The cached document is read in place, never copied.
  GameObject* BuildTemplateInto(const std::string& tpl, Transform* parent, const std::string& path, int depth,
                                std::string& err) {
    if (budget.templates >= kMaxTemplateNesting) {
      Fail(err, path, "templates nest deeper than " + std::to_string(kMaxTemplateNesting) + " levels");
      return nullptr;
    }
    std::string e;
    // This shared pointer keeps the document alive while it is being read, even if the cache is
    // cleared meanwhile.
    const TemplateDoc doc = LoadTemplateJson(tpl, e);
    if (!doc) {
      Fail(err, path, e);
      return nullptr;
    }
    // Counts the templates open at this moment and goes down again after the build, so siblings do
    // not add up. A template whose root entry places the same template adds neither depth nor
    // objects, so this count is what ends that recursion.
    ++budget.templates;
    Builder inner(scene, budget);
    inner.ctx.file = SceneLoader::TemplatePath(tpl);
    // The empty parent path restarts error paths at the template's root, to match the template
    // file named in inner.ctx. The depth carries on from the outer unit, so nesting through
    // templates cannot get round the depth limit.
    GameObject* root = inner.BuildObject(*doc, parent, "", depth, err);
    --budget.templates;
    // Handed over before the failure check: the outer Builder has to know the objects of a
    // half-built template to discard them.
    created.insert(created.end(), inner.created.begin(), inner.created.end());
    components.insert(components.end(), inner.components.begin(), inner.components.end());
    if (!root) return nullptr;
    Ref<GameObject> rootRef(root);
    // Can be set only now, since the root did not exist earlier. Lookups start below the root and
    // do not use its name, so the placing entry may rename it afterwards.
    inner.ctx.resolve = [rootRef](const std::string& p) -> GameObject* {
      GameObject* r = rootRef.get();
      if (!r) return nullptr;
      if (p == "." || p.empty()) return r;
      Transform* t = r->transform->Find(p);
      return t ? t->gameObject : nullptr;
    };
    if (!inner.RunFixups(err)) return nullptr;
    return root;
  }

  // Runs the postponed steps in the order they were collected and stops at the first failure. It
  // must come after the build, when an object named earlier than its own entry can be found.
  bool RunFixups(std::string& err) {
    for (auto& f : ctx.fixups) {
      std::string e;
      if (!f(e)) {
        err = ctx.file + ": " + e;
        return false;
      }
    }
    ctx.fixups.clear();
    return true;
  }

  // Goes backwards so that children are freed before their parents. Release takes the object out
  // of the scene and hands over ownership, and reset then destroys it.
  void Discard() {
    for (size_t i = created.size(); i-- > 0;)
      if (Ref<GameObject>(created[i])) {
        auto owned = created[i]->scene()->Release(created[i]);
        owned.reset();
      }
    created.clear();
  }

  static TemplateDoc LoadTemplateJson(const std::string& tpl, std::string& err) {
    auto& cache = TemplateCache();
    // A hit needs no name check, because an entry is stored only after its name passed and its
    // file was read. A failed read is not stored, so the next call tries the file again.
    if (auto it = cache.find(tpl); it != cache.end()) return it->second;
    if (!SafeRelativeName(tpl)) {
      err = "bad template name \"" + tpl + "\"";
      return nullptr;
    }
    auto doc = std::make_shared<json>();
    if (!ReadJsonFile(SceneLoader::TemplatePath(tpl), *doc, err)) return nullptr;
    cache[tpl] = doc;
    return doc;
  }
};

// Runs a build step; a JSON or allocation exception from a case the checks
// above missed becomes a refused load instead of ending the program.
template <class F>
bool Guarded(const std::string& file, std::string& err, F&& step) {
  // Stopping the exception here lets the caller go on to EndBuild and Discard; otherwise
  // BeginBuild would be left without its counterpart.
  try {
    return step();
  } catch (const std::exception& e) {
    err = file + ": " + e.what();
    return false;
  }
}

}  // namespace

std::string SceneLoader::ScenePath(const std::string& name) {
  return Engine::Get().assetsRoot() + "/scenes/" + name + ".json";
}
std::string SceneLoader::TemplatePath(const std::string& path) {
  return Engine::Get().assetsRoot() + "/templates/" + path + ".json";
}
bool SceneLoader::SceneFileExists(const std::string& name) {
  // Scenes sit directly in their folder, so a name with a slash is refused here, while a template
  // name may lead into subfolders.
  return SafeRelativeName(name) && name.find('/') == std::string::npos && fs::exists(ScenePath(name));
}
bool SceneLoader::TemplateExists(const std::string& path) {
  return SafeRelativeName(path) && fs::exists(TemplatePath(path));
}
void SceneLoader::ClearTemplateCache() { TemplateCache().clear(); }

bool SceneLoader::BuildScene(const std::string& name, Scene& scene, std::vector<GameObject*>& roots, std::string& err) {
  if (!SceneFileExists(name)) {
    err = "no scene named \"" + name + "\"";
    return false;
  }
  json doc;
  if (!ReadJsonFile(ScenePath(name), doc, err)) return false;
  return BuildSceneJson(doc, ScenePath(name), scene, roots, err);
}

bool SceneLoader::BuildSceneJson(const json& doc, const std::string& file, Scene& scene,
                                 std::vector<GameObject*>& roots, std::string& err) {
  Budget budget;
  Builder b(scene, budget);
  b.ctx.file = file;
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    err = file + ": a scene needs an \"objects\" array";
    return false;
  }
  Engine& e = Engine::Get();
  e.BeginBuild();
  Scene* sp = &scene;
  // The first part names a root and the rest is searched below it. Roots may share a name: for
  // "World/Spot" a World without Spot is passed over and the next World is tried, whereas plain
  // "World" takes the first.
  b.ctx.resolve = [sp](const std::string& p) -> GameObject* {
    const size_t slash = p.find('/');
    const std::string first = p.substr(0, slash);
    for (GameObject* r : sp->rootObjects()) {
      if (r->name != first) continue;
      if (slash == std::string::npos) return r;
      if (Transform* t = r->transform->Find(p.substr(slash + 1))) return t->gameObject;
    }
    return nullptr;
  };
  const bool ok = Guarded(file, err, [&] {
    for (const json& oj : doc["objects"]) {
      GameObject* go = b.BuildObject(oj, nullptr, "", 0, err);
      if (!go) return false;
      roots.push_back(go);
    }
    if (!b.RunFixups(err)) return false;
    // Runs after the fixups and over the whole scene, so a component finds the references set in
    // the other components too, not just its own.
    for (Component* c : b.components) c->OnAfterLoad();
    return true;
  });
  e.EndBuild();
  if (!ok) {
    b.Discard();
    // The pointers would dangle after Discard. This empties the caller's vector completely,
    // including anything it held before the call.
    roots.clear();
  }
  return ok;
}

// Builds the tree without a parent and attaches it only when complete. There is no RunFixups call
// because BuildTemplateInto has already run the template's own. A null position or rotation keeps
// the pose from the template.
GameObject* SceneLoader::InstantiateTemplate(const std::string& path, const glm::vec3* position,
                                             const glm::quat* rotation, Transform* parent) {
  Engine& e = Engine::Get();
  Scene* scene = parent ? parent->gameObject->scene() : e.activeScene();
  Budget budget;
  Builder b(*scene, budget);
  std::string err;
  e.BeginBuild();
  GameObject* root = nullptr;
  const bool ok = Guarded(TemplatePath(path), err, [&] {
    root = b.BuildTemplateInto(path, nullptr, path, 0, err);
    if (!root) return false;
    for (Component* c : b.components) c->OnAfterLoad();
    return true;
  });
  e.EndBuild();
  if (!ok) {
    b.Discard();
    Log::Error("Instantiate failed", err);
    return nullptr;
  }
  // Attaching comes first because SetPosition and SetRotation take world values and convert them
  // through the parent. With a parent at (2,0,0), unrotated and unscaled, position (5,0,0) becomes
  // local (3,0,0).
  if (parent) root->transform->SetParent(parent, false);
  if (position) root->transform->SetPosition(*position);
  if (rotation) root->transform->SetRotation(*rotation);
  // A root that is inactive, or sits under an inactive parent, is not activated here.
  if (root->activeInHierarchy()) e.ActivateTree(root);
  return root;
}

GameObject* Instantiate(const std::string& templatePath, Transform* parent) {
  return SceneLoader::InstantiateTemplate(templatePath, nullptr, nullptr, parent);
}

GameObject* Instantiate(const std::string& templatePath, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
  return SceneLoader::InstantiateTemplate(templatePath, &position, &rotation, parent);
}

namespace {
// Copies one object, then its children, and records in remap which copy stands for which original.
// The caller redirects references only after the whole tree is done, since a field may refer to an
// object that is cloned later.
GameObject* CloneTree(GameObject* src, Transform* parent, Scene* scene, RefRemap& remap,
                      std::vector<std::pair<Component*, const ClassInfo*>>& clones) {
  GameObject* go = GameObject::Create(src->name, scene);
  go->tag = src->tag;
  go->layer = src->layer;
  go->SetActiveSelfRaw(src->activeSelf());
  if (parent) go->transform->SetParent(parent, false);
  go->transform->SetLocalPosition(src->transform->localPosition());
  go->transform->SetLocalRotation(src->transform->localRotation());
  go->transform->SetLocalScale(src->transform->localScale());
  remap[src] = go;
  remap[src->transform] = go->transform;
  for (auto& c : src->components()) {
    // The copy already has a Transform from Create, and its pose was copied above.
    if (c.get() == src->transform) continue;
    const ClassInfo* info = c->classInfo();
    if (!info || !info->create) {
      Log::Error("Instantiate", "component of \"" + src->name + "\" cannot be copied; skipped");
      continue;
    }
    // Configuration only: a fresh component with the original's registered fields.
    Component* copy = go->AttachComponent(info->create(), info, info->hookMask);
    for (const FieldInfo& f : info->fields) f.copy(copy, c.get());
    copy->SetEnabledRaw(c->enabled());
    remap[c.get()] = copy;
    clones.emplace_back(copy, info);
  }
  for (Transform* ch : src->transform->children()) CloneTree(ch->gameObject, go->transform, scene, remap, clones);
  return go;
}
}  // namespace

GameObject* Instantiate(GameObject* original, Transform* parent) {
  if (!original) return nullptr;
  // Passes the world pose, so the copy stands where the original does even under a different
  // parent. The scale is copied as a local value and does change with the parent.
  return Instantiate(original, original->transform->position(), original->transform->rotation(), parent);
}

GameObject* Instantiate(GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
  if (!original) return nullptr;
  Engine& e = Engine::Get();
  Scene* scene = parent ? parent->gameObject->scene() : e.activeScene();
  RefRemap remap;
  std::vector<std::pair<Component*, const ClassInfo*>> clones;
  e.BeginBuild();
  // The copy stays detached until it is complete. If parent lies inside the original tree,
  // attaching earlier would add the copy to a child list that CloneTree has yet to walk or is
  // walking.
  GameObject* root = CloneTree(original, nullptr, scene, remap, clones);
  for (auto& [c, info] : clones)
    for (auto& f : info->fields)
      if (f.remap) f.remap(c, remap);
  // A separate pass, so OnAfterLoad starts only when the references in all clones have been
  // redirected.
  for (auto& [c, info] : clones) c->OnAfterLoad();
  e.EndBuild();
  if (parent) root->transform->SetParent(parent, false);
  root->transform->SetPosition(position);
  root->transform->SetRotation(rotation);
  if (root->activeInHierarchy()) e.ActivateTree(root);
  return root;
}

// ---------------------------------------------------------------- SceneManager

void SceneManager::LoadScene(const std::string& name) { Engine::Get().RequestLoadScene(name); }

// Does not return null: for an unknown scene the caller gets an operation already marked dropped,
// which is not passed on to the engine.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = name;
  if (!SceneLoader::SceneFileExists(name)) {
    Log::Error("LoadSceneAsync failed", "no scene named \"" + name + "\"");
    op->dropped = true;
    return op;
  }
  Engine::Get().RequestAsyncLoad(op);
  return op;
}

Scene* SceneManager::GetActiveScene() { return Engine::Get().activeScene(); }
bool SceneManager::SceneExists(const std::string& name) { return SceneLoader::SceneFileExists(name); }

}  // namespace ke
