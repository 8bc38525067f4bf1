#pragma once

#include <string>

namespace vellum::system {

// What the display list knows of the machine it runs on.
class Capabilities {
 public:
  // The size of the current mode of the display that holds the first window; 0 when there is
  // no window or no display (headless).
  static double get_screenResolutionX();
  static double get_screenResolutionY();
  // Dots per inch of that display; 72 without one.
  static double get_screenDPI();
  static double get_pixelAspectRatio() { return 1; }
  // The system's name and release, such as "Linux 6.1.0"; the first word names the system.
  static std::string get_os();
  // The user's language as a code such as "en", "de" or "zh-CN", from the locale settings;
  // "en" when none is set.
  static std::string get_language();
};

}  // namespace vellum::system
