/*
 * Keeps the table of reflected classes and looks them up by name or by C++ type. Insert either
 * files a record in both maps or hands it to Refuse, which logs the reason and sets the record
 * aside. A derived class takes copies of its base's fields and methods, so base classes must be
 * registered first and be complete by then. The MethodArg helpers at the end turn a variant
 * argument into the type a method expects, with a neutral value when there is no conversion.
 */
#include "engine/reflect/Registry.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace ke {

namespace {
// byName owns the accepted records and byType only points at them, so an entry must not leave
// byName while byType still refers to it.
struct Tables {
  std::map<std::string, std::unique_ptr<ClassInfo>> byName;
  std::unordered_map<std::type_index, ClassInfo*> byType;
  std::vector<std::unique_ptr<ClassInfo>> refused;
  std::vector<std::string> errors;
};
Tables& T() {
  // Built on first use, so registration works even from static initialisers that run early.
  static Tables t;
  return t;
}
}  // namespace

const FieldInfo* ClassInfo::FindField(const std::string& n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* ClassInfo::FindMethod(const std::string& n) const {
  auto it = methods.find(n);
  return it == methods.end() ? nullptr : &it->second;
}

// Walks from the class itself up its base chain, so a class is its own kind, and a null argument
// gives false.
bool ClassInfo::IsA(const ClassInfo* other) const {
  for (const ClassInfo* c = this; c; c = c->base)
    if (c == other) return true;
  return false;
}

// All checks run before either map is written, so a refused class leaves no trace in them. The
// returned pointer is never null, whether the record was accepted, refused or already there.
ClassInfo* Registry::Insert(std::unique_ptr<ClassInfo> info, std::type_index baseType) {
  auto& t = T();
  auto existing = t.byName.find(info->name);
  if (existing != t.byName.end()) {
    // The same class registered again (tests re-run registration) keeps its record.
    if (existing->second->type == info->type) return existing->second.get();
    return Refuse(std::move(info), "the name is taken by another class");
  }
  if (auto same = t.byType.find(info->type); same != t.byType.end())
    return Refuse(std::move(info), "the class is already registered as \"" + same->second->name + "\"");
  // A class directly under Component, or one that names itself as base, has no parent record to
  // inherit from.
  const bool rootBase = baseType == std::type_index(typeid(Component)) || baseType == info->type;
  if (!rootBase) {
    auto bt = t.byType.find(baseType);
    // Without its base the class would silently lack the base's fields and methods.
    if (bt == t.byType.end()) return Refuse(std::move(info), "its base class is not registered yet");
    info->base = bt->second;
    // These are copies: fields added to the base later do not reach this class.
    info->fields = bt->second->fields;
    info->methods = bt->second->methods;
    // The flag is inherited, and a derived class cannot switch it off.
    info->runsFirst = info->runsFirst || bt->second->runsFirst;
  }
  // Taken before the move below empties info.
  ClassInfo* raw = info.get();
  t.byType[info->type] = raw;
  t.byName[info->name] = std::move(info);
  return raw;
}

ClassInfo* Registry::Refuse(std::unique_ptr<ClassInfo> info, const std::string& why) {
  Log::Error("Class registration refused", "\"" + info->name + "\": " + why);
  auto& t = T();
  t.errors.push_back(info->name + ": " + why);
  // The builder still writes into the record; it is kept apart and never found.
  t.refused.push_back(std::move(info));
  // The record itself sits on the heap, so this pointer stays valid when the list of refused
  // records grows.
  return t.refused.back().get();
}

const std::vector<std::string>& Registry::Errors() { return T().errors; }

const ClassInfo* Registry::Find(const std::string& name) {
  auto& t = T();
  auto it = t.byName.find(name);
  return it == t.byName.end() ? nullptr : it->second.get();
}

const ClassInfo* Registry::FindByType(std::type_index type) {
  auto& t = T();
  auto it = t.byType.find(type);
  return it == t.byType.end() ? nullptr : it->second;
}

// The map is ordered, so the classes come out sorted by name.
std::vector<const ClassInfo*> Registry::All() {
  std::vector<const ClassInfo*> out;
  for (auto& [n, c] : T().byName) out.push_back(c.get());
  return out;
}

int MethodArgToInt(const MethodArg& a) {
  if (auto* i = std::get_if<int>(&a)) return *i;
  // The cast cuts off the fraction: 2.9 gives 2 and -2.9 gives -2.
  if (auto* f = std::get_if<float>(&a)) return int(*f);
  if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
  return 0;
}
float MethodArgToFloat(const MethodArg& a) {
  if (auto* f = std::get_if<float>(&a)) return *f;
  if (auto* i = std::get_if<int>(&a)) return float(*i);
  return 0.0f;
}
// Only bool and int arguments convert; a float or a string gives false.
bool MethodArgToBool(const MethodArg& a) {
  if (auto* b = std::get_if<bool>(&a)) return *b;
  if (auto* i = std::get_if<int>(&a)) return *i != 0;
  return false;
}
std::string MethodArgToString(const MethodArg& a) {
  if (auto* s = std::get_if<std::string>(&a)) return *s;
  return {};
}
GameObject* MethodArgToGameObject(const MethodArg& a) {
  // The cast yields null when the object is some other kind, such as a component.
  if (auto* o = std::get_if<Object*>(&a)) return dynamic_cast<GameObject*>(*o);
  return nullptr;
}
void StartCoroutineOn(Component* c, Coroutine r) { Engine::Get().StartCoroutine(c, std::move(r)); }

}  // namespace ke
