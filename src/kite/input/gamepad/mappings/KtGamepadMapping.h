#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "kite/input/gamepad/KtGamepadAnalogStick.h"
#include "kite/input/gamepad/KtGamepadAttachment.h"
#include "kite/input/gamepad/mappings/Manufacturer.h"
#include "vellum/core/Object.h"

namespace kite::input::gamepad::mappings {

// Translates between one controller model's raw control ids and the engine's input ids
// (KtGamepadInputID). The base maps nothing; each model fills in its tables. Sticks point at
// the model's shared descriptions, which a mapping never changes.
class KtGamepadMapping : public vellum::core::Object {
  VELLUM_CLASS(KtGamepadMapping)
 public:
  // One line of a model's table: the raw id of an input id (-1: the model has none). Lines
  // that map back answer getID for their raw id; the others (triggers of some models, tilt,
  // pointer) are one-way.
  struct Row {
    int32_t id;
    int32_t raw;
    bool mapsBack = true;
  };
  using Table = std::span<const Row>;

  // Runs set_attachment (when one is given) and then initValues, both as overridden.
  void init(std::optional<KtGamepadAttachment> attachment = std::nullopt);

  bool supportsMotion = false;
  bool supportsPointer = false;
  vellum::core::Ref<KtGamepadAnalogStick> leftStick;
  vellum::core::Ref<KtGamepadAnalogStick> rightStick;
  KtGamepadAttachment attachment = KtGamepadAttachment::NONE;
  std::optional<Manufacturer> manufacturer;

  virtual void initValues() {}
  // leftStick for LEFT_ANALOG_STICK, rightStick for RIGHT_ANALOG_STICK, else none.
  virtual vellum::core::Ref<KtGamepadAnalogStick> getAnalogStick(int32_t id);
  // The input id of a raw id; NONE when the model has no such control.
  virtual int32_t getID(int32_t rawID);
  // The raw id of an input id; -1 when the model has none.
  virtual int32_t getRawID(int32_t id);
  virtual bool isAxisForMotion(int32_t axisID);
  virtual bool isAxisFlipped(int32_t axisID);
  virtual KtGamepadAttachment set_attachment(KtGamepadAttachment value);

 protected:
  // The raw id of the table's line for the id; -1 when there is none.
  static int32_t rawFromTable(Table table, int32_t id);
  // The id of the first line that maps back from the raw id; NONE when there is none.
  static int32_t idFromTable(Table table, int32_t rawID);
  // For a stick-direction id: the direction button that the description holds now (read at
  // the time of the call); -1 for other ids and for a missing stick.
  static int32_t rawFromSticks(const KtGamepadAnalogStick* left, const KtGamepadAnalogStick* right,
                               int32_t id);
};

}  // namespace kite::input::gamepad::mappings
