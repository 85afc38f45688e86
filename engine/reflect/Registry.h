/*
 * Turns member pointers into type-erased records, so that fields can be set from JSON, copied and
 * remapped, and methods called, through a plain Component*. Registry::Class fills a ClassInfo for
 * T, passes it to Insert and wraps the returned pointer in a ClassBuilder; the chained Field and
 * Method calls then write straight into that ClassInfo. The stored lambdas cast Component* down to
 * T unchecked, so a caller must pair a ClassInfo only with objects of its class or of a derived
 * one. An argument travels as a MethodArg and is converted just before the call.
 */
#pragma once
// Class registry: each component class describes itself once, in its own
// source file, with a static Reflect() that calls
//   Registry::Class<Foo, Base>("Foo").Field("speed", &Foo::speed).Method("Go", &Foo::Go);
// Base must be registered first; its fields and methods are copied in, so a
// call by name is a single look-up. A name taken by another class, a class
// registered twice under two names, or a base not registered yet is refused
// with an error (Registry::Errors() lists them); registering the same class
// again under its own name is harmless.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/reflect/JsonFields.h"
#include "engine/time/Coroutine.h"

namespace ke {

class Component;
class GameObject;
class Object;

using MethodArg = std::variant<std::monostate, int, float, std::string, bool, Object*>;
// The order follows the alternatives of MethodArg: Float is 2 here and index 2 there. None pairs
// with std::monostate, which a default-constructed MethodArg holds.
enum class ArgKind { None, Int, Float, String, Bool, Object };

// Plain methods leave routine empty, so test it before use. For a coroutine method call and
// routine are alternatives: each makes its own Coroutine, so using both runs the method twice.
struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component*, const MethodArg&)> call;
  std::function<Coroutine(Component*)> routine;  // set for coroutine methods
};

struct FieldInfo {
  std::string name;
  std::function<bool(Component*, const nlohmann::json&, LoadContext&, std::string& err)> set;
  // Copies the value from a component of the same class (Instantiate).
  std::function<void(Component* to, const Component* from)> copy;
  // Points refs at clones after Instantiate(object); may be empty.
  std::function<void(Component*, const RefRemap&)> remap;
};

struct ClassInfo {
  std::string name;
  const ClassInfo* base = nullptr;
  // std::type_index has no default constructor, so typeid(void) fills the slot until
  // Registry::Class sets the real type.
  std::type_index type = typeid(void);
  // Left empty when the class is abstract or has no default constructor; calling an empty
  // std::function throws, so check it first.
  std::function<std::unique_ptr<Component>()> create;
  uint32_t hookMask = 0;
  bool disallowMultiple = false;
  bool runsFirst = false;  // Awake/OnEnable before the rest of its scene
  // Adding a field can reallocate the vector, so a pointer to an element holds only once the
  // builder chain has finished.
  std::vector<FieldInfo> fields;
  std::unordered_map<std::string, MethodInfo> methods;

