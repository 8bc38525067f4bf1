/*
 * Keeps a sprite's animations by name, runs one of them as _curAnim, and sets the sprite's frame
 * by its index in the frame collection. The add methods turn names, prefixes or numbers into such
 * indices and file the list as a KtAnimation. update drives the current animation, whose finish
 * comes back through fireFinishCallback, while set_frameIndex shows a frame and then runs
 * callback. Callbacks may destroy the sprite, so references are held around them. _filedCurrent
 * marks the current animation as the one the map holds; remove, file and clearAnimations reset it,
 * and playOn relies on that.
 */
#include "kite/animation/KtAnimationController.h"

#include <algorithm>

#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/frames/KtFramesCollection.h"
#include "kite/math/KtRandom.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"

namespace kite::animation {

using kite::graphics::frames::KtFrame;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;

namespace {

// The number between a prefix and a postfix of a name, read as the engine reads integers;
// the positions are clamped to the name and swapped when out of order.
bool numberBetween(const std::string& name, size_t prefixLength, size_t postfixLength,
                   int32_t& number) {
  // For "walk12.png" with a prefix of 4 and a postfix of 4, start is 4 and end is 6, so "12" is
  // read.
  const int64_t length = static_cast<int64_t>(name.size());
  int64_t start = std::clamp<int64_t>(static_cast<int64_t>(prefixLength), 0, length);
  int64_t end = std::clamp<int64_t>(length - static_cast<int64_t>(postfixLength), 0, length);
  // Prefix and postfix may overlap in a short name: "ab" with lengths 2 and 2 gives start 2 and
  // end 0, and the swap makes substr take all of "ab" instead of a negative length.
  if (start > end) std::swap(start, end);
  bool ok = false;
  number =
      Num::parseInt(name.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)), &ok);
  return ok;
}

}  // namespace

void KtAnimationController::init(KtSprite* sprite) {
  // -1 stands for no frame set yet.
  frameIndex = -1;
  _sprite = sprite;
  _animations.clear();
}

KtAnimationController::~KtAnimationController() {
  // Animations that outlive their controller (held elsewhere) must not point back at it.
  for (auto& entry : _animations)
    if (entry.second) entry.second->parent = nullptr;
  // The current animation need not be in the map: file may have replaced its entry, or set_curAnim
  // may have brought it from elsewhere.
  if (_curAnim) _curAnim->parent = nullptr;
  if (_prerotated) _prerotated->parent = nullptr;
}

void KtAnimationController::update(double elapsed) {
  // A current animation takes precedence: the sprite's angle is followed only while there is none.
  if (_curAnim)
    _curAnim->update(elapsed);
  else if (_prerotated && _sprite)
    _prerotated->set_angle(_sprite->angle);
}

KtAnimationController& KtAnimationController::copyFrom(const Ref<KtAnimationController>& other) {
  // Both controllers are held because playing and setting the frame below run callbacks, which may
  // drop either one.
  Ref<KtAnimationController> keep = self<KtAnimationController>();
  Ref<KtAnimationController> source = other;
  destroyAnimations();
  for (const auto& [animName, anim] : source->_animations)
    add(animName, anim->_frames, anim->frameRate, anim->looped);
  if (source->_prerotated) createPrerotated();
  if (std::optional<std::string> current = source->get_name()) set_name(current);
  // Comes after set_name, since playing moves the frame; in this order the copy ends on the
  // source's index.
  set_frameIndex(source->frameIndex);
  return *this;
}

void KtAnimationController::createPrerotated(KtAnimationController* controller) {
  destroyAnimations();
  // The owner becomes the animation's parent and its sprite supplies bakedRotationAngle, while the
  // starting angle comes from this controller's own sprite.
  KtAnimationController* owner = controller ? controller : this;
  if (!owner->_sprite || !_sprite) return;
  _prerotated = make<KtPrerotatedAnimation>(owner, owner->_sprite->bakedRotationAngle);
  // A second reference keeps the object alive through set_angle even if _prerotated is cleared
  // meanwhile.
  Ref<KtPrerotatedAnimation> anim = _prerotated;
  anim->set_angle(_sprite->angle);
}

