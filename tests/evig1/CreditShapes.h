#pragma once

// The shapes of a mod's credits the game-drive table rolls and the credits bench times: long
// rolling and fading credits, fading credits one after another, thousands at once, on timings of
// their own, with an image or a link each.

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace creditShapes {

struct Shape {
  const char* what;
  int credits, lines;
  // The credit's attributes; "W" stands for 4 seconds a credit before it, "A" for 0 and 1 in
  // turn, "E" for a millisecond a credit before it.
  std::string attributes;
  // Seconds of the roll, from the opening, until all of it has shown.
  int seconds;
  // What the credit holds before its title.
  std::string inner = std::string();
};

// `backers` fading credits one after another, `atOnce` shown at once.
inline std::vector<Shape> all(int backers, int atOnce) {
  return {
      {"rolling", 1, 1000, "", (600 + 35 + 1000 * 22) / 30 + 5},
      {"fading", 1, 1000, " end_fade=\"true\" wait=\"1\" time=\"2\"", 21 + 1000 * 22 / 30 + 5},
      {"a fading credit a backer", backers, 1,
       " end_fade=\"true\" wait=\"W\" time=\"1\" wait_out=\"1\" time_out=\"1\"",
       20 + 4 * backers + 5},
      {"fading, 30 lines each", 100, 30,
       " end_fade=\"true\" wait=\"W\" time=\"1\" wait_out=\"1\" time_out=\"1\"",
       20 + 4 * 100 + 30},
      {"fading with no wait", atOnce, 1, " end_fade=\"true\"", 25},
      {"fading in at once over a second, shown", atOnce, 1,
       " end_fade=\"true\" time=\"1\" wait_out=\"10\" time_out=\"1\"", 23},
      {"fading, 30 lines each, at once", 100, 30, " end_fade=\"true\"", 30},
      {"fading, 30 lines each, on two timings in turn", 100, 30,
       " end_fade=\"true\" wait=\"A\" time=\"1\" wait_out=\"10\" time_out=\"1\"", 23},
      {"fading, each on its own timing", atOnce, 1,
       " end_fade=\"true\" wait=\"E\" time=\"1\" wait_out=\"10\" time_out=\"1\"", 23},
      {"fading, an image each, on two timings in turn", atOnce, 10,
       " end_fade=\"true\" wait=\"A\" time=\"1\" wait_out=\"10\" time_out=\"1\"", 23,
       "<img value=\"emblem\" folder=\"_hd/ui/credits\" y_off=\"150\"/>"},
      {"fading, a link each, at once", atOnce, 1,
       " end_fade=\"true\" time=\"1\" wait_out=\"10\" time_out=\"1\"", 23,
       "<text value=\"\" website=\"example.org\" url=\"https://example.org/\"/>"},
  };
}

// The shape's credits, without the file's root.
inline std::string credits(const Shape& shape) {
  std::ostringstream out;
  for (int c = 0; c < shape.credits; ++c) {
    std::string attributes = shape.attributes;
    for (const auto& [token, wait] :
         {std::pair<std::string, std::string>{"\"W\"", std::to_string(4 * c)},
          {"\"A\"", std::to_string(c % 2)}, {"\"E\"", std::to_string(c / 1000.0)}})
      if (const size_t w = attributes.find(token); w != std::string::npos)
        attributes.replace(w, 3, "\"" + wait + "\"");
    out << "<credit" << attributes << ">" << shape.inner << "<title value=\"Credit " << c + 1
        << "\"/>";
    for (int l = 1; l <= shape.lines; ++l)
      out << "<text value=\"Line " << l << " of credit " << c + 1 << "\"/>";
    out << "</credit>";
  }
  return out.str();
}

}  // namespace creditShapes
