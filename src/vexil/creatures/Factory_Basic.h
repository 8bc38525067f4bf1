#pragma once

// Ownership: the data hub owns the factories, from start-up to the end of the program. A
// factory owns its parameter records and its document; it holds the running battle's host
// (ptr_state, the battle screen in play) as a strong link from setStatePtr until clearPointers. The base pools nothing.

#include <memory>
#include <string>
#include <vector>

#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/util/IDestroyable.h"

namespace kite::editors {
class EntityGraphics;
}

namespace com::corvanta::vexil {

class EntityParams;
class IBattleHost;

// The root of the battle factories: the battle screen link, a completion hook, the bake
// protocol by which a factory prepares its data (init, or loadFile and processXML), an optional
// XML source and the named parameter records looked up by name. Factories live from start-up
// to the end of the program; clean resets one between battles.
class Factory_Basic : public vellum::core::Object, public IDestroyable {
  VELLUM_CLASS(Factory_Basic)
 public:
  using Params = std::vector<vellum::core::Ref<EntityParams>>;

  void init() {}

  // Stored by init, cleared by destroy; no factory calls it.
  vellum::core::Callable<void()> callback_finished;
  // The root element of the last document processXML was given.
  vellum::xml::XmlElement myXML;
  std::shared_ptr<Params> list_params = std::make_shared<Params>();
  // The running battle's host, held between setStatePtr (or a subclass's setPointers) and
  // clearPointers.
  vellum::core::Ref<IBattleHost> ptr_state;

  // Releases what the factory holds for the last battle; nothing in the base.
  virtual void clean();
  // Drops the links into the ending battle; subclasses drop theirs too.
  virtual void clearPointers() { ptr_state = nullptr; }
  // Drops the hook and the document, destroys the parameter records, drops the battle link.
  void destroy() override;
  virtual void setStatePtr(const vellum::core::Ref<IBattleHost>& state) { ptr_state = state; }
  // Stores the hook, then bakes.
  virtual void init(const vellum::core::Callable<void()>& callback);
  virtual void bakeData() {}
  // Reads the text asset (at most XmlElement::MAX_BYTES, refused by size before it is read)
  // and processes it. An error of the system's kind is shown through
  // Main.handleError ("Error loading XML file. <message> "); other exceptions pass.
  virtual void loadFile(const std::string& path);
  // The first record of that exact name; none when there is none.
  virtual vellum::core::Ref<EntityParams> getParams(const std::string& name);
  // A copy of that record's graphics; none without a record.
  virtual vellum::core::Ref<kite::editors::EntityGraphics> getGraphics(const std::string& name);
  // The name of that record's graphics; the name itself without a record.
  virtual std::string getGraphicStr(const std::string& name);
  // The base names no sprite class.
  virtual const vellum::core::ClassInfo* getGraphicClass() { return nullptr; }
  virtual void onBakeFinish() {}
  // Parses the text, keeps its first element in myXML, then bakes. A malformed text raises
  // the system's error naming `source`.
  virtual void processXML(const std::string& text, const std::string& source = "xml text");
};

}  // namespace com::corvanta::vexil
