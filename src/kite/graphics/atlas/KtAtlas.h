#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kite/graphics/atlas/AtlasQueueEntry.h"
#include "kite/system/KtAssets.h"
#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"
#include "vellum/geom/Matrix.h"
#include "vellum/geom/Point.h"

namespace kite::math {
class KtPoint;
class KtRect;
}  // namespace kite::math
namespace kite::graphics::frames {
class KtAtlasFrames;
class KtTileFrames;
}  // namespace kite::graphics::frames
namespace vellum::display {
class BitmapData;
}

namespace kite::graphics::atlas {

class KtNode;

// Packs images one at a time into a single bitmap that grows right or down as needed, up to
// its maximum size. A tree of nodes covers the atlas: every stored image sits in a filled leaf
// named by its key, with `border` empty pixels kept to its right and below. The image's pixels
// are copied in when it is placed, so the caller may free its own bitmap right after.
//
// A maximum of 0 or less means no limit of its own; the platform's largest bitmap (its side
// and its pixel count) still bounds the atlas, so an image that would need more is refused
// like one beyond the maximum.
class KtAtlas : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(KtAtlas)

 public:
  using NodeMap = std::map<std::string, vellum::core::Ref<KtNode>>;
  using Queue = std::vector<AtlasQueueEntry>;

  static vellum::core::Ref<kite::math::KtPoint> defaultMinSize;
  static vellum::core::Ref<kite::math::KtPoint> defaultMaxSize;
  // Scratch transform and destination of the pixel copies, shared by all atlases.
  static vellum::geom::Matrix matrix;
  static vellum::geom::Point point;

  // Missing sizes take the defaults; a maximum not above the minimum falls back to the
  // minimum, and a minimum above the maximum in force stays at the default.
  void init(const std::string& name, bool powerOfTwo = false, int32_t border = 1,
            bool rotate = false, const vellum::core::Ref<kite::math::KtPoint>& minSize = nullptr,
            const vellum::core::Ref<kite::math::KtPoint>& maxSize = nullptr);

  // Always starts at 0, 0 with the atlas's size; null after destroy.
  vellum::core::Ref<KtNode> root;
  // Also the key of the atlas's graphic in the bitmap cache.
  std::string name;
  // The image nodes placed since the last clear, by key; null after destroy.
  vellum::core::Ref<NodeMap> nodes;
  int32_t border = 1;
  // Write the limits through their setters, which keep minimum ≤ maximum.
  int32_t minWidth = 128;
  int32_t minHeight = 128;
  int32_t maxWidth = 1024;
  int32_t maxHeight = 1024;
  bool allowRotation = false;
  // Write through set_powerOfTwo.
  bool powerOfTwo = false;
  // The pending queue; null when none is open.
  vellum::core::Ref<Queue> _tempStorage;

  // Places the image of a graphic source (a bitmap, an image class or an asset id) under the
  // key, which is resolved from the source when not given (a bitmap has no key of its own, so
  // none gives null). A key already stored gives its node and the new image is ignored; a
  // source without a bitmap gives null, and so does an image that does not fit within the
  // limits, which leaves the stored images as they were.
  virtual vellum::core::Ref<KtNode> addNode(const kite::system::KtAssets::GraphicSource& source,
                                            const std::optional<std::string>& key = std::nullopt);
  virtual vellum::core::Ref<KtNode> getNode(const std::string& key);
  virtual bool hasNodeWithName(const std::string& key);
  // The smallest power of two not below the truncated number (1 for 0 and below); INT32_MAX
  // above 2^30, where no 32-bit power of two is left, which every limit refuses.
  virtual int32_t getNextPowerOfTwo(double number);
  // The frame collection of the atlas's cached graphic (put into the bitmap cache under the
  // atlas's name when missing) with a frame for every stored image; none while the atlas has
  // no bitmap.
  virtual vellum::core::Ref<kite::graphics::frames::KtAtlasFrames> getAtlasFrames();
  // Adds the node's frame when the cached graphic has atlas frames that lack it.
  virtual void addNodeToAtlasFrames(const vellum::core::Ref<KtNode>& node);

