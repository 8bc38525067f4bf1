#pragma once

#include <optional>
#include <string>

#include "vellum/core/Object.h"

namespace vellum::events {
class Event;
class IOErrorEvent;
}  // namespace vellum::events

namespace com::corvanta::vexil {

// Base of the objects that fill themselves from one data file: `loadFile` starts reading,
// the text lands in `data_dump` and `bakeData` turns it into data. The listeners run from the
// event loop, after `loadFile` has returned.
class FileLoader : public vellum::core::Object {
  VELLUM_CLASS(FileLoader)
 public:
  void init();

  // The subclass's data folder; `loadFile` does not put it in front of the name.
  std::string data_path;
  std::optional<std::string> last_file_name;
  std::string data_dump;

  virtual void bakeData();
  virtual void loadFile(const std::string& name);
  virtual void onBakeFinish();
  virtual void processFile(vellum::events::Event& event);
  virtual void loadError(vellum::events::IOErrorEvent& event);
};

}  // namespace com::corvanta::vexil
