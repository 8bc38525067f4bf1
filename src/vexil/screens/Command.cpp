/*
 * Keeps a script command's attributes as text and interprets them only when get is called. get
 * first picks one side of a conditional or aspect form, then parses what is left as the requested
 * type. The choice is made anew on each call, so one attribute can give different values as the
 * input condition or the cutscene's wide flag changes.
 */
#include "vexil/screens/Command.h"

#include <cmath>
#include <optional>
#include <vector>

#include "vellum/core/Ascii.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/GameInput.h"
#include "vexil/screens/State_Cutscene.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

using vellum::core::Dynamic;
using vellum::core::Num;

namespace {

std::optional<std::string> piece(const std::vector<std::string>& pieces, size_t index) {
  if (index < pieces.size()) return pieces[index];
  return std::nullopt;
}

}  // namespace

void Command::init(const std::string& commandName, const Properties& props) {
  name = commandName;
  properties = props;
}

Dynamic Command::get(const std::string& attribute, const std::string& type,
                     const State_Cutscene* cutscene) const {
  auto found = properties.find(attribute);
  if (found == properties.end() || found->second.empty()) return Dynamic();
  std::optional<std::string> text = found->second;
  const bool typed = type == "int" || type == "float" || type == "bool";
  if (typed && text->find("if_") != std::string::npos) {
    // "if_x_5_9" splits into "if", "x", "5" and "9": 5 when condition x holds, otherwise 9. A
    // missing piece ends as null, and no part may itself contain an underscore.
    const auto pieces = Conventions::split(*text, '_');
    const auto condition = piece(pieces, 1);
    text = condition && GameInput::testScreenCondition(*condition) ? piece(pieces, 2)
                                                                   : piece(pieces, 3);
  }
  if (text && text->find('?') != std::string::npos) {
    const auto pieces = Conventions::split(*text, '?');
    const bool wide = cutscene && cutscene->USING_WIDE_SCREEN;
    // "16x9?10:20" gives 10 on a wide screen and 20 otherwise; "16x9?10" gives null when not wide.
    // An unknown aspect counts as not holding.
    const bool holds = (pieces[0] == "16x9" && wide) || (pieces[0] == "4x3" && !wide);
    const std::string choice = pieces.size() > 1 ? pieces[1] : std::string();
    if (choice.find(':') != std::string::npos) {
      const auto choices = Conventions::split(choice, ':');
      text = holds ? choices[0] : choices[1];
    } else {
      text = holds ? std::optional<std::string>(choice) : std::nullopt;
    }
  }
  if (!text) return Dynamic();
  if (type == "string") return Dynamic(*text);
  if (type == "int") {
    // The one integer rule keeps the low 32 bits, so eight hex digits read as a signed value.
    bool ok = false;
    const int32_t value = Num::parseInt(*text, &ok);
    return ok ? Dynamic(value) : Dynamic();
  }
  if (type == "float") return Dynamic(Num::parseFloat(*text));
  // Any other text is false, not null, unlike an int that fails to parse.
  if (type == "bool") return Dynamic(vellum::core::Ascii::lower(*text) == "true" || *text == "1");
  return Dynamic();
}

// Properties come out in key order, as the map sorts them; the command's own name is left out.
std::string Command::toString() {
  std::string out = "Command[";
  for (const auto& [key, value] : properties) out += key + ":" + value + " ";
  return out + "]";
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Command, "com.corvanta.vexil.Command",
                    vellum::core::Object) {}
