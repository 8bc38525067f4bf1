#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kite/animation/KtAnimation.h"
#include "kite/animation/KtPrerotatedAnimation.h"
#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"

namespace kite {
class KtSprite;
}
namespace kite::graphics::frames {
class KtFrame;
}

namespace kite::animation {

// The animation player of one sprite: its named frame animations (at most one current), or
// the pre-rotated animation of a sheet of baked rotations, which follows the sprite's angle
// while no named animation is current. Every frame change reaches the sprite through
// set_frameIndex, which fires the per-frame callback.
//
// A frame index is a position in the sprite's frame collection; a frame number is a position
// in one animation's frame list (what the per-frame callback reports and sweet spots name).
//
// A callback may destroy the sprite: the controller then ends (no sprite, no animations) and
// what is running stops touching them.
class KtAnimationController : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(KtAnimationController)

 public:
  using FrameList = KtAnimation::FrameList;
  // (animation name, none without a current animation; frame number; frame index).
  using Callback =
      vellum::core::Callable<void(const std::optional<std::string>&, int32_t, int32_t)>;
  using FinishCallback = vellum::core::Callable<void(const std::string&)>;
  using AnimationMap = std::map<std::string, vellum::core::Ref<KtAnimation>, std::less<>>;
  using FrameRefs = std::vector<vellum::core::Ref<kite::graphics::frames::KtFrame>>;

  // The sprite owns the controller; the controller only points back at it.
  void init(KtSprite* sprite);
  ~KtAnimationController() override;

  // Advances the current animation; without one, hands the sprite's angle to the
  // pre-rotated animation.
  virtual void update(double elapsed);
  // The other's animations (names, frames, rates, looping; no flips, no callbacks) through
  // add, its pre-rotated mode, its current animation played here from the start, then its
  // frame index.
  virtual KtAnimationController& copyFrom(const vellum::core::Ref<KtAnimationController>& other);
  // Ends every animation, then makes the pre-rotated one (of the given controller's sprite's
  // rotation step, this one by default) and points it at this sprite's angle.
  virtual void createPrerotated(KtAnimationController* controller = nullptr);
  virtual void destroyAnimations();
  // Ends the animations and lets go of the sprite; the finish callback stays.
  void destroy() override;
  virtual void clearPrerotated();
  // Destroys every filed animation (the current one unstopped) and drops the current one.
  virtual void clearAnimations();

  // The add operations file a new animation under the name only when they found a frame
  // index, replacing (not destroying) one of the same name. All but add need a frame
  // collection.
  //
  // The indices below the sprite's frame count; the caller's list itself when none is
  // dropped, else a copy.
  virtual void add(const std::string& name, const vellum::core::Ref<FrameList>& frames,
                   int32_t frameRate = 30, bool looped = true, bool flipX = false,
                   bool flipY = false);
  // Removes the named animation and destroys it; it stops being current.
  virtual void remove(const std::string& name);
  // The append operations grow the named animation's own list in place.
  virtual void append(const std::string& name, const FrameList& frames);
  virtual void addByNames(const std::string& name, const std::vector<std::string>& frameNames,
                          int32_t frameRate = 30, bool looped = true, bool flipX = false,
                          bool flipY = false);
  virtual void appendByNames(const std::string& name, const std::vector<std::string>& frameNames);
  // Frame names prefix + entry + postfix.
  virtual void addByStringIndices(const std::string& name, const std::string& prefix,
                                  const std::vector<std::string>& indices,
                                  const std::string& postfix, int32_t frameRate = 30,
                                  bool looped = true, bool flipX = false, bool flipY = false);
  virtual void appendByStringIndices(const std::string& name, const std::string& prefix,
                                     const std::vector<std::string>& indices,
                                     const std::string& postfix);
  // Frames found by findSpriteFrame; indices without a frame are skipped.
  virtual void addByIndices(const std::string& name, const std::string& prefix,
                            const std::vector<int32_t>& indices, const std::string& postfix,
                            int32_t frameRate = 30, bool looped = true, bool flipX = false,
                            bool flipY = false);
  virtual void appendByIndices(const std::string& name, const std::string& prefix,
                               const std::vector<int32_t>& indices, const std::string& postfix);
  // The first frame (collection order) whose name is prefix, a number equal to the index and
  // postfix ("run3.png" and "run003.png" alike); -1 when none.
  virtual int32_t findSpriteFrame(const std::string& prefix, int32_t index,
                                  const std::string& postfix);
  // Every named frame beginning with the prefix, ordered by the number after it
  // (walk1, walk2, walk10; a name without a number counts as 0).
  virtual void addByPrefix(const std::string& name, const std::string& prefix,
                           int32_t frameRate = 30, bool looped = true, bool flipX = false,
                           bool flipY = false);
  virtual void appendByPrefix(const std::string& name, const std::string& prefix);