void KtAnimationController::destroyAnimations() {
  clearAnimations();
  clearPrerotated();
}

void KtAnimationController::destroy() {
  destroyAnimations();
  _animations.clear();
  // When destroy is called from inside the callback, the function being run must not be freed
  // under itself. The flag leaves that to fireCallback, once the outermost call has returned.
  if (_firing > 0)
    _releaseCallback = true;
  else
    callback = nullptr;
  _sprite = nullptr;
}

void KtAnimationController::clearPrerotated() {
  // The field is emptied first, so nothing reached from destroy finds a half-destroyed animation
  // here.
  Ref<KtPrerotatedAnimation> old = std::move(_prerotated);
  _prerotated = nullptr;
  if (old) old->destroy();
}

void KtAnimationController::clearAnimations() {
  // Emptied before the animations are destroyed, so nothing reaches a half-cleared map.
  AnimationMap old = std::move(_animations);
  // A moved-from container need not be empty, so it is cleared outright.
  _animations.clear();
  _filedCurrent = nullptr;
  for (auto& entry : old)
    if (entry.second) entry.second->destroy();
  // A current animation that is not in the map is only let go here, not destroyed.
  _curAnim = nullptr;
}

void KtAnimationController::add(const std::string& name, const Ref<FrameList>& frames,
                                int32_t frameRate, bool looped, bool flipX, bool flipY) {
  if (!frames || !_sprite) return;
  const int32_t count = _sprite->numFrames;
  Ref<FrameList> list = frames;
  // The caller's list is shared as it stands unless an entry lies past the sprite's last frame.
  // Then a filtered copy is filed and the caller's list stays unchanged: with 4 frames, {0, 3, 5}
  // becomes {0, 3}.
  if (std::any_of(frames->begin(), frames->end(), [count](int32_t i) { return i >= count; })) {
    list = std::make_shared<FrameList>();
    for (int32_t i : *frames)
      if (i < count) list->push_back(i);
  }
  file(name, list, frameRate, looped, flipX, flipY);
}

void KtAnimationController::remove(const std::string& name) {
  auto it = _animations.find(name);
  if (it == _animations.end()) return;
  // Held across the erase, which may drop the last other reference before destroy is called.
  Ref<KtAnimation> anim = it->second;
  _animations.erase(it);
  // Cleared whichever animation goes, so playOn answers false until the next play sets it again.
  _filedCurrent = nullptr;
  // A destroyed animation has no frames left to show: it stops being current.
  if (_curAnim == anim) _curAnim = nullptr;
  if (anim) anim->destroy();
}

void KtAnimationController::append(const std::string& name, const FrameList& frames) {
  Ref<KtAnimation> anim = getByName(name);
  if (!anim || !anim->_frames || !_sprite) return;
  // The list grows in place, so an animation that is playing takes in the new frames at its next
  // step. Entries past the sprite's last frame are skipped.
  for (int32_t i : frames)
    if (i < _sprite->numFrames) anim->_frames->push_back(i);
}

void KtAnimationController::addByNames(const std::string& name,
                                       const std::vector<std::string>& frameNames,
                                       int32_t frameRate, bool looped, bool flipX, bool flipY) {
  if (!hasCollection()) return;
  auto list = std::make_shared<FrameList>();
  // Unknown names are skipped. If none is found the list stays empty, and file then leaves an
  // earlier animation of this name as it was.
  byNamesHelper(*list, frameNames);
  file(name, list, frameRate, looped, flipX, flipY);
}

void KtAnimationController::appendByNames(const std::string& name,
                                          const std::vector<std::string>& frameNames) {
  Ref<KtAnimation> anim = getByName(name);
  if (!anim || !anim->_frames || !hasCollection()) return;
  byNamesHelper(*anim->_frames, frameNames);
}

void KtAnimationController::addByStringIndices(const std::string& name, const std::string& prefix,
                                               const std::vector<std::string>& indices,
                                               const std::string& postfix, int32_t frameRate,
                                               bool looped, bool flipX, bool flipY) {
  if (!hasCollection()) return;
  auto list = std::make_shared<FrameList>();
  byStringIndicesHelper(*list, prefix, indices, postfix);
  file(name, list, frameRate, looped, flipX, flipY);
}

