#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "vellum/core/Dynamic.h"

namespace vellum::core {

// What the registry knows of one class: its full dotted name, its base, how to make
// one, and its fields, properties and methods by name.
class ClassInfo {
 public:
  using Factory = std::function<Ref<Object>(const DynamicArray&)>;
  using Getter = std::function<Dynamic(Object&)>;
  using Setter = std::function<void(Object&, const Dynamic&)>;
  using Method = std::function<Dynamic(Object&, const DynamicArray&)>;

  struct Member {
    std::string name;
    Getter get;
    Setter setField;     // stores the value directly
    Setter setProperty;  // through the setter where the class has one
    bool computed = false;  // an accessor: no storage of its own (copies skip it)
  };

  ClassInfo(std::string name, const ClassInfo* base, std::string cppName = std::string())
      : _name(std::move(name)), _base(base), _cppName(std::move(cppName)) {}

  const std::string& name() const { return _name; }
  // The C++ class as its registration wrote it ("kite::math::KtPoint"), for messages.
  const std::string& cppName() const { return _cppName; }
  // The part after the last "." ("kite.KtBasic" → "KtBasic").
  std::string simpleName() const;
  const ClassInfo* base() const { return _base; }
  bool canCreate() const { return static_cast<bool>(_factory); }

  // True for this class and every class derived from it.
  bool isSubclassOf(const ClassInfo& other) const;

  // Searches this class, then its bases.
  const Member* findMember(std::string_view name) const;
  const Method* findMethod(std::string_view name) const;
  // Field names in declaration order, base class first.
  std::vector<std::string> memberNames() const;
  // Method names, base class first, each once (an override keeps its base's place).
  std::vector<std::string> methodNames() const;

  Ref<Object> create(const DynamicArray& args = {}) const;

  // Used by ClassBuilder.
  void setFactory(Factory f) { _factory = std::move(f); }
  void addMember(Member m) { _members.push_back(std::move(m)); }
  void addMethod(std::string name, Method m) {
    _methods.emplace_back(std::move(name), std::move(m));
  }

 private:
  std::string _name;
  const ClassInfo* _base;
  std::string _cppName;
  Factory _factory;
  std::vector<Member> _members;
  std::vector<std::pair<std::string, Method>> _methods;
};

// The reflection registry: one for the process, filled by the classes' static
// initialisers (VELLUM_DEFINE_CLASS).
class Reflect {
 public:
  static const ClassInfo* findClass(std::string_view fullName);
  // A second class under a name already taken raises Error naming both: at start-up, from
  // the static initialisers, the program ends before anything is made by the wrong class.
  static void registerClass(const ClassInfo& info);

  // Errors name the class or member: "Class not found: x.Y", "No field z on x.Y".
  static Ref<Object> createInstance(std::string_view fullName, const DynamicArray& args = {});
  static bool is(const Object* obj, const ClassInfo& cls);
  template <typename T>
  static bool is(const Object* obj) {
    return is(obj, T::staticClass());
  }

