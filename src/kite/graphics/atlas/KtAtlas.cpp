/*
 * Packs images into one growing bitmap by means of a binary tree of rectangles. addNode resolves
 * key and pixels, then places the image in the empty root, in a free leaf or in a strip gained by
 * growing the root. Each placement ends in divideNode, which splits the space, copies the pixels
 * and records the node under its key. Growth hangs the old tree into a larger root at the same
 * corner, so placed images do not move. The root may be larger than the bitmap for a while;
 * expandBitmapData catches up before pixels are written.
 */
#include "kite/graphics/atlas/KtAtlas.h"

#include <algorithm>
#include <utility>

#include "kite/KtG.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/atlas/KtNode.h"
#include "kite/graphics/frames/KtAtlasFrames.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/frames/KtTileFrames.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/util/KtBitmapDataUtil.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"

namespace kite::graphics::atlas {

using kite::graphics::frames::KtAtlasFrames;
using kite::graphics::frames::KtTileFrames;
using kite::math::KtPoint;
using kite::math::KtRect;
using kite::system::KtAssets;
using kite::util::KtDestroyUtil;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::display::BitmapData;

namespace {

constexpr double PI = 3.141592653589793;

// Widened before the multiplication, as the product of two large sides can exceed 32 bits.
int64_t area(KtNode& node) {
  return static_cast<int64_t>(node.get_width()) * node.get_height();
}

// A queued entry without a bitmap sorts as an empty image (and is then refused by addNode).
int64_t widthOf(const AtlasQueueEntry& e) {
  return e.bmd ? e.bmd->width() : 0;
}
int64_t heightOf(const AtlasQueueEntry& e) {
  return e.bmd ? e.bmd->height() : 0;
}

// Reduces a 64-bit difference to -1, 0 or 1; a plain cast to int32_t could lose its sign.
int32_t sign(int64_t v) {
  return v < 0 ? -1 : v > 0 ? 1 : 0;
}

}  // namespace

Ref<KtPoint> KtAtlas::defaultMinSize = make<KtPoint>(128.0, 128.0);
Ref<KtPoint> KtAtlas::defaultMaxSize = make<KtPoint>(1024.0, 1024.0);
// Scratch values shared by all atlases. They are set afresh before each use, so nothing may be
// kept in them across calls.
vellum::geom::Matrix KtAtlas::matrix;
vellum::geom::Point KtAtlas::point;

void KtAtlas::init(const std::string& name_, bool powerOfTwo_, int32_t border_, bool rotate,
                   const Ref<KtPoint>& minSize, const Ref<KtPoint>& maxSize) {
  name = name_;
  nodes = std::make_shared<NodeMap>();
  set_powerOfTwo(powerOfTwo_);
  border = border_;
  const Ref<KtPoint>& minS = minSize ? minSize : defaultMinSize;
  const Ref<KtPoint>& maxS = maxSize ? maxSize : defaultMaxSize;
  // The sizes are read before putWeak, after which a pooled point may be reused with other values.
  double minX = minS->x, minY = minS->y, maxX = maxS->x, maxY = maxS->y;
  minS->putWeak();
  maxS->putWeak();
  // The minimum goes first, because set_maxWidth and set_maxHeight refuse values below it. On a
  // new atlas there is no root yet, so these setters store limits without growing anything.
  set_minWidth(Num::toInt(minX));
  set_minHeight(Num::toInt(minY));
  // A maximum that is not above the minimum is replaced by it: minimum 128 and maximum 64 give 128
  // for both.
  set_maxWidth(maxX > minX ? Num::toInt(maxX) : minWidth);
  set_maxHeight(maxY > minY ? Num::toInt(maxY) : minHeight);
  allowRotation = rotate;
  initRoot();
}

Ref<KtNode> KtAtlas::addNode(const kite::system::KtAssets::GraphicSource& source,
                             const std::optional<std::string>& givenKey) {
  using kite::system::KtAssets;
  const std::string key = KtAssets::resolveKey(source, givenKey ? &*givenKey : nullptr);
  // An empty key is refused only when the caller passed none.
  if (!givenKey && key.empty()) return nullptr;
  auto found = nodes->find(key);
  // The match is by key alone and the pixels are not compared, so another image offered under a
  // used key yields the node already there.
  if (found != nodes->end()) return found->second;
  Ref<BitmapData> bitmap = KtAssets::resolveBitmapData(source);
  if (!bitmap) return nullptr;
  if (!root->left) return insertFirstNodeInRoot(bitmap, key);
  if (!root->right) return expand(bitmap, key);
  if (Ref<KtNode> node = tryInsert(bitmap, key)) return node;
  // expand refuses a root that has a second child. The whole tree is therefore hung below a new
  // root of the same size, whose second place is open.
  wrapRoot();
  return expand(bitmap, key);
}

Ref<KtNode> KtAtlas::getNode(const std::string& key) {
  auto found = nodes->find(key);
  return found == nodes->end() ? nullptr : found->second;
}

bool KtAtlas::hasNodeWithName(const std::string& key) {
  return nodes->count(key) > 0;
}

int32_t KtAtlas::getNextPowerOfTwo(double number) {
  int32_t n = Num::toInt(number);
  // A power of two has a single bit set, which n & (n - 1) clears: 64 & 63 is 0, while 100 & 99 is
  // 96.
  if (n > 0 && (n & (n - 1)) == 0) return n;
  // Beyond 2^30 the next power does not fit an int32_t, and the loop below would overflow.
  if (n > (1 << 30)) return INT32_MAX;
  // Starting at 1 makes zero and negative input give 1; 100 gives 128.
  int32_t result = 1;
  while (result < n) result <<= 1;
  return result;
}

Ref<KtAtlasFrames> KtAtlas::getAtlasFrames() {
  if (!_bitmapData || !nodes) return nullptr;
  Ref<KtGraphic> graphic = KtG::bitmap->add(_bitmapData, false, name);
  if (!graphic) return nullptr;
  Ref<KtAtlasFrames> frames = graphic->get_atlasFrames();
  if (!frames) frames = make<KtAtlasFrames>(graphic);
  // Each call looks the collection up again through the cached graphic and skips keys it already
  // has, so asking repeatedly adds just the images placed since.
  for (const auto& entry : *nodes) addNodeToAtlasFrames(entry.second);
  return frames;
}

void KtAtlas::addNodeToAtlasFrames(const Ref<KtNode>& node) {
  Ref<KtGraphic> graphic = KtG::bitmap->get(name);
  // With no graphic cached under the atlas name there is nothing to update yet; getAtlasFrames
  // adds the node later from the node table.
  if (!graphic || !node) return;
  Ref<KtAtlasFrames> frames = graphic->get_atlasFrames();
  if (!frames || !node->filled || frames->framesHash.count(node->key) > 0) return;
  // A node includes the border on its right and bottom side, which the frame leaves out: with
  // border 1, a 32 by 16 image has a 33 by 17 node and a 32 by 16 frame.
  const int32_t w = node->get_width() - border;
  const int32_t h = node->get_height() - border;
  // The rectangle is the region as it lies in the atlas, while the source size is the upright one.
  // A turned 32 by 16 image has a 16 by 32 region, source size 32 by 16, and the angle -90 to undo
  // the clockwise turn.
  frames->addAtlasFrame(KtRect::get(node->get_x(), node->get_y(), w, h),
                        node->rotated ? KtPoint::get(h, w) : KtPoint::get(w, h), KtPoint::get(0, 0),
                        node->key, node->rotated ? -90 : 0);
}

Ref<KtAtlas> KtAtlas::addNodes(const std::vector<Ref<BitmapData>>& bitmaps,
                               const std::vector<std::string>& keys) {
  // Lists of unequal length place nothing, since the pairing of images and keys would be unclear.
  if (keys.size() != bitmaps.size()) return nullptr;
  auto queue = std::make_shared<Queue>();
  queue->reserve(bitmaps.size());
  for (size_t i = 0; i < bitmaps.size(); ++i) queue->push_back({bitmaps[i], keys[i]});
  // Takes the place of a queue begun with createQueue or addToQueue, whose waiting entries are
  // dropped.
  _tempStorage = queue;
  addFromAtlasObjects(*queue);
  return self<KtAtlas>();
}

void KtAtlas::addFromAtlasObjects(Queue& entries) {
  // Stable, so equal entries keep the order they were given in.
  std::stable_sort(entries.begin(), entries.end(),
                   [this](const AtlasQueueEntry& a, const AtlasQueueEntry& b) {
                     return bitmapSorter(a, b) < 0;
                   });
  // Big images go first, so that later small ones can use the leaves left beside them. An image
  // that finds no place is left out; hasNodeWithName tells which keys went in.
  for (const AtlasQueueEntry& entry : entries) addNode(entry.bmd, entry.keyStr);
  _tempStorage = nullptr;
}

int32_t KtAtlas::bitmapSorter(const AtlasQueueEntry& first, const AtlasQueueEntry& second) {
  // With rotation either side may end up as the width, so area decides, largest first. Otherwise
  // width decides, then height. Of 10 by 50 and 20 by 20, the first leads by area (500 against
  // 400) and the second by width.
  if (allowRotation)
    return sign(widthOf(second) * heightOf(second) - widthOf(first) * heightOf(first));
  if (widthOf(first) == widthOf(second)) return sign(heightOf(second) - heightOf(first));
  return sign(widthOf(second) - widthOf(first));
}

Ref<KtAtlas> KtAtlas::createQueue() {
  _tempStorage = std::make_shared<Queue>();
  return self<KtAtlas>();
}

Ref<KtAtlas> KtAtlas::addToQueue(const Ref<BitmapData>& bitmap, const std::string& key) {
  if (!_tempStorage) _tempStorage = std::make_shared<Queue>();
  _tempStorage->push_back({bitmap, key});
  return self<KtAtlas>();
}

Ref<KtAtlas> KtAtlas::generateFromQueue() {
  // Held here: placing ends the queue, which would otherwise free the entries being walked.
  if (Ref<Queue> queue = _tempStorage) addFromAtlasObjects(*queue);
  return self<KtAtlas>();
}

Ref<KtTileFrames> KtAtlas::addNodeWithSpacesAndBorders(const KtAssets::GraphicSource& source,
                                                       const std::optional<std::string>& key,
                                                       const Ref<KtPoint>& tileSize,
                                                       Ref<KtPoint> tileSpacing,
                                                       const Ref<KtPoint>& border,
                                                       const Ref<KtRect>& region) {
  std::string resolved = KtAssets::resolveKey(source, key ? &*key : nullptr);
  if (resolved.empty()) return nullptr;
  // The layout goes into the key as well, so that the same image with another tile size, spacing,
  // border or region can have a node of its own.
  resolved =
      KtG::bitmap->getKeyWithSpacesAndBorders(resolved, tileSize, tileSpacing, border, region);
  Ref<KtNode> node = getNode(resolved);
  // The spaced copy is built only when no node has this key yet; a repeated call goes straight to
  // cutting the frames.
  if (!node) {
    Ref<BitmapData> bitmap = KtAssets::resolveBitmapData(source);
    if (!bitmap) return nullptr;
    Ref<BitmapData> spaced = kite::util::KtBitmapDataUtil::addSpacesAndBorders(
        bitmap, tileSize, tileSpacing, border, region);
    node = addNode(spaced, resolved);
    if (!node) return nullptr;
  }
  if (!border) return node->getTileFrames(tileSize, tileSpacing);
  // Each tile of the spaced image is framed by its border: cut tiles of the bordered size at
  // the given spacing and take the border off, so every tile is the original tile exactly.
  Ref<KtPoint> cutSize = make<KtPoint>(tileSize->x + 2 * border->x, tileSize->y + 2 * border->y);
  // A copy, because the caller's point is widened just below while the cut still needs the given
  // spacing.
  Ref<KtPoint> cutSpacing = tileSpacing ? make<KtPoint>(tileSpacing->x, tileSpacing->y) : nullptr;
  if (tileSpacing) {
    // This writes to the caller's point. Spacing 2 with border 1 becomes 4, the distance between
    // two tiles once their borders are taken off.
    tileSpacing->set_x(tileSpacing->x + 2 * border->x);
    tileSpacing->set_y(tileSpacing->y + 2 * border->y);
  }
  return node->getTileFrames(cutSize, cutSpacing, border);
}

std::string KtAtlas::getLibGdxData() {
  std::string text = "\n" + name + "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
  if (!nodes) return text;
  for (const auto& [key, node] : *nodes) {
    // Turned nodes are listed with their sides swapped back to upright, while xy remains the
    // position in the atlas.
    const int32_t a = node->rotated ? node->get_height() : node->get_width();
    const int32_t b = node->rotated ? node->get_width() : node->get_height();
    text += key;
    text += "\n  rotate: ";
    text += node->rotated ? "true" : "false";
    text += "\n  xy: " + std::to_string(node->get_x()) + ", " + std::to_string(node->get_y());
    text += "\nsize: " + std::to_string(a) + ", " + std::to_string(b);
    text += "\norig: " + std::to_string(a) + ", " + std::to_string(b);
    text += "\n  offset: 0, 0\n  index: -1\n";
  }
  return text;
}

void KtAtlas::destroy() {
  if (Ref<KtGraphic> graphic = KtG::bitmap->get(name)) KtG::bitmap->removeIfNoUse(graphic);
  _tempStorage = nullptr;
  deleteSubtree(root);
  root = nullptr;
  _bitmapData = KtDestroyUtil::dispose(_bitmapData);
  // getAtlasFrames and getLibGdxData test for the missing table and still answer after this;
  // addNode, getNode and hasNodeWithName need an atlas that has one.
  nodes = nullptr;
}

void KtAtlas::clear() {
  deleteSubtree(root);
  // Unlike destroy, this leaves a fresh root of the minimum size, so images can be added again at
  // once.
  initRoot();
  KtG::bitmap->removeByKey(name);
  // Only the reference is let go here; the next placement finds no bitmap and makes a new one.
  _bitmapData = nullptr;
  nodes = std::make_shared<NodeMap>();
}

void KtAtlas::initRoot() {
  int32_t rw = minWidth, rh = minHeight;
  // A minimum of 100 gives a root side of 128. The root starts as one free leaf, with no bitmap
  // made for it yet.
  if (powerOfTwo) {
    rw = getNextPowerOfTwo(rw);
    rh = getNextPowerOfTwo(rh);
  }
  root = makeNode(0, 0, rw, rh);
}

Ref<KtNode> KtAtlas::insertFirstNodeInRoot(const Ref<BitmapData>& bitmap, const std::string& key) {
  if (root->left) return nullptr;
  int32_t w = Num::wrapAdd(bitmap->width(), border);
  int32_t h = Num::wrapAdd(bitmap->height(), border);
  int64_t rw = w, rh = h;
  if (powerOfTwo) {
    rw = getNextPowerOfTwo(static_cast<double>(rw));
    rh = getNextPowerOfTwo(static_cast<double>(rh));
  }
  // The root grows to the image but does not fall below the minimum. With no border and a minimum
  // of 128 by 128, a 50 by 200 image gives 128 by 200, or 128 by 256 with powers of two.
  rw = std::max<int64_t>(minWidth, rw);
  rh = std::max<int64_t>(minHeight, rh);
  // Rounded once more, because the minimum just applied need not be a power of two itself.
  if (powerOfTwo) {
    rw = getNextPowerOfTwo(static_cast<double>(rw));
    rh = getNextPowerOfTwo(static_cast<double>(rh));
  }
  if (!fits(rw, rh)) return nullptr;
  // Resizing in place is possible only because the root has no children, as checked on entry;
  // later growth goes through expandRoot.
  root->set_width(static_cast<int32_t>(rw));
  root->set_height(static_cast<int32_t>(rh));
  return divideNode(root, w, h, needToDivideHorizontally(root, w, h), bitmap, key, false);
}

Ref<KtNode> KtAtlas::tryInsert(const Ref<BitmapData>& bitmap, const std::string& key) {
  int32_t w = Num::wrapAdd(bitmap->width(), border);
  int32_t h = Num::wrapAdd(bitmap->height(), border);
  Ref<KtNode> candidate = findNodeToInsert(w, h);
  bool rotated = false;
  if (allowRotation) {
    Ref<KtNode> turned = findNodeToInsert(h, w);
    // Equal areas keep the upright place.
    if (turned && (!candidate || area(*turned) < area(*candidate))) {
      candidate = turned;
      rotated = true;
      // From here on w and h are the sides as the image will lie in the atlas, which is how
      // divideNode expects them.
      std::swap(w, h);
    }
  }
  if (!candidate) return nullptr;
  return divideNode(candidate, w, h, needToDivideHorizontally(candidate, w, h), bitmap, key,
                    rotated);
}

Ref<KtNode> KtAtlas::findNodeToInsert(int32_t insertWidth, int32_t insertHeight) {
  // Every leaf lies within the root, which the limits bound, so no area cap is needed here.
  KtNode* best = nullptr;
  int64_t bestArea = INT64_MAX;
  auto largeEnough = [&](KtNode* n) {
    return n && n->rect->width >= insertWidth && n->rect->height >= insertHeight;
  };
  // The stack is a member holding raw node pointers, so whatever an earlier walk left must go
  // before the tree is walked again.
  _stack.clear();
  KtNode* node = root.get();
  while (node) {
    if (!node->filled && !node->left && !node->right && largeEnough(node)) {
      int64_t a = area(*node);
      if (a < bestArea) {  // strictly smaller: the first of equal leaves wins
        best = node;
        bestArea = a;
      }
    }
    KtNode* first = node->left.get();
    KtNode* second = node->right.get();
    // Children lie inside their parent, so a subtree whose top is too small cannot contain a
    // fitting leaf and is skipped whole.
    bool firstOk = largeEnough(first), secondOk = largeEnough(second);
    if (firstOk && secondOk) {
      // The second subtree waits while the first is searched. Together with the strict comparison
      // above, this gives ties to the leaf met first.
      _stack.push_back(second);
      node = first;
    } else if (firstOk) {
      node = first;
    } else if (secondOk) {
      node = second;
    } else if (!_stack.empty()) {
      node = _stack.back();
      _stack.pop_back();
    } else {
      node = nullptr;
    }
  }
  return best ? best->self<KtNode>() : nullptr;
}

// Picks the cut that keeps the larger leftover in one piece. For a 100 by 50 image in a 128 by 128
// node, 28 is left across and 78 down, so the answer is false and the strip below keeps the full
// width. Equal leftovers also give false.
bool KtAtlas::needToDivideHorizontally(const Ref<KtNode>& node, int32_t insertWidth,
                                       int32_t insertHeight) {
  return static_cast<int64_t>(node->get_width()) - insertWidth >
         static_cast<int64_t>(node->get_height()) - insertHeight;
}

// Cuts twice: a strip off the node, then the image's place off that strip. A 100 by 50 image in a
// 128 by 128 node at (0, 0), not divided horizontally, gives a first child of 128 by 50 holding
// the image and a 28 by 50 remainder at (100, 0), and a second child of 128 by 78 at (0, 50).
// Leftovers below one pixel get no node, so either place may be null.
Ref<KtNode> KtAtlas::divideNode(const Ref<KtNode>& node, int32_t w, int32_t h,
                                bool divideHorizontally, const Ref<BitmapData>& bitmap,
                                const std::optional<std::string>& key, bool rotated) {
  if (!node) return nullptr;
  const double nx = node->get_x(), ny = node->get_y();
  const double nw = node->get_width(), nh = node->get_height();
  Ref<KtNode> first, second;
  if (divideHorizontally) {
    first = makeNode(nx, ny, w, nh);
    if (nw - w >= 1) second = makeNode(nx + w, ny, nw - w, nh);
  } else {
    first = makeNode(nx, ny, nw, h);
    if (nh - h >= 1) second = makeNode(nx, ny + h, nw, nh - h);
  }
  const double fx = first->get_x(), fy = first->get_y();
  const double fw = first->get_width(), fh = first->get_height();
  // Without a key the place stays unfilled and no pixels are copied; expandRoot and set_powerOfTwo
  // use that to make room for the old tree.
  Ref<KtNode> image = key ? makeNode(fx, fy, w, h, true, *key, rotated) : makeNode(fx, fy, w, h);
  Ref<KtNode> remainder;
  if (divideHorizontally) {
    if (fh - h >= 1) remainder = makeNode(fx, fy + h, w, fh - h);
  } else {
    if (fw - w >= 1) remainder = makeNode(fx + w, fy, fw - w, h);
  }
  first->left = image;
  first->right = remainder;
  node->left = first;
  node->right = second;

  if (key && bitmap) {
    // The root may have outgrown the bitmap, so the bitmap must reach the root's size before
    // anything is written to the new place.
    expandBitmapData();
    if (rotated) {
      // Turned by 90 degrees clockwise: image height wide, image width high.
      matrix.identity();
      matrix.rotate(PI * 0.5);
      // The turn about the origin puts the image at x from -height to 0, so its height is added to
      // bring it back. A 32 by 16 image for a node at x 40 moves by 56 and covers 40 to 56.
      matrix.translate(bitmap->height() + image->get_x(), image->get_y());
      _bitmapData->draw(*bitmap, &matrix);
    } else {
      point.setTo(image->get_x(), image->get_y());
      _bitmapData->copyPixels(*bitmap, bitmap->rect(), point);
    }
    addNodeToAtlasFrames(image);
    (*nodes)[*key] = image;
  }
  return image;
}

void KtAtlas::wrapRoot() {
  Ref<KtNode> old = root;
  root = makeNode(0, 0, old->get_width(), old->get_height());
  root->left = old;
}

Ref<KtNode> KtAtlas::expand(const Ref<BitmapData>& bitmap, const std::string& key) {
  if (root->right) return nullptr;
  const int64_t W = root->get_width(), H = root->get_height();
  int64_t w = Num::wrapAdd(bitmap->width(), border);
  int64_t h = Num::wrapAdd(bitmap->height(), border);

  struct Candidate {
    int64_t width, height;
    int64_t area() const { return width * height; }
  };
  // Candidates are the root sizes after adding the image at the right or below, upright or turned.
  // For a 128 by 128 root and a 100 by 50 image without border they are 228 by 128, 128 by 178,
  // 178 by 128 and 128 by 228. With rotation the two best tie at 22784 pixels, and the image goes
  // to the right, turned.
  Candidate right{W + w, std::max(H, h)};
  Candidate bottom{std::max(W, w), H + h};
  Candidate rightTurned{W + h, std::max(H, w)};
  Candidate bottomTurned{std::max(W, h), H + w};
  if (powerOfTwo) {
    for (Candidate* c : {&right, &bottom, &rightTurned, &bottomTurned}) {
      c->width = getNextPowerOfTwo(static_cast<double>(c->width));
      c->height = getNextPowerOfTwo(static_cast<double>(c->height));
    }
  }
  auto within = [this](const Candidate& c) { return fits(c.width, c.height); };
  const bool rightFits = within(right), bottomFits = within(bottom);
  const bool rightTurnedCounts = allowRotation && within(rightTurned);
  const bool bottomTurnedCounts = allowRotation && within(bottomTurned);
  if (!rightFits && !bottomFits && !rightTurnedCounts && !bottomTurnedCounts) return nullptr;

  // Turning has to be strictly smaller, or the only way that fits; on equal areas the image stays
  // upright.
  const bool turnRight = rightTurnedCounts && (!rightFits || rightTurned.area() < right.area());
  const bool turnBottom =
      bottomTurnedCounts && (!bottomFits || bottomTurned.area() < bottom.area());
  const Candidate rightSide = turnRight ? rightTurned : right;
  const Candidate bottomSide = turnBottom ? bottomTurned : bottom;
  const bool rightUsable = rightFits || turnRight;
  const bool bottomUsable = bottomFits || turnBottom;

  // Equal areas grow to the right.
  const bool growRight = (rightUsable && bottomSide.area() >= rightSide.area()) || !bottomUsable;
  const bool turned = growRight ? turnRight : turnBottom;
  if (turned) std::swap(w, h);
  if (growRight) {
    // Grows to the exact, unrounded size first, so the new strip is just as wide as the image;
    // growth downwards does the same with the height.
    expandRoot(static_cast<double>(W + w), static_cast<double>(std::max(H, h)), true);
  } else {
    expandRoot(static_cast<double>(std::max(W, w)), static_cast<double>(H + h), false);
  }
  // The strip gained by expandRoot is the root's second child, and the image goes into its upper
  // left corner.
  Ref<KtNode> node = divideNode(root->right, static_cast<int32_t>(w), static_cast<int32_t>(h), true,
                                bitmap, key, turned);
  // Only power-of-two rounding makes the chosen size larger; the bitmap follows at the next
  // image copy.
  const Candidate& chosen = growRight ? rightSide : bottomSide;
  expandRoot(static_cast<double>(chosen.width), static_cast<double>(chosen.height), false, true);
  return node;
}

void KtAtlas::expandRoot(double newWidth, double newHeight, bool divideHorizontally,
                         bool decideHowToDivide) {
  const int32_t oldWidth = root->get_width(), oldHeight = root->get_height();
  // The root does not shrink, and a request that changes nothing adds no level to the tree.
  if (newWidth <= oldWidth && newHeight <= oldHeight) return;
  // Never smaller than the old tree, which must fit into the new root whole.
  newWidth = std::max<double>(newWidth, oldWidth);
  newHeight = std::max<double>(newHeight, oldHeight);
  Ref<KtNode> old = root;
  root = makeNode(0, 0, newWidth, newHeight);
  bool horizontal =
      decideHowToDivide ? needToDivideHorizontally(root, oldWidth, oldHeight) : divideHorizontally;
  // Called without a key, this only lays out the space. Its image node, of the old root's size at
  // (0, 0), is then replaced by the old tree.
  divideNode(root, oldWidth, oldHeight, horizontal);
  root->left->left = old;
}

void KtAtlas::expandBitmapData() {
  const int32_t rw = root->get_width(), rh = root->get_height();
  if (_bitmapData && _bitmapData->width() == rw && _bitmapData->height() == rh) return;
  Ref<BitmapData> bitmap = make<BitmapData>(rw, rh, true, 0u);
  if (_bitmapData) {
    point.setTo(0, 0);
    bitmap->copyPixels(*_bitmapData, _bitmapData->rect(), point);
    // The old bitmap can go only after its pixels are copied. set_bitmapData then passes the new
    // one to the cached graphic, which would otherwise keep the disposed one.
    _bitmapData = KtDestroyUtil::dispose(_bitmapData);
  }
  set_bitmapData(bitmap);
}

void KtAtlas::deleteSubtree(const Ref<KtNode>& node) {
  if (!node) return;
  // Children before their parent, first child before second, without recursion: the reverse
  // of a walk that takes each node before its second and then its first subtree.
  std::vector<Ref<KtNode>> order;
  std::vector<Ref<KtNode>> pending{node};
  while (!pending.empty()) {
    Ref<KtNode> n = std::move(pending.back());
    pending.pop_back();
    if (n->left) pending.push_back(n->left);
    if (n->right) pending.push_back(n->right);
    order.push_back(std::move(n));
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it) (*it)->destroy();
}

Ref<BitmapData> KtAtlas::get_bitmapData() {
  return _bitmapData;
}

Ref<BitmapData> KtAtlas::set_bitmapData(const Ref<BitmapData>& value) {
  if (value) {
    // The cached graphic object stays and takes the new pixels, so frames already cut from it
    // remain usable while the atlas grows.
    if (Ref<KtGraphic> graphic = KtG::bitmap->get(name)) graphic->set_bitmap(value);
  }
  _bitmapData = value;
  return value;
}

int32_t KtAtlas::get_width() {
  return root ? root->get_width() : 0;
}

// Grows only: a smaller value changes nothing. The result is the requested width, rounded up under
// powerOfTwo (300 gives 512), even when the limits refuse it, so read get_width for the actual
// size.
int32_t KtAtlas::set_width(int32_t value) {
  if (get_width() < value) {
    if (powerOfTwo) value = getNextPowerOfTwo(value);
    // The new strip on the right becomes the remainder beside the old tree.
    if (root && fits(value, root->get_height()) && root->get_width() < value) {
      expandRoot(value, root->get_height(), false);
    }
  }
  return value;
}

int32_t KtAtlas::get_height() {
  return root ? root->get_height() : 0;
}

// Works as set_width does, including the returned value, which is not proof that the atlas grew.
int32_t KtAtlas::set_height(int32_t value) {
  if (get_height() < value) {
    if (powerOfTwo) value = getNextPowerOfTwo(value);
    // The new strip below becomes the root's second child.
    if (root && fits(root->get_width(), value) && root->get_height() < value) {
      expandRoot(root->get_width(), value, false);
    }
  }
  return value;
}

int32_t KtAtlas::set_minWidth(int32_t value) {
  // A minimum beyond the limits is refused and the old one returned. An accepted one also widens
  // an atlas that is narrower at present.
  if (fitsWidth(value)) {
    minWidth = value;
    if (get_width() < value) set_width(value);
  }
  return minWidth;
}

int32_t KtAtlas::set_minHeight(int32_t value) {
  if (fitsHeight(value)) {
    minHeight = value;
    if (get_height() < value) set_height(value);
  }
  return minHeight;
}

int32_t KtAtlas::set_maxWidth(int32_t value) {
  // Refused below the minimum or the present width, because images already placed cannot be moved
  // to make the atlas smaller.
  if (value >= minWidth && (!root || value >= get_width())) maxWidth = value;
  return maxWidth;
}

int32_t KtAtlas::set_maxHeight(int32_t value) {
  if (value >= minHeight && (!root || value >= get_height())) maxHeight = value;
  return maxHeight;
}

bool KtAtlas::set_powerOfTwo(bool value) {
  // Switching off, or switching on before there is a root, changes only the flag; an existing root
  // keeps its size.
  if (value == powerOfTwo || !value || !root) {
    powerOfTwo = value;
    return value;
  }
  const int32_t oldWidth = root->get_width(), oldHeight = root->get_height();
  const int32_t nw = getNextPowerOfTwo(oldWidth), nh = getNextPowerOfTwo(oldHeight);
  if (nw == oldWidth && nh == oldHeight) {
    powerOfTwo = true;
    return true;
  }
  // The flag stays off when the rounded size breaks a limit, so the caller has to look at the
  // result.
  if (!fits(nw, nh)) return false;
  Ref<KtNode> old = root;
  root = makeNode(0, 0, nw, nh);
  // A root without children holds nothing to keep and is simply replaced. Otherwise the old tree
  // takes the unfilled place that divideNode lays out, as in expandRoot; the bitmap follows at the
  // next placement.
  if (old->left) {
    divideNode(root, oldWidth, oldHeight, needToDivideHorizontally(root, oldWidth, oldHeight));
    root->left->left = old;
  }
  powerOfTwo = true;
  return true;
}

bool KtAtlas::fitsWidth(int64_t width) const {
  // A maximum of 0 or less sets no limit of the atlas's own; the bitmap's largest side applies
  // regardless.
  return (maxWidth <= 0 || width <= maxWidth) && width <= BitmapData::MAX_DIMENSION;
}

bool KtAtlas::fitsHeight(int64_t height) const {
  return (maxHeight <= 0 || height <= maxHeight) && height <= BitmapData::MAX_DIMENSION;
}

bool KtAtlas::fits(int64_t width, int64_t height) const {
  // The sides are tested first, so the product is formed only from values already bounded and
  // cannot overflow.
  return fitsWidth(width) && fitsHeight(height) && width * height <= BitmapData::MAX_PIXELS;
}

Ref<KtNode> KtAtlas::makeNode(double x, double y, double width, double height, bool filled,
                              const std::string& key, bool rotated) {
  return make<KtNode>(KtRect::get(x, y, width, height), self<KtAtlas>(), filled, key, rotated);
}

}  // namespace kite::graphics::atlas

