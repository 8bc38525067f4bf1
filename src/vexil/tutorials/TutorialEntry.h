#pragma once

#include <optional>
#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vexil/util/IDestroyable.h"

namespace kite::math {
class KtPoint;
}

namespace com::corvanta::vexil {

// One page of a tutorial: its looked-up title and text with the placeholders put in, whether
// it is a speech page (a title "TALK_<speaker>[_<emote>]") and where the popup points and
// places its box. The class-wide placeholder tables put hero names and hot key labels into
// page texts; they are built once a party exists and again when a hero joins.
class TutorialEntry : public vellum::core::Object, public IDestroyable {
  VELLUM_CLASS(TutorialEntry)
 public:
  // A line arrow's target: the kind of thing and its name.
  struct Arrow {
    std::string type;
    std::string value;
    bool operator==(const Arrow&) const = default;
  };
  using PointRef = vellum::core::Ref<kite::math::KtPoint>;

  void init(const std::string& title = std::string(), const std::string& text = std::string(),
            std::optional<Arrow> arrow1 = std::nullopt, std::optional<Arrow> arrow2 = std::nullopt,
            const PointRef& offset = nullptr, const PointRef& tut_arrow_point = nullptr,
            const std::string& tut_arrow_facing = std::string(),
            const std::string& tut_arrow_target_type = std::string(),
            const std::string& tut_arrow_target_value = std::string(),
            const PointRef& tut_box_size = nullptr, const PointRef& tut_box_pos = nullptr,
            bool tut_arrow_mouse_over = false);

  bool isSpeech = false;
  // A "TALKSYMBOLS" speech page outside plus mode.
  bool symbols = false;
  std::string emote;
  std::string speaker;
  std::string title;
  std::string text;
  std::string orig_text;
  std::string orig_title;
  // Speech pages: the title after its first "_", and that up to its next "_".
  std::string orig_speaker;
  std::string orig_speaker_no_emote;
  std::optional<Arrow> arrow1;
  std::optional<Arrow> arrow2;
  PointRef tut_arrow_point;
  PointRef tut_box_size;
  PointRef tut_box_pos;
  std::string tut_arrow_facing;
  std::string tut_arrow_target_type;
  std::string tut_arrow_target_value;
  bool tut_arrow_mouse_over = false;
  PointRef offset;

  virtual std::string getOrigSpeaker() { return orig_speaker; }
  // Drops the arrows, points and offset; the class tables stay.
  void destroy() override;
  // Looks the title and text keys up again and puts the placeholders in.
  virtual void updateText();
  // The portrait's name: upper-cased, then the table's; unknown names come back upper-cased.
  virtual std::string getSpeakerImg(const std::string& s);
  // The shown name: the table's, else the name as passed.
  virtual std::string getSpeaker(const std::string& s);
  // Every placeholder replaced, each in one left-to-right pass that never looks again at
  // what it put in (a hero named "$MCG" stays "$MCG").
  virtual std::string fixText(const std::string& s);
  // "TutEntry{<title key>,<text key>}"
  std::string toString() override;

  // The placeholders and, at the same index, their replacements.
  static std::vector<std::string> flags;
  static std::vector<std::string> things;
  // The tables hold a complete build.
  static bool _arrays_exist;

  // Rebuilds the tables from the party of the hub; without force only until a build has
  // completed. Without a party the fixed placeholders stay with no replacements. A build
  // refreshes the pages of the party screen's buckets.
  static void makeArrays(bool force = false);
  // Back to the unbuilt tables of start-up.
  static void resetStatics();
};

}  // namespace com::corvanta::vexil