  // Switches to and starts the named animation: none stops the current one (the sprite keeps
  // its frame); an unknown name changes nothing. Marks the sprite dirty when the flips change.
  virtual void play(const std::optional<std::string>& name, bool force = false,
                    bool reversed = false, int32_t frame = 0);
  // What play(name) does when the named animation is the one playing (filed under that name,
  // forwards, unfinished): it plays on. Returns false, changing nothing, in every other case,
  // so a caller that asks every step builds no name and looks nothing up to keep an animation.
  bool playOn(std::string_view name);
  virtual void reset();
  virtual void finish();
  virtual void stop();
  virtual void pause();
  virtual void resume();
  virtual void reverse();
  // None when nothing is filed under the name.
  virtual vellum::core::Ref<KtAnimation> getByName(const std::string& name);
  // Drops the current animation and shows a random frame (from KtG::random). A collection
  // without frames changes nothing.
  virtual void randomFrame();
  virtual void fireCallback();
  virtual void fireFinishCallback(const std::string& name);

  virtual void byNamesHelper(FrameList& list, const std::vector<std::string>& frameNames);
  virtual void byStringIndicesHelper(FrameList& list, const std::string& prefix,
                                     const std::vector<std::string>& indices,
                                     const std::string& postfix);
  virtual void byIndicesHelper(FrameList& list, const std::string& prefix,
                               const std::vector<int32_t>& indices, const std::string& postfix);
  virtual void byPrefixHelper(FrameList& list, FrameRefs& frames, const std::string& prefix);
  virtual void findByPrefix(FrameRefs& frames, const std::string& prefix);

  // With a frame collection: the index modulo the frame count (a negative one stays negative
  // and shows the collection's first frame), shown and reported. Without a collection, or
  // with one holding no frames, nothing changes. Returns the index stored.
  virtual int32_t set_frameIndex(int32_t frame);
  // The name of the sprite's frame; none without a frame.
  virtual std::optional<std::string> get_frameName();
  // Shows the named frame of the collection, dropping the current animation.
  virtual std::optional<std::string> set_frameName(const std::optional<std::string>& value);
  virtual std::optional<std::string> get_name();
  virtual std::optional<std::string> set_name(const std::optional<std::string>& value);
  virtual vellum::core::Ref<KtAnimation> get_curAnim();
  // Stops the old animation and plays the new one before it becomes current, so its first
  // frame reaches the sprite only at its next step.
  virtual vellum::core::Ref<KtAnimation> set_curAnim(const vellum::core::Ref<KtAnimation>& anim);
  virtual bool get_paused();
  virtual bool set_paused(bool value);
  virtual bool get_finished();
  virtual bool set_finished(bool value);
  // The sprite's frame count.
  virtual int32_t get_frames();
  // The position of that frame object in the collection; -1 when absent.
  virtual int32_t getFrameIndex(const vellum::core::Ref<kite::graphics::frames::KtFrame>& frame);

  // The sprite's every step and draw read the current and the pre-rotated animation: first.
  vellum::core::Ref<KtAnimation> _curAnim;
  vellum::core::Ref<KtPrerotatedAnimation> _prerotated;
  int32_t frameIndex = -1;
  // Called for every frame set. It may destroy the sprite, but must not assign `callback`
  // itself while it runs: that would free the running callable.
  Callback callback;
  FinishCallback finishCallback;
  // Owned. The sprite moves it out and back around a change of frames that keeps animations.
  AnimationMap _animations;

 private:
  // Files the list when it holds an index.
  void file(const std::string& name, const vellum::core::Ref<FrameList>& list, int32_t frameRate,
            bool looped, bool flipX, bool flipY);
  bool hasCollection() const;
  bool mayCallOut() const { return callback || finishCallback; }

  KtSprite* _sprite = nullptr;
  // The current animation as play found it in the map; dropped whenever the map changes here.
  const KtAnimation* _filedCurrent = nullptr;
  // Nesting depth of the per-frame callback: a destroy from inside it lets go of the
  // callback only once it has returned, so the running callable is never freed under it.
  int32_t _firing = 0;
  bool _releaseCallback = false;
};

}  // namespace kite::animation