VELLUM_DEFINE_CLASS(kite::graphics::atlas::KtAtlas, "kite.graphics.atlas.KtAtlas",
                    vellum::core::Object) {
  using kite::graphics::atlas::KtAtlas;
  // Sizes and powerOfTwo are written through their setters, which may refuse a value. border is a
  // plain field and should be settled before images are placed, because addNodeToAtlasFrames
  // subtracts the current border from nodes sized with the earlier one.
  c.field("name", &KtAtlas::name)
      .field("border", &KtAtlas::border)
      .property("minWidth", &KtAtlas::minWidth, &KtAtlas::set_minWidth)
      .property("minHeight", &KtAtlas::minHeight, &KtAtlas::set_minHeight)
      .property("maxWidth", &KtAtlas::maxWidth, &KtAtlas::set_maxWidth)
      .property("maxHeight", &KtAtlas::maxHeight, &KtAtlas::set_maxHeight)
      .field("allowRotation", &KtAtlas::allowRotation)
      .property("powerOfTwo", &KtAtlas::powerOfTwo, &KtAtlas::set_powerOfTwo)
      .accessor("width", &KtAtlas::get_width, &KtAtlas::set_width)
      .accessor("height", &KtAtlas::get_height, &KtAtlas::set_height)
      .method("hasNodeWithName", &KtAtlas::hasNodeWithName)
      .method("getNextPowerOfTwo", &KtAtlas::getNextPowerOfTwo)
      .method("destroy", &KtAtlas::destroy)
      .method("clear", &KtAtlas::clear);
}
