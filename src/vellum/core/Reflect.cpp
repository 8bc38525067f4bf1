/*
 * Finds classes and their members by text name. Static initialisers fill one table of ClassInfo
 * pointers, which createInstance looks in; operations on an object start from its getClass() and
 * walk up the bases instead. What the walk finds is a stored closure that converts the values and
 * runs the C++ member. A failed lookup throws an Error, except that findClass gives null, hasField
 * false and getField a null value.
 */
#include "vellum/core/Reflect.h"

#include <algorithm>
#include <unordered_map>

namespace vellum::core {

namespace {
// Local to a function so that it exists when the first static initialiser registers a class,
// whatever order the sources start in. It holds bare pointers: a registered ClassInfo must live as
// long as the process.
std::unordered_map<std::string, const ClassInfo*>& registry() {
  static std::unordered_map<std::string, const ClassInfo*> classes;
  return classes;
}

const ClassInfo::Member& memberOf(const Object& obj, std::string_view name) {
  const auto* m = obj.getClass().findMember(name);
  if (!m) throw Error("No field " + std::string(name) + " on " + obj.getClass().name());
  return *m;
}
}  // namespace

namespace detail {

std::string kindOf(const Dynamic& v) {
  switch (v.kind()) {
    case Dynamic::Kind::Null:
      return "null";
    case Dynamic::Kind::Bool:
      return "bool";
    case Dynamic::Kind::Int:
      return "int";
    case Dynamic::Kind::Float:
      return "float";
    case Dynamic::Kind::String:
      return "string";
    case Dynamic::Kind::Array:
      return "array";
    case Dynamic::Kind::Map:
      return "map";
    case Dynamic::Kind::Object: {
      const auto& o = v.asObject();
      // A value of Object kind may still hold a null reference, which has no class to ask.
      return o ? "object of class " + o->getClass().name() : "null";
    }
  }
  return "value";
}

std::string withArticle(const std::string& kind) {
  if (kind == "null") return kind;
  // Only the first letter counts: "int" gives "an int", "float" gives "a float".
  return (kind.find_first_of("aeiou") == 0 ? "an " : "a ") + kind;
}

void wrongKind(const Object& obj, const std::string& member, const std::string& takes,
               const Dynamic& given) {
  throw Error("Invalid Cast: " + member + " of " + obj.getClass().name() + " takes " +
              withArticle(takes) + ", not " + withArticle(kindOf(given)));
}

}  // namespace detail

std::string ClassInfo::simpleName() const {
  auto dot = _name.rfind('.');
  return dot == std::string::npos ? _name : _name.substr(dot + 1);
}

// Compares addresses, not names, which works because staticClass() hands out the same ClassInfo on
// each call.
bool ClassInfo::isSubclassOf(const ClassInfo& other) const {
  for (const ClassInfo* c = this; c; c = c->_base)
    if (c == &other) return true;
  return false;
}

// The most derived class is searched first, so a name it describes again hides the base's. The
// pointer goes into the class's own vector: adding a member to that class later may invalidate it.
const ClassInfo::Member* ClassInfo::findMember(std::string_view name) const {
  for (const ClassInfo* c = this; c; c = c->_base)
    for (const auto& m : c->_members)
      if (m.name == name) return &m;
  return nullptr;
}

const ClassInfo::Method* ClassInfo::findMethod(std::string_view name) const {
  for (const ClassInfo* c = this; c; c = c->_base)
    for (const auto& [n, m] : c->_methods)
      if (n == name) return &m;
  return nullptr;
}

std::vector<std::string> ClassInfo::memberNames() const {
  std::vector<std::string> out = _base ? _base->memberNames() : std::vector<std::string>{};
  for (const auto& m : _members) out.push_back(m.name);
  return out;
}

// Base {a, b} with derived {b, c} gives a, b, c, though findMethod("b") returns the derived one.
std::vector<std::string> ClassInfo::methodNames() const {
  std::vector<std::string> out = _base ? _base->methodNames() : std::vector<std::string>{};
  for (const auto& entry : _methods)
    if (std::find(out.begin(), out.end(), entry.first) == out.end()) out.push_back(entry.first);
  return out;
}

Ref<Object> ClassInfo::create(const DynamicArray& args) const {
  if (!_factory) throw Error("Class " + _name + " cannot be created by name");
  return _factory(args);
}

const ClassInfo* Reflect::findClass(std::string_view fullName) {
  auto it = registry().find(std::string(fullName));
  return it == registry().end() ? nullptr : it->second;
}

void Reflect::registerClass(const ClassInfo& info) {
  // emplace leaves an existing entry alone, so registering the same ClassInfo again does nothing
  // and a different one under that name reaches the throw.
  auto [it, added] = registry().emplace(info.name(), &info);
  if (added || it->second == &info) return;
  // The root class is registered without a C++ name, so its dotted name stands in.
  auto who = [](const ClassInfo& c) { return c.cppName().empty() ? c.name() : c.cppName(); };
  throw Error("Class name " + info.name() + " is registered twice: by " + who(*it->second) +
              " and by " + who(info));
}

Ref<Object> Reflect::createInstance(std::string_view fullName, const DynamicArray& args) {
  const auto* cls = findClass(fullName);
  if (!cls) throw Error("Class not found: " + std::string(fullName));
  return cls->create(args);
}

bool Reflect::is(const Object* obj, const ClassInfo& cls) {
  return obj && obj->getClass().isSubclassOf(cls);
}

bool Reflect::hasField(const Object& obj, std::string_view name) {
  return obj.getClass().findMember(name) != nullptr;
}

// Null may mean a missing field or one that holds null; hasField tells them apart.
Dynamic Reflect::getField(Object& obj, std::string_view name) {
  const auto* m = obj.getClass().findMember(name);
  return m ? m->get(obj) : Dynamic();
}

void Reflect::setField(Object& obj, std::string_view name, const Dynamic& value) {
  memberOf(obj, name).setField(obj, value);
}

void Reflect::setProperty(Object& obj, std::string_view name, const Dynamic& value) {
  memberOf(obj, name).setProperty(obj, value);
}

// Arguments beyond the method's own count are ignored, and a void method returns a null value.
Dynamic Reflect::callMethod(Object& obj, std::string_view name, const DynamicArray& args) {
  const auto* m = obj.getClass().findMethod(name);
  if (!m) throw Error("No method " + std::string(name) + " on " + obj.getClass().name());
  return (*m)(obj, args);
}

std::vector<std::string> Reflect::fields(const Object& obj) {
  return obj.getClass().memberNames();
}

}  // namespace vellum::core
