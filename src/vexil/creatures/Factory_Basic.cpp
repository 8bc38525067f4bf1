/*
 * Gives the battle factories their common base: a list of named parameter records and the ways a
 * factory receives its data. Both ways end in the virtual bakeData: init goes straight there,
 * while loadFile reads a text asset and hands it to processXML, which fills myXML first. The
 * look-ups by name go through getParams.
 */
#include "vexil/creatures/Factory_Basic.h"

#include "kite/editors/EntityGraphics.h"
#include "vellum/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vexil/creatures/EntityParams.h"
#include "vexil/util/IGameHost.h"

namespace com::corvanta::vexil {

void Factory_Basic::clean() {}

void Factory_Basic::destroy() {
  callback_finished = nullptr;
  myXML = vellum::xml::XmlElement();
  if (list_params) {
    // Each record is destroyed before the list lets go of it, so its graphics are released even if
    // another link keeps the record alive.
    for (const auto& p : *list_params)
      if (p) p->destroy();
    list_params->clear();
  }
  ptr_state = nullptr;
}

void Factory_Basic::init(const vellum::core::Callable<void()>& callback) {
  callback_finished = callback;
  bakeData();
}

void Factory_Basic::loadFile(const std::string& path) {
  // The try spans processXML as well, so an Error thrown by a subclass's bakeData is also reported
  // as a loading error.
  try {
    // Data files are documents: no larger than one may be, told before it is read.
    auto text = vellum::Assets::getText(path, vellum::xml::XmlElement::MAX_BYTES);
    if (!text) throw vellum::core::Error("there is no text asset " + path);
    processXML(*text, path);
  } catch (const vellum::core::Error& e) {
    IGameHost::get().handleError("Error loading XML file. " + std::string(e.what()) + " ",
                                 "Factory_Basic.loadFile()");
  }
}

void Factory_Basic::processXML(const std::string& text, const std::string& source) {
  auto document = vellum::xml::XmlElement::parse(text, source);
  myXML = document.firstElement();
  bakeData();
}

vellum::core::Ref<EntityParams> Factory_Basic::getParams(const std::string& name) {
  if (!list_params) return nullptr;
  for (const auto& p : *list_params)
    if (p && p->name && *p->name == name) return p;
  return nullptr;
}

vellum::core::Ref<kite::editors::EntityGraphics> Factory_Basic::getGraphics(
    const std::string& name) {
  auto p = getParams(name);
  return p && p->graphics ? p->graphics->copy() : nullptr;
}

std::string Factory_Basic::getGraphicStr(const std::string& name) {
  auto p = getParams(name);
  // A record without graphics is treated like a missing one; graphics without a name give an empty
  // string.
  if (!p || !p->graphics) return name;
  return p->graphics->name.value_or("");
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Factory_Basic, "com.corvanta.vexil.Factory_Basic",
                    vellum::core::Object) {
  c.constructor();
}
