#pragma once

// What game-drive's --finger and --texts reports say, read back for the tests that drive the
// keys' finger: where the finger of each layer stood, its widget and the tooltip it raised.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace fingerReport {

struct Box {
  double x = 0, y = 0, w = 0, h = 0;
};

// Where the finger of the dialog or screen named stood at one --finger step, and the tooltip it
// showed then (an empty title for none).
struct FingerAt {
  std::string widget;
  Box on, hand, tip;
  std::string title;
};

inline Box box(const std::string& place, const std::string& size) {
  Box b;
  std::sscanf(place.c_str(), "%lf,%lf", &b.x, &b.y);
  std::sscanf(size.c_str(), "%lfx%lf", &b.w, &b.h);
  return b;
}

// The rest of a --finger line after its layer: the widget and, unless none, its box and the
// hand's.
inline FingerAt fingerFrom(std::istringstream& words) {
  FingerAt at;
  std::string place, size, hand, handSize;
  words >> at.widget >> place >> size >> hand >> handSize;
  if (at.widget != "none") {
    at.on = box(place, size);
    at.hand = box(hand.substr(hand.find('=') + 1), handSize);
  }
  return at;
}

inline std::vector<FingerAt> fingers(const std::string& out, const std::string& layer) {
  std::vector<FingerAt> found;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string kind, name;
    words >> kind >> name;
    if (name != layer) continue;
    if (kind == "finger") {
      found.push_back(fingerFrom(words));
    } else if (kind == "tooltip" && !found.empty()) {
      std::string place, size;
      words >> place >> size;
      found.back().tip = box(place, size);
      const size_t quote = line.find('"');
      found.back().title = line.substr(quote + 1, line.rfind('"') - quote - 1);
    }
  }
  return found;
}

inline bool overlaps(const Box& a, const Box& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The tooltip beside the widget (within the finger's width of it) and off the finger.
inline void standsBy(const FingerAt& at, const std::string& step) {
  const double gapX = std::max({0.0, at.tip.x - (at.on.x + at.on.w), at.on.x - (at.tip.x + at.tip.w)});
  const double gapY = std::max({0.0, at.tip.y - (at.on.y + at.on.h), at.on.y - (at.tip.y + at.tip.h)});
  EXPECT_TRUE(gapX <= at.hand.w && gapY <= at.hand.w)
      << step << ": the tooltip at " << at.tip.x << "," << at.tip.y << " stands away from "
      << at.widget << " at " << at.on.x << "," << at.on.y;
  EXPECT_FALSE(overlaps(at.tip, at.hand)) << step << ": the tooltip covers the finger";
}

// Drawn by its widget, whole and off it: within two pixels of one of its sides and level with
// it along that side (left or right of it, or above or below it, turned to point at it).
inline void drawnBy(const FingerAt& at, const std::string& step) {
  const double gapX =
      std::max({0.0, at.hand.x - (at.on.x + at.on.w), at.on.x - (at.hand.x + at.hand.w)});
  const double gapY =
      std::max({0.0, at.hand.y - (at.on.y + at.on.h), at.on.y - (at.hand.y + at.hand.h)});
  const bool level = at.hand.y < at.on.y + at.on.h && at.on.y < at.hand.y + at.hand.h;
  const bool inLine = at.hand.x < at.on.x + at.on.w && at.on.x < at.hand.x + at.hand.w;
  EXPECT_TRUE((level && gapX <= 2) || (inLine && gapY <= 2))
      << step << ": the hand at " << at.hand.x << "," << at.hand.y << " stands away from "
      << at.widget << " at " << at.on.x << "," << at.on.y;
  EXPECT_FALSE(level && inLine) << step << ": the hand lies over " << at.widget;
}

// One --finger report: the finger of each layer, the screen's first, the dialog on top last.
struct Layer : FingerAt {
  std::string name;
};

inline std::vector<std::vector<Layer>> fingerReports(const std::string& out, const std::string& screen) {
  std::vector<std::vector<Layer>> reports;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string kind, name;
    words >> kind >> name;
    if (kind != "finger") continue;
    Layer layer;
    static_cast<FingerAt&>(layer) = fingerFrom(words);
    layer.name = name;
    if (layer.name == screen || reports.empty()) reports.emplace_back();
    reports.back().push_back(layer);
  }
  return reports;
}

// The texts of each --texts report, in order: a report is a run of "text" lines.
inline std::vector<std::vector<std::string>> textReports(const std::string& out) {
  std::vector<std::vector<std::string>> reports;
  bool inReport = false;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    const bool text = line.rfind("text ", 0) == 0;
    if (text && !inReport) reports.emplace_back();
    if (text) reports.back().push_back(line);
    inReport = text;
  }
  return reports;
}

// The number in the quoted text of the report's uncovered widget `id` read by `format`, -1 for
// none.
inline int numberIn(const std::vector<std::string>& report, const std::string& id, const char* format) {
  for (const std::string& line : report) {
    std::istringstream words(line);
    std::string kind, name;
    words >> kind >> name;
    if (name != id || line.find("covered=no") == std::string::npos) continue;
    int n = -1;
    const size_t quote = line.find('"');
    if (quote != std::string::npos && std::sscanf(line.c_str() + quote + 1, format, &n) == 1)
      return n;
  }
  return -1;
}

}  // namespace fingerReport