void KtAnimationController::appendByStringIndices(const std::string& name,
                                                  const std::string& prefix,
                                                  const std::vector<std::string>& indices,
                                                  const std::string& postfix) {
  Ref<KtAnimation> anim = getByName(name);
  if (!anim || !anim->_frames || !hasCollection()) return;
  byStringIndicesHelper(*anim->_frames, prefix, indices, postfix);
}

void KtAnimationController::addByIndices(const std::string& name, const std::string& prefix,
                                         const std::vector<int32_t>& indices,
                                         const std::string& postfix, int32_t frameRate, bool looped,
                                         bool flipX, bool flipY) {
  if (!hasCollection()) return;
  auto list = std::make_shared<FrameList>();
  byIndicesHelper(*list, prefix, indices, postfix);
  file(name, list, frameRate, looped, flipX, flipY);
}

void KtAnimationController::appendByIndices(const std::string& name, const std::string& prefix,
                                            const std::vector<int32_t>& indices,
                                            const std::string& postfix) {
  Ref<KtAnimation> anim = getByName(name);
  if (!anim || !anim->_frames || !hasCollection()) return;
  byIndicesHelper(*anim->_frames, prefix, indices, postfix);
}

// Scans in collection order and returns the first frame whose name has both ends and the wanted
// number between them, or -1. With "walk", 3 and ".png" it finds "walk3.png". Each call is a full
// scan, so addByIndices costs the number of indices times the number of frames.
int32_t KtAnimationController::findSpriteFrame(const std::string& prefix, int32_t index,
                                               const std::string& postfix) {
  if (!hasCollection()) return -1;
  const auto& list = _sprite->frames->frames;
  // The smaller of the two counts, so the scan stays inside the list even if the sprite reports
  // more frames.
  const int32_t count = std::min<int32_t>(_sprite->numFrames, static_cast<int32_t>(list.size()));
  for (int32_t i = 0; i < count; ++i) {
    const auto& frame = list[static_cast<size_t>(i)];
    if (!frame || !frame->name) continue;
    const std::string& frameName = *frame->name;
    if (!frameName.starts_with(prefix) || !frameName.ends_with(postfix)) continue;
    int32_t number = 0;
    if (numberBetween(frameName, prefix.size(), postfix.size(), number) && number == index)
      return i;
  }
  return -1;
}

void KtAnimationController::addByPrefix(const std::string& name, const std::string& prefix,
                                        int32_t frameRate, bool looped, bool flipX, bool flipY) {
  if (!hasCollection()) return;
  FrameRefs found;
  findByPrefix(found, prefix);
  if (found.empty()) return;
  auto list = std::make_shared<FrameList>();
  byPrefixHelper(*list, found, prefix);
  file(name, list, frameRate, looped, flipX, flipY);
}

void KtAnimationController::appendByPrefix(const std::string& name, const std::string& prefix) {
  Ref<KtAnimation> anim = getByName(name);
  if (!anim || !anim->_frames || !hasCollection()) return;
  FrameRefs found;
  findByPrefix(found, prefix);
  if (!found.empty()) byPrefixHelper(*anim->_frames, found, prefix);
}

void KtAnimationController::play(const std::optional<std::string>& name, bool force, bool reversed,
                                 int32_t frame) {
  // No name means no animation: the current one is stopped, which fires no finish callback, and
  // let go.
  if (!name) {
    if (_curAnim) _curAnim->stop();
    _curAnim = nullptr;
    return;
  }
  auto it = _animations.find(*name);
  // An unknown name changes nothing, and the current animation plays on.
  if (it == _animations.end()) return;
  Ref<KtAnimation> anim = it->second;
  Ref<KtAnimationController> keep = mayCallOut() ? self<KtAnimationController>() : nullptr;
  bool oldFlipX = false;
  bool oldFlipY = false;
  // The old flips are noted only when an animation of another name gives way. Replaying the same
  // one leaves both false, so a flipped animation marks the sprite dirty at each play.
  if (_curAnim && _curAnim->name != name) {
    oldFlipX = _curAnim->flipX;
    oldFlipY = _curAnim->flipY;
    _curAnim->stop();
  }
  // Current before it plays, so the frame it starts on reaches the sprite.
  _curAnim = anim;
  _filedCurrent = anim.get();
  anim->play(force, reversed, frame);
  // Uses the local reference and tests _sprite again, because a callback during play may have
  // cleared _curAnim or destroyed the controller.
  if ((oldFlipX != anim->flipX || oldFlipY != anim->flipY) && _sprite) _sprite->dirty = true;
}

