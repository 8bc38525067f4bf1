#include "vellum/core/Reflect.h"

#include <unordered_map>

namespace vellum::core {

namespace {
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

std::string ClassInfo::simpleName() const {
  auto dot = _name.rfind('.');
  return dot == std::string::npos ? _name : _name.substr(dot + 1);
}

bool ClassInfo::isSubclassOf(const ClassInfo& other) const {
  for (const ClassInfo* c = this; c; c = c->_base)
    if (c == &other) return true;
  return false;
}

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

Ref<Object> ClassInfo::create(const DynamicArray& args) const {
  if (!_factory) throw Error("Class " + _name + " cannot be created by name");
  return _factory(args);
}

const ClassInfo* Reflect::findClass(std::string_view fullName) {
  auto it = registry().find(std::string(fullName));
  return it == registry().end() ? nullptr : it->second;
}

void Reflect::registerClass(const ClassInfo& info) {
  registry()[info.name()] = &info;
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

Dynamic Reflect::callMethod(Object& obj, std::string_view name, const DynamicArray& args) {
  const auto* m = obj.getClass().findMethod(name);
  if (!m) throw Error("No method " + std::string(name) + " on " + obj.getClass().name());
  return (*m)(obj, args);
}

std::vector<std::string> Reflect::fields(const Object& obj) {
  return obj.getClass().memberNames();
}

}  // namespace vellum::core