  const FieldInfo* FindField(const std::string& n) const;
  const MethodInfo* FindMethod(const std::string& n) const;
  bool IsA(const ClassInfo* other) const;
};

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo* info) : m_info(info) {}

  // C may be a base of T, because &Foo::speed has the type of the class that declares speed, not
  // of Foo. The lambdas capture the member pointer by value and so need nothing from the builder
  // later.
  template <class C, class F>
  ClassBuilder& Field(const std::string& name, F C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = name;
    f.set = [member](Component* c, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
      return FromJson(static_cast<T*>(c)->*member, j, ctx, err);
    };
    static_assert(std::is_copy_assignable_v<F>, "a field must be copyable for Instantiate");
    f.copy = [member](Component* to, const Component* from) {
      static_cast<T*>(to)->*member = static_cast<const T*>(from)->*member;
    };
    // Other field types leave remap empty, so callers must test it before calling.
    if constexpr (kIsRefLike<F>) {
      f.remap = [member](Component* c, const RefRemap& m) { RemapRefs(static_cast<T*>(c)->*member, m); };
    }
    // A name already present, such as one copied in from the base, is replaced where it stands.
    // Names stay unique and the field order does not change.
    for (auto& existing : m_info->fields)
      if (existing.name == name) {
        existing = std::move(f);
        return *this;
      }
    m_info->fields.push_back(std::move(f));
    return *this;
  }

  // The parameter type selects the overload and with it the ArgKind. Two C++ overloads registered
  // under one name do not coexist: the later replaces the earlier.
  template <class C>
  ClassBuilder& Method(const std::string& name, void (C::*m)()) {
    return Add(name, ArgKind::None, [m](Component* c, const MethodArg&) { (static_cast<T*>(c)->*m)(); });
  }
  template <class C>
  ClassBuilder& Method(const std::string& name, void (C::*m)(int)) {
    return Add(name, ArgKind::Int, [m](Component* c, const MethodArg& a) { (static_cast<T*>(c)->*m)(AsInt(a)); });
  }
  template <class C>
  ClassBuilder& Method(const std::string& name, void (C::*m)(float)) {
    return Add(name, ArgKind::Float,
               [m](Component* c, const MethodArg& a) { (static_cast<T*>(c)->*m)(AsFloat(a)); });
  }
  template <class C>
  ClassBuilder& Method(const std::string& name, void (C::*m)(bool)) {
    return Add(name, ArgKind::Bool, [m](Component* c, const MethodArg& a) { (static_cast<T*>(c)->*m)(AsBool(a)); });
  }
  template <class C>
  ClassBuilder& Method(const std::string& name, void (C::*m)(const std::string&)) {
    // The string made by AsString lives until the call returns, so the method must copy it if it
    // wants to keep it.
    return Add(name, ArgKind::String,
               [m](Component* c, const MethodArg& a) { (static_cast<T*>(c)->*m)(AsString(a)); });
  }
  template <class C>
  ClassBuilder& Method(const std::string& name, void (C::*m)(std::string)) {
    return Add(name, ArgKind::String,
               [m](Component* c, const MethodArg& a) { (static_cast<T*>(c)->*m)(AsString(a)); });
  }
  template <class C>
  ClassBuilder& Method(const std::string& name, void (C::*m)(GameObject*)) {
    return Add(name, ArgKind::Object,
               [m](Component* c, const MethodArg& a) { (static_cast<T*>(c)->*m)(AsGameObject(a)); });
  }
  // Coroutine methods can be started by name and invoked by name.
  template <class C>
  ClassBuilder& Method(const std::string& name, Coroutine (C::*m)()) {
    MethodInfo mi;
    mi.name = name;
    mi.routine = [m](Component* c) { return (static_cast<T*>(c)->*m)(); };
    // Makes a fresh coroutine on each call and hands it over to run on the component, whereas
    // routine returns it to the caller. The MethodArg is ignored and arg stays None.
    mi.call = [m](Component* c, const MethodArg&) { StartRoutine(c, (static_cast<T*>(c)->*m)()); };
    m_info->methods[name] = std::move(mi);
    return *this;
  }
  ClassBuilder& RunsFirst() {
    m_info->runsFirst = true;
    return *this;
  }

 private:
  // Assigning a whole new MethodInfo also clears an inherited routine, so a plain method that
  // replaces a coroutine of the same name is not started as one.
  ClassBuilder& Add(const std::string& name, ArgKind kind, std::function<void(Component*, const MethodArg&)> f) {
    MethodInfo mi;
    mi.name = name;
    mi.arg = kind;
    mi.call = std::move(f);
    m_info->methods[name] = std::move(mi);
    return *this;
  }
  static int AsInt(const MethodArg& a);
  static float AsFloat(const MethodArg& a);
  static bool AsBool(const MethodArg& a);
  static std::string AsString(const MethodArg& a);
  static GameObject* AsGameObject(const MethodArg& a);
  static void StartRoutine(Component* c, Coroutine r);
  // Not owned. The builder dereferences it unchecked, so it must stay valid for the whole chain.
  ClassInfo* m_info;
};

class Registry {
 public:
  template <class T, class Base>
  static ClassBuilder<T> Class(const std::string& name);

  static const ClassInfo* Find(const std::string& name);
  static const ClassInfo* FindByType(std::type_index type);
  static std::vector<const ClassInfo*> All();
  // Registrations refused so far, "Name: why", in order.
  static const std::vector<std::string>& Errors();

  // Internal.
  static ClassInfo* Insert(std::unique_ptr<ClassInfo> info, std::type_index baseType);

 private:
  static ClassInfo* Refuse(std::unique_ptr<ClassInfo> info, const std::string& why);
};

// Helpers shared by the builder's method adapters.
int MethodArgToInt(const MethodArg& a);
float MethodArgToFloat(const MethodArg& a);
bool MethodArgToBool(const MethodArg& a);
std::string MethodArgToString(const MethodArg& a);
GameObject* MethodArgToGameObject(const MethodArg& a);
void StartCoroutineOn(Component* c, Coroutine r);

template <class T>
int ClassBuilder<T>::AsInt(const MethodArg& a) { return MethodArgToInt(a); }
template <class T>
float ClassBuilder<T>::AsFloat(const MethodArg& a) { return MethodArgToFloat(a); }
template <class T>
bool ClassBuilder<T>::AsBool(const MethodArg& a) { return MethodArgToBool(a); }
template <class T>
std::string ClassBuilder<T>::AsString(const MethodArg& a) { return MethodArgToString(a); }
template <class T>
GameObject* ClassBuilder<T>::AsGameObject(const MethodArg& a) { return MethodArgToGameObject(a); }
template <class T>
void ClassBuilder<T>::StartRoutine(Component* c, Coroutine r) { StartCoroutineOn(c, std::move(r)); }

}  // namespace ke

#include "engine/scene/Component.h"

namespace ke {

// Defined after Component.h is included because the base checks and the conversion to
// unique_ptr<Component> need the complete type; further up, Component is only declared.
template <class T, class Base>
ClassBuilder<T> Registry::Class(const std::string& name) {
  static_assert(std::is_base_of_v<Component, T>);
  static_assert(std::is_base_of_v<Base, T> || std::is_same_v<Base, T>);
  auto info = std::make_unique<ClassInfo>();
  info->name = name;
  info->type = typeid(T);
  info->hookMask = HookMaskOf<T>();
  // if constexpr drops the lambda for classes where new T() would not compile, so an abstract base
  // can still be registered for its fields and methods.
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
    info->create = [] { return std::unique_ptr<Component>(new T()); };
  info->disallowMultiple = kDisallowMultipleOf<T>;
  // Base goes along as a type_index, not a name, so it is matched by C++ type whatever name it was
  // registered under.
  return ClassBuilder<T>(Insert(std::move(info), typeid(Base)));
}

}  // namespace ke