  static bool hasField(const Object& obj, std::string_view name);
  // A missing field reads as null.
  static Dynamic getField(Object& obj, std::string_view name);
  static void setField(Object& obj, std::string_view name, const Dynamic& value);
  // Through the property's setter when it has one.
  static Dynamic getProperty(Object& obj, std::string_view name) { return getField(obj, name); }
  static void setProperty(Object& obj, std::string_view name, const Dynamic& value);
  static Dynamic callMethod(Object& obj, std::string_view name, const DynamicArray& args = {});
  static std::vector<std::string> fields(const Object& obj);
};

namespace detail {

template <typename M>
struct MemFn;
template <typename R, typename C, typename... A>
struct MemFn<R (C::*)(A...)> {
  using Class = C;
  using Ret = R;
  static constexpr size_t arity = sizeof...(A);
  using Args = std::tuple<std::remove_cvref_t<A>...>;
};
template <typename R, typename C, typename... A>
struct MemFn<R (C::*)(A...) const> : MemFn<R (C::*)(A...)> {};

template <typename F>
struct FreeFn;
template <typename R, typename... A>
struct FreeFn<R (*)(A...)> {
  using Ret = R;
  static constexpr size_t arity = sizeof...(A);
  using Args = std::tuple<std::remove_cvref_t<A>...>;
};

// The kind of value a C++ type takes from a Dynamic, for messages ("float", "string",
// "object of class kite.KtBasic").
template <typename F>
std::string kindFor() {
  using T = std::remove_cvref_t<F>;
  if constexpr (std::is_same_v<T, bool>) {
    return "bool";
  } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
    return "int";
  } else if constexpr (std::is_floating_point_v<T>) {
    return "float";
  } else if constexpr (std::is_same_v<T, std::string>) {
    return "string";
  } else if constexpr (std::is_same_v<T, Ref<DynamicArray>>) {
    return "array";
  } else if constexpr (std::is_same_v<T, Ref<DynamicMap>>) {
    return "map";
  } else if constexpr (requires { T::element_type::staticClass(); }) {
    return "object of class " + T::element_type::staticClass().name();
  } else {
    return "value of another type";
  }
}

// The kind of a Dynamic's value, for messages.
std::string kindOf(const Dynamic& v);

// A by-name write's value as the member's type; a value of the wrong kind raises an Error
// naming the class, the member and both kinds instead of a bare "Invalid Cast".
[[noreturn]] void wrongKind(const Object& obj, const std::string& member, const std::string& takes,
                            const Dynamic& given);

template <typename F>
F convertFor(const Dynamic& v, const Object& obj, const std::string& member) {
  try {
    return v.as<F>();
  } catch (const Error&) {
    wrongKind(obj, member, kindFor<F>(), v);
  }
}

// Missing trailing arguments take their type's default (0, false, "", null).
template <typename Arg>
Arg argAt(const DynamicArray& args, size_t i) {
  if (i >= args.size()) return Arg{};
  return args[i].template as<Arg>();
}

template <typename T, typename M, size_t... I>
Dynamic invokeMethod(T& obj, M fn, const DynamicArray& args, std::index_sequence<I...>) {
  using Traits = MemFn<M>;
  if constexpr (std::is_void_v<typename Traits::Ret>) {
    (obj.*fn)(argAt<std::tuple_element_t<I, typename Traits::Args>>(args, I)...);
    return Dynamic();
  } else {
    return Dynamic((obj.*fn)(argAt<std::tuple_element_t<I, typename Traits::Args>>(args, I)...));
  }
}

template <typename F, size_t... I>
Dynamic invokeStatic(F fn, const DynamicArray& args, std::index_sequence<I...>) {
  using Traits = FreeFn<F>;
  if constexpr (std::is_void_v<typename Traits::Ret>) {
    fn(argAt<std::tuple_element_t<I, typename Traits::Args>>(args, I)...);
    return Dynamic();
  } else {
    return Dynamic(fn(argAt<std::tuple_element_t<I, typename Traits::Args>>(args, I)...));
  }
}

}  // namespace detail