// A shortcut for asking again for the animation already running forwards: it has the effect play
// would have without force, but needs no map lookup. It returns false, having changed nothing, in
// any case that needs play itself.
bool KtAnimationController::playOn(std::string_view name) {
  const KtAnimation* cur = _curAnim.get();
  // _filedCurrent is only compared, never dereferenced, so it may outlive what it pointed to. A
  // mismatch means the map may hold another animation under this name.
  if (!cur || cur != _filedCurrent || cur->finished || cur->reversed || !cur->_frames ||
      !cur->name || *cur->name != name)
    return false;
  _curAnim->paused = false;
  if ((cur->flipX || cur->flipY) && _sprite) _sprite->dirty = true;
  return true;
}

void KtAnimationController::reset() {
  if (_curAnim) _curAnim->reset();
}

void KtAnimationController::finish() {
  if (_curAnim) _curAnim->finish();
}

void KtAnimationController::stop() {
  // The animation stays current, so its name can still be read and reset or finish still act on
  // it.
  if (_curAnim) _curAnim->stop();
}

void KtAnimationController::pause() {
  if (_curAnim) _curAnim->pause();
}

void KtAnimationController::resume() {
  if (_curAnim) _curAnim->paused = false;
}

void KtAnimationController::reverse() {
  if (_curAnim) _curAnim->reverse();
}

Ref<KtAnimation> KtAnimationController::getByName(const std::string& name) {
  auto it = _animations.find(name);
  return it == _animations.end() ? nullptr : it->second;
}

void KtAnimationController::randomFrame() {
  if (!_sprite) return;
  // No frame to choose: no remainder by zero and no draw from the generator.
  if (_sprite->frames && _sprite->numFrames <= 0) return;
  // The animation is let go so that its next step does not replace the frame drawn here.
  if (_curAnim) _curAnim->stop();
  _curAnim = nullptr;
  set_frameIndex(kite::KtG::random->int_(0, _sprite->numFrames - 1));
}

void KtAnimationController::fireCallback() {
  if (!callback) return;
  // The callback may destroy the sprite: the controller, the animation and the name it is
  // given stay valid until it returns.
  Ref<KtAnimationController> keep = self<KtAnimationController>();
  const std::optional<std::string> name = _curAnim ? _curAnim->name : std::nullopt;
  // With a current animation this is the position within its list, otherwise the sprite's frame
  // index. The third argument is the frame index in both cases.
  const int32_t number = _curAnim ? _curAnim->curFrame : frameIndex;
  // Counts nested calls, as a callback that sets a frame comes back in here.
  ++_firing;
  try {
    callback(name, number, frameIndex);
  } catch (...) {
    // Without this a throw would leave the count above zero, and a later destroy would put off
    // releasing the callback.
    --_firing;
    throw;
  }
  // Only the outermost call releases the callback. When a nested one returns the count is still 1
  // or more, and the outer call is still running the function.
  if (--_firing == 0 && _releaseCallback) {
    _releaseCallback = false;
    callback = nullptr;
  }
}

void KtAnimationController::fireFinishCallback(const std::string& name) {
  if (!finishCallback) return;
  Ref<KtAnimationController> keep = self<KtAnimationController>();
  // A copy: the callback may replace itself or end the animation that owns the name.
  const FinishCallback call = finishCallback;
  const std::string finished = name;
  call(finished);
}

