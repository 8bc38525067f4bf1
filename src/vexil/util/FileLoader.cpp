/*
 * Starts a URL load and, once it completes, stores the text and calls bakeData, the hook where a
 * subclass turns it into data. A failed load goes to loadError instead and leaves data_dump as it
 * was. bakeData, onBakeFinish and loadError do nothing in this base.
 */
#include "vexil/util/FileLoader.h"

#include "vellum/core/Reflect.h"
#include "vellum/events/Event.h"
#include "vellum/events/IOErrorEvent.h"
#include "vellum/net/URLLoader.h"
#include "vellum/net/URLRequest.h"

namespace com::corvanta::vexil {

using vellum::events::Event;
using vellum::events::IOErrorEvent;

void FileLoader::init() {
  data_path = "../src/data/";
  data_dump.clear();
}

void FileLoader::bakeData() {}

void FileLoader::loadFile(const std::string& name) {
  // Set when the load starts, so it names the latest request even if that one fails or an earlier
  // one finishes after it.
  last_file_name = name;
  auto loader = vellum::core::make<vellum::net::URLLoader>();
  // Weak: a loader that is gone by the time the file arrives is simply not told.
  std::weak_ptr<FileLoader> weak = self<FileLoader>();
  loader->addEventListener(Event::COMPLETE, vellum::events::Listener([weak](Event& e) {
                             if (auto me = weak.lock()) me->processFile(e);
                           }));
  loader->addEventListener(IOErrorEvent::IO_ERROR, vellum::events::Listener([weak](Event& e) {
                             auto me = weak.lock();
                             auto* io = dynamic_cast<IOErrorEvent*>(&e);
                             if (me && io) me->loadError(*io);
                           }));
  // Started only after both listeners are in place, so neither outcome can arrive unheard.
  loader->load(vellum::core::make<vellum::net::URLRequest>(name));
}

void FileLoader::onBakeFinish() {}

void FileLoader::processFile(Event& event) {
  auto* loader = event.targetAs<vellum::net::URLLoader>();
  if (!loader) return;
  // The text must be stored before bakeData runs, as that takes no argument and finds its input
  // here.
  data_dump = loader->data;
  bakeData();
}

void FileLoader::loadError(IOErrorEvent&) {}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::FileLoader, "com.corvanta.vexil.FileLoader",
                    vellum::core::Object) {
  c.field("data_path", &com::corvanta::vexil::FileLoader::data_path)
      .field("data_dump", &com::corvanta::vexil::FileLoader::data_dump)
      .constructor();
}
