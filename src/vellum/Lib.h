#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"

namespace vellum::net {
class URLRequest;
}
namespace vellum::display {
class Application;
class Sprite;
class Stage;
}  // namespace vellum::display

namespace vellum {

// The platform's process-wide entry points: the root display object on the stage, the
// millisecond timer and the running application.
class Lib {
 public:
  // The root display object, a child of the stage; both are made on first use.
  static core::Ref<display::Sprite> get_current();
  static core::Ref<display::Stage> get_stage();
  // Drops the stage, the root and the application; the next get_current makes new ones
  // (tests, restarts).
  static void reset();

  // Milliseconds since the process started, as a 32-bit integer that wraps: an elapsed time is
  // the wrapping difference of two readings.
  static int32_t getTimer();
  // Replaces the clock (milliseconds, any origin); null restores the system's steady clock.
  static void setTimerSource(core::Callable<int64_t()> source);

  // The running application with its configuration and windows; Application::create
  // installs itself. Null until then.
  static core::Ref<display::Application> get_application();
  static void set_application(const core::Ref<display::Application>& app);

  // Opens the address in the user's web browser. Only http and https addresses are opened,
  // with the desktop's opener started directly with the address as its one argument (never
  // through a shell). Without a desktop, or for any other address, the request is only
  // recorded. The target ("_blank", "_self" ...) names a browser window; a desktop browser
  // ignores it.
  static void getURL(const core::Ref<net::URLRequest>& request, const std::string& target = "");
  // Whether getURL opens the address: "http://" or "https://" and no blank, in any case.
  static bool isWebAddress(const std::string& url);
  struct URLOpening {
    std::string url;
    std::string target;
    // Whether an opener was started.
    bool opened = false;
  };
  // Every request so far, oldest first.
  static const std::vector<URLOpening>& urlRequests();
  // Replaces the desktop opener (url; true when started); null restores the standard one.
  static void setURLOpener(core::Callable<bool(const std::string&)> opener);

  // Shows a folder in the desktop's file browser: the desktop's opener started directly with
  // the path as its one argument (never through a shell). Without a desktop the request is
  // only recorded. The setURLOpener opener, when set, stands in for the desktop here too.
  // Whether the opener started and said it showed the folder.
  static bool openFolder(const std::string& path);
  // Every folder request so far, oldest first (`url` holds the path).
  static const std::vector<URLOpening>& folderRequests();
};

}  // namespace vellum