void KtAnimationController::byNamesHelper(FrameList& list,
                                          const std::vector<std::string>& frameNames) {
  // Callers must have checked hasCollection first, since _sprite and its frames are read here
  // without a test.
  const auto& hash = _sprite->frames->framesHash;
  for (const auto& frameName : frameNames) {
    auto it = hash.find(frameName);
    if (it != hash.end()) list.push_back(getFrameIndex(it->second));
  }
}

void KtAnimationController::byStringIndicesHelper(FrameList& list, const std::string& prefix,
                                                  const std::vector<std::string>& indices,
                                                  const std::string& postfix) {
  std::vector<std::string> names;
  names.reserve(indices.size());
  // Indices are joined as text, so their zeros count: "walk", "01" and ".png" look up "walk01.png"
  // exactly.
  for (const auto& entry : indices) names.push_back(prefix + entry + postfix);
  byNamesHelper(list, names);
}

void KtAnimationController::byIndicesHelper(FrameList& list, const std::string& prefix,
                                            const std::vector<int32_t>& indices,
                                            const std::string& postfix) {
  for (int32_t entry : indices) {
    const int32_t i = findSpriteFrame(prefix, entry, postfix);
    // Indices without a frame are left out and the rest keep the order given, repeats included: 1,
    // 2, 2, 9 with no frame 9 gives three entries.
    if (i != -1) list.push_back(i);
  }
}

void KtAnimationController::byPrefixHelper(FrameList& list, FrameRefs& frames,
                                           const std::string& prefix) {
  if (frames.empty()) return;
  // Only the postfix's length counts, read from the first frame: "walk1.png" gives ".png".
  const std::string& first = *frames.front()->name;
  // The search starts after the prefix, so dots inside it do not count: "hero.walk1.png" with the
  // prefix "hero.walk" gives a postfix of 4.
  const size_t dot = first.find('.', prefix.size());
  const auto postfixLength =
      static_cast<int32_t>(dot == std::string::npos ? 0 : first.size() - dot);
  const auto prefixLength = static_cast<int32_t>(prefix.size());
  // A stable sort, so frames whose names compare equal keep their collection order.
  std::stable_sort(frames.begin(), frames.end(), [&](const auto& a, const auto& b) {
    return KtFrame::sortByName(a, b, prefixLength, postfixLength) < 0;
  });
  for (const auto& frame : frames) list.push_back(getFrameIndex(frame));
}

void KtAnimationController::findByPrefix(FrameRefs& frames, const std::string& prefix) {
  if (!hasCollection()) return;
  // Only named frames get through, which lets byPrefixHelper dereference the name of the first
  // one.
  for (const auto& frame : _sprite->frames->frames)
    if (frame && frame->name && frame->name->starts_with(prefix)) frames.push_back(frame);
}

int32_t KtAnimationController::set_frameIndex(int32_t frame) {
  if (!hasCollection()) return frameIndex;
  const int32_t count = _sprite->numFrames;
  // Nothing to take a remainder by.
  if (count <= 0) return frameIndex;
  // With 8 frames, 10 becomes 2. The remainder keeps its sign, so a negative frame stays negative,
  // fails the range test below and gives the sprite a null frame.
  frame %= count;
  const auto& list = _sprite->frames->frames;
  _sprite->set_frame(frame >= 0 && frame < static_cast<int32_t>(list.size())
                         ? list[static_cast<size_t>(frame)]
                         : nullptr);
  // Stored before the callback runs, because fireCallback passes it on.
  frameIndex = frame;
  fireCallback();
  // The local value is returned: the callback may have destroyed the controller or set another
  // frame, so no member is read after it.
  return frame;
}

std::optional<std::string> KtAnimationController::get_frameName() {
  if (!_sprite || !_sprite->frame) return std::nullopt;
  return _sprite->frame->name;
}

std::optional<std::string> KtAnimationController::set_frameName(
    const std::optional<std::string>& value) {
  if (!value || !hasCollection()) return value;
  const auto& hash = _sprite->frames->framesHash;
  auto it = hash.find(*value);
  if (it == hash.end()) return value;
  Ref<KtFrame> frame = it->second;
  // Reached only for a known name; an unknown one returns above with the current animation still
  // playing.
  if (_curAnim) _curAnim->stop();
  _curAnim = nullptr;
  set_frameIndex(getFrameIndex(frame));
  return value;
}

