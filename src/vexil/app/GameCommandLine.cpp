/*
 * Builds the argument reader that holds the program's name, its usage text and the switches it
 * accepts, sorted into bare flags and options that take a value.
 */
#include "vexil/app/GameCommandLine.h"

namespace com::corvanta::vexil {

vellum::core::ArgReader GameCommandLine::reader() {
  vellum::core::ArgReader reader(
      "evig1",
      "usage: evig1 [-nosplash] [-window WxH | -windowed WxH] [-fullscreen] [-clean] [-mod ID]\n"
      "             [-livereload]\n"
      "  -nosplash     start without the engine's splash\n"
      "  -window WxH   play in a window of W x H pixels (-windowed the same)\n"
      "  -fullscreen   play on the full screen\n"
      "  -clean        start from the default options (deletes the saved ones)\n"
      "  -mod ID       play with the mod in the folder ID of the user folder's mods\n"
      "  -livereload   read the asset manifest again whenever it changes\n");
  // "-livereload" is the asset library's.
  for (const char* f : {"-nosplash", "-clean", "-fullscreen", "-livereload"}) reader.flag(f);
  // These go in as options because a value follows each, an ID or a WxH size; the usage text above
  // lists the same names.
  for (const char* o : {"-mod", "-window", "-windowed"}) reader.option(o);
  return reader;
}

}  // namespace com::corvanta::vexil