// Describes a class for the registry, next to the class:
//   see VELLUM_DEFINE_CLASS below.
template <typename T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : _info(info) {}

  // A field read and written directly.
  template <typename C, typename F>
  ClassBuilder& field(std::string name, F C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    auto set = [member, name](Object& o, const Dynamic& v) {
      self(o).*member = detail::convertFor<F>(v, o, name);
    };
    _info.addMember(
        {std::move(name), [member](Object& o) { return Dynamic(self(o).*member); }, set, set});
    return *this;
  }

  // A field with a setter method: by-name property writes call the setter.
  template <typename C, typename F, typename S>
  ClassBuilder& property(std::string name, F C::*member, S setter) {
    static_assert(std::is_base_of_v<C, T>);
    using Arg = std::tuple_element_t<0, typename detail::MemFn<S>::Args>;
    std::string n = name;
    _info.addMember({std::move(name), [member](Object& o) { return Dynamic(self(o).*member); },
                     [member, n](Object& o, const Dynamic& v) {
                       self(o).*member = detail::convertFor<F>(v, o, n);
                     },
                     [setter, n](Object& o, const Dynamic& v) {
                       (self(o).*setter)(detail::convertFor<Arg>(v, o, n));
                     }});
    return *this;
  }

  // A computed property with a getter and an optional setter (nullptr: read-only).
  template <typename G, typename S = std::nullptr_t>
  ClassBuilder& accessor(std::string name, G getter, S setter = nullptr) {
    ClassInfo::Setter set;
    if constexpr (!std::is_same_v<S, std::nullptr_t>) {
      using Arg = std::tuple_element_t<0, typename detail::MemFn<S>::Args>;
      std::string n = name;
      set = [setter, n](Object& o, const Dynamic& v) {
        (self(o).*setter)(detail::convertFor<Arg>(v, o, n));
      };
    } else {
      std::string n = name;
      set = [n](Object&, const Dynamic&) { throw Error("Property " + n + " is read-only"); };
    }
    _info.addMember({std::move(name), [getter](Object& o) { return Dynamic((self(o).*getter)()); },
                     set, set, true});
    return *this;
  }

  template <typename M>
  ClassBuilder& method(std::string name, M fn) {
    _info.addMethod(std::move(name), [fn](Object& o, const DynamicArray& args) {
      return detail::invokeMethod(self(o), fn, args,
                                  std::make_index_sequence<detail::MemFn<M>::arity>{});
    });
    return *this;
  }

  // A static function called by name like a method; the object it is called on is not used.
  template <typename F>
  ClassBuilder& staticMethod(std::string name, F fn) {
    _info.addMethod(std::move(name), [fn](Object&, const DynamicArray& args) {
      return detail::invokeStatic(fn, args, std::make_index_sequence<detail::FreeFn<F>::arity>{});
    });
    return *this;
  }

  // Made by name with make<T>(): no arguments, or the given factory for arguments.
  ClassBuilder& constructor() {
    _info.setFactory([](const DynamicArray&) -> Ref<Object> { return make<T>(); });
    return *this;
  }
  ClassBuilder& constructor(std::function<Ref<T>(const DynamicArray&)> f) {
    _info.setFactory([f](const DynamicArray& a) -> Ref<Object> { return f(a); });
    return *this;
  }

 private:
  static T& self(Object& o) { return static_cast<T&>(o); }
  ClassInfo& _info;
};

namespace detail {
// True when B's reflection hooks are its own, not inherited from a reflected base.
template <typename B>
constexpr bool declaresOwnClass() {
  if constexpr (std::is_same_v<B, Object>)
    return true;
  else
    return std::is_same_v<decltype(&B::describeClass), void (*)(ClassBuilder<B>&)>;
}
}  // namespace detail

template <typename T, typename Base>
const ClassInfo& defineClass(const char* name, const char* cppName,
                             void (*describe)(ClassBuilder<T>&)) {
  // The declared base is the one the registry walks for is(), members and methods.
  static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>,
                "VELLUM_DEFINE_CLASS: the declared base is not a base class of the class");
  static_assert(detail::declaresOwnClass<Base>(),
                "VELLUM_DEFINE_CLASS: the declared base has no VELLUM_CLASS of its own");
  auto* info = new ClassInfo(name, &Base::staticClass(), cppName);  // lives for the process
  ClassBuilder<T> builder(*info);
  describe(builder);
  Reflect::registerClass(*info);
  return *info;
}

}  // namespace vellum::core

#define VELLUM_CAT_(a, b) a##b
#define VELLUM_CAT(a, b) VELLUM_CAT_(a, b)

// Defines the reflection hooks that VELLUM_CLASS declared and registers the class at
// program start. Cls is the C++ class, Name its full dotted name, Base its reflected
// base; the block that follows describes the members through `c` (it is a static
// member function, so private fields can be named). The registration's name is unique in its
// source even when several sources compile as one:
//   VELLUM_DEFINE_CLASS(KtPoint, "kite.math.KtPoint", Object) {
//     c.property("x", &KtPoint::x, &KtPoint::set_x).field("_weak", &KtPoint::_weak);
//     c.method("set", &KtPoint::set).constructor();
//   }
#define VELLUM_DEFINE_CLASS(Cls, Name, Base)                                                 \
  const ::vellum::core::ClassInfo& Cls::staticClass() {                                      \
    static const ::vellum::core::ClassInfo& info =                                           \
        ::vellum::core::defineClass<Cls, Base>(Name, #Cls, &Cls::describeClass);             \
    return info;                                                                             \
  }                                                                                          \
  const ::vellum::core::ClassInfo& Cls::getClass() const {                                   \
    return staticClass();                                                                    \
  }                                                                                          \
  namespace {                                                                                \
  [[maybe_unused]] const bool VELLUM_CAT(vellumRegistered_, __COUNTER__) =                   \
      (Cls::staticClass(), true);                                                            \
  }                                                                                          \
  void Cls::describeClass([[maybe_unused]] ::vellum::core::ClassBuilder<Cls>& c)
