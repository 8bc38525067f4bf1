#pragma once

#include <optional>
#include <string>
#include <vector>

#include "vellum/core/Object.h"

namespace vellum::core {
class ClassInfo;
}

namespace kite::system::debug::watch {

// Which class a tracker applies to, which of its variables it shows and which other classes'
// profiles it includes. The lists are kept as given: absent stays absent.
class TrackerProfile : public vellum::core::Object {
  VELLUM_CLASS(TrackerProfile)
 public:
  using Names = std::optional<std::vector<std::string>>;
  using Classes = std::optional<std::vector<const vellum::core::ClassInfo*>>;

  void init(const vellum::core::ClassInfo* objectClass, Names variables = std::nullopt,
            Classes extensions = std::nullopt);

  const vellum::core::ClassInfo* objectClass = nullptr;
  Names variables;
  Classes extensions;

  // "(variables: [x,y] | extensions: null)"; a class in the list by its registered name.
  std::string toString() override;
};

}  // namespace kite::system::debug::watch