std::optional<std::string> KtAnimationController::get_name() {
  return _curAnim ? _curAnim->name : std::nullopt;
}

std::optional<std::string> KtAnimationController::set_name(
    const std::optional<std::string>& value) {
  play(value);
  return value;
}

Ref<KtAnimation> KtAnimationController::get_curAnim() {
  return _curAnim;
}

Ref<KtAnimation> KtAnimationController::set_curAnim(const Ref<KtAnimation>& anim) {
  // A copy, since the argument may refer to something that stop, play or a callback changes.
  Ref<KtAnimation> next = anim;
  Ref<KtAnimationController> keep = mayCallOut() ? self<KtAnimationController>() : nullptr;
  if (next != _curAnim) {
    if (_curAnim) _curAnim->stop();
    if (next) next->play();
  }
  // _filedCurrent is left alone, so playOn accepts this animation only if it is the one play last
  // took from the map.
  _curAnim = next;
  return next;
}

bool KtAnimationController::get_paused() {
  return _curAnim ? _curAnim->paused : false;
}

bool KtAnimationController::set_paused(bool value) {
  if (_curAnim) {
    if (value)
      _curAnim->pause();
    else
      _curAnim->paused = false;
  }
  return value;
}

bool KtAnimationController::get_finished() {
  // With no current animation the controller counts as finished, yet get_paused answers false.
  return _curAnim ? _curAnim->finished : true;
}

bool KtAnimationController::set_finished(bool value) {
  // Only true has an effect; false does not set a finished animation going again.
  if (value && _curAnim) _curAnim->finish();
  return value;
}

int32_t KtAnimationController::get_frames() {
  return _sprite ? _sprite->numFrames : 0;
}

int32_t KtAnimationController::getFrameIndex(const Ref<KtFrame>& frame) {
  if (!hasCollection()) return -1;
  const auto& list = _sprite->frames->frames;
  // Compares references, not names: an equal-looking frame from another collection gives -1.
  auto it = std::find(list.begin(), list.end(), frame);
  return it == list.end() ? -1 : static_cast<int32_t>(it - list.begin());
}

void KtAnimationController::file(const std::string& name, const Ref<FrameList>& list,
                                 int32_t frameRate, bool looped, bool flipX, bool flipY) {
  // An empty list files nothing and leaves any earlier animation of that name in place.
  if (list->empty()) return;
  // The new entry may replace the animation now playing. That one stays in _curAnim and runs on
  // until the next play, so playOn must no longer take it for the filed one.
  _filedCurrent = nullptr;
  _animations[name] = make<KtAnimation>(this, name, list, frameRate, looped, flipX, flipY);
}

bool KtAnimationController::hasCollection() const {
  return _sprite && _sprite->frames;
}

}  // namespace kite::animation

VELLUM_DEFINE_CLASS(kite::animation::KtAnimationController, "kite.animation.KtAnimationController",
                    vellum::core::Object) {
  using kite::animation::KtAnimationController;
  // paused and finished go through accessors because the controller holds no such state: they read
  // and change the current animation.
  c.property("frameIndex", &KtAnimationController::frameIndex,
             &KtAnimationController::set_frameIndex)
      .method("set_frameIndex", &KtAnimationController::set_frameIndex)
      .accessor("paused", &KtAnimationController::get_paused, &KtAnimationController::set_paused)
      .accessor("finished", &KtAnimationController::get_finished,
                &KtAnimationController::set_finished)
      .accessor("frames", &KtAnimationController::get_frames)
      .method("randomFrame", &KtAnimationController::randomFrame)
      .method("reset", &KtAnimationController::reset)
      .method("finish", &KtAnimationController::finish)
      .method("stop", &KtAnimationController::stop)
      .method("pause", &KtAnimationController::pause)
      .method("resume", &KtAnimationController::resume)
      .method("reverse", &KtAnimationController::reverse);
}