  // Places the images, matched with the keys by position, largest first; none (and nothing
  // placed) when the lists differ in length. Images that do not fit are skipped.
  virtual vellum::core::Ref<KtAtlas> addNodes(
      const std::vector<vellum::core::Ref<vellum::display::BitmapData>>& bitmaps,
      const std::vector<std::string>& keys);
  // Sorts the entries in place with bitmapSorter, places each and ends the queue.
  virtual void addFromAtlasObjects(Queue& entries);
  // Below 0 puts the first entry first: larger areas first with rotation, else wider and then
  // taller first.
  virtual int32_t bitmapSorter(const AtlasQueueEntry& first, const AtlasQueueEntry& second);
  virtual vellum::core::Ref<KtAtlas> createQueue();
  virtual vellum::core::Ref<KtAtlas> addToQueue(
      const vellum::core::Ref<vellum::display::BitmapData>& bitmap, const std::string& key);
  // Places the queued images together; nothing without a queue.
  virtual vellum::core::Ref<KtAtlas> generateFromQueue();
  // Places the image re-cut with spaced and bordered tiles under a key of its own for that
  // layout, and returns its tiles. A given border enlarges the caller's spacing point by twice
  // the border. None when the key or bitmap cannot be resolved or the image does not fit.
  virtual vellum::core::Ref<kite::graphics::frames::KtTileFrames> addNodeWithSpacesAndBorders(
      const kite::system::KtAssets::GraphicSource& source, const std::optional<std::string>& key,
      const vellum::core::Ref<kite::math::KtPoint>& tileSize,
      vellum::core::Ref<kite::math::KtPoint> tileSpacing,
      const vellum::core::Ref<kite::math::KtPoint>& border = nullptr,
      const vellum::core::Ref<kite::math::KtRect>& region = nullptr);
  // The layout as LibGDX atlas text; sizes are the nodes' full sides, border included.
  virtual std::string getLibGdxData();

  // Frees the bitmap and drops the tree, the node table and the queue; the atlas is not used
  // again.
  void destroy() override;
  // Back to an empty atlas of the minimum size with the same settings; the queue stays.
  virtual void clear();

  // Steps of the packer.
  virtual void initRoot();
  virtual vellum::core::Ref<KtNode> insertFirstNodeInRoot(
      const vellum::core::Ref<vellum::display::BitmapData>& bitmap, const std::string& key);
  // Into the smallest free leaf that holds the image (turned, with rotation, when that leaf is
  // smaller).
  virtual vellum::core::Ref<KtNode> tryInsert(
      const vellum::core::Ref<vellum::display::BitmapData>& bitmap, const std::string& key);
  // The free leaf of smallest area holding width × height; the first met among equals.
  virtual vellum::core::Ref<KtNode> findNodeToInsert(int32_t insertWidth, int32_t insertHeight);
  // True when more room is left across than down.
  virtual bool needToDivideHorizontally(const vellum::core::Ref<KtNode>& node, int32_t insertWidth,
                                        int32_t insertHeight);
  // Splits the node around a width × height area at its corner and, with a key, makes that area
  // the image's node (copying the image in when a bitmap is given too).
  virtual vellum::core::Ref<KtNode> divideNode(
      const vellum::core::Ref<KtNode>& node, int32_t insertWidth, int32_t insertHeight,
      bool divideHorizontally,
      const vellum::core::Ref<vellum::display::BitmapData>& bitmap = nullptr,
      const std::optional<std::string>& key = std::nullopt, bool rotated = false);
  virtual void wrapRoot();
  // Grows the atlas right or down by the image, whichever gives the smaller atlas.
  virtual vellum::core::Ref<KtNode> expand(
      const vellum::core::Ref<vellum::display::BitmapData>& bitmap, const std::string& key);
  // Puts the old tree at the top left of a larger root; never shrinks the root.
  virtual void expandRoot(double newWidth, double newHeight, bool divideHorizontally,
                          bool decideHowToDivide = false);
  // Gives the bitmap the root's size, keeping its pixels.
  virtual void expandBitmapData();
  // Destroys the node's subtree, children before their parent.
  virtual void deleteSubtree(const vellum::core::Ref<KtNode>& node);

  virtual vellum::core::Ref<vellum::display::BitmapData> get_bitmapData();
  virtual vellum::core::Ref<vellum::display::BitmapData> set_bitmapData(
      const vellum::core::Ref<vellum::display::BitmapData>& value);
  virtual int32_t get_width();
  // Grows the root to the right; the result is the value asked for (rounded up to a power of
  // two with powerOfTwo), also when it was not applied.
  virtual int32_t set_width(int32_t value);
  virtual int32_t get_height();
  virtual int32_t set_height(int32_t value);
  // The setters of the limits refuse values that would break minimum ≤ maximum or cut the
  // current size, and return the value in force.
  virtual int32_t set_minWidth(int32_t value);
  virtual int32_t set_minHeight(int32_t value);
  virtual int32_t set_maxWidth(int32_t value);
  virtual int32_t set_maxHeight(int32_t value);
  // Turning it on rounds the atlas's sides up to powers of two; refused (false) when that
  // would exceed the maximum.
  virtual bool set_powerOfTwo(bool value);

 protected:
  vellum::core::Ref<vellum::display::BitmapData> _bitmapData;

 private:
  bool fitsWidth(int64_t width) const;
  bool fitsHeight(int64_t height) const;
  // Within the limits and within the platform's largest bitmap.
  bool fits(int64_t width, int64_t height) const;
  vellum::core::Ref<KtNode> makeNode(double x, double y, double width, double height,
                                     bool filled = false, const std::string& key = "",
                                     bool rotated = false);
  // The free-leaf search's stack, kept between calls.
  std::vector<KtNode*> _stack;
};

}  // namespace kite::graphics::atlas
