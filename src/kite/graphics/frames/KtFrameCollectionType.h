#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace kite::graphics::frames {

// The kind under which a graphic files its frame collections. USER carries a name of its
// user's own; two values are equal when their kinds and names are.
class KtFrameCollectionType {
 public:
  enum class Kind : int32_t { IMAGE = 0, TILES = 1, ATLAS = 2, FONT = 3, USER = 4, FILTER = 5 };

  static const KtFrameCollectionType IMAGE;
  static const KtFrameCollectionType TILES;
  static const KtFrameCollectionType ATLAS;
  static const KtFrameCollectionType FONT;
  static const KtFrameCollectionType FILTER;
  static KtFrameCollectionType USER(std::string name) {
    return KtFrameCollectionType(Kind::USER, std::move(name));
  }

  explicit KtFrameCollectionType(Kind kind, std::string name = std::string())
      : _kind(kind), _name(std::move(name)) {}

  Kind kind() const { return _kind; }
  int32_t index() const { return static_cast<int32_t>(_kind); }
  // The carried name of a USER kind; empty for the others.
  const std::string& name() const { return _name; }
  // The kind's name: "IMAGE", ..., "USER", "FILTER".
  std::string toString() const;

  bool operator==(const KtFrameCollectionType&) const = default;
  std::strong_ordering operator<=>(const KtFrameCollectionType&) const = default;

 private:
  Kind _kind;
  std::string _name;
};

inline const KtFrameCollectionType KtFrameCollectionType::IMAGE{Kind::IMAGE};
inline const KtFrameCollectionType KtFrameCollectionType::TILES{Kind::TILES};
inline const KtFrameCollectionType KtFrameCollectionType::ATLAS{Kind::ATLAS};
inline const KtFrameCollectionType KtFrameCollectionType::FONT{Kind::FONT};
inline const KtFrameCollectionType KtFrameCollectionType::FILTER{Kind::FILTER};

}  // namespace kite::graphics::frames
