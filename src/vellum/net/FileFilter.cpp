/*
 * Holds a file type choice and splits its joined pattern text into single patterns, which
 * `FileReference::dialogFilter` joins again for the dialog.
 */
#include "vellum/net/FileFilter.h"

#include "vellum/core/Reflect.h"

namespace vellum::net {

void FileFilter::init(std::string description_, std::string extension_, std::string macType_) {
  description = std::move(description_);
  extension = std::move(extension_);
  macType = std::move(macType_);
}

std::vector<std::string> FileFilter::patterns() const {
  std::vector<std::string> out;
  size_t start = 0;
  // "*.jpg; *.png" splits at 5, then runs from 6 to the end, giving "*.jpg" and "*.png" once
  // spaces are trimmed. With `<=`, a closing ";" costs one more pass, whose empty item is dropped.
  while (start <= extension.size()) {
    size_t end = extension.find(';', start);
    if (end == std::string::npos) end = extension.size();
    std::string item = extension.substr(start, end - start);
    while (!item.empty() && item.front() == ' ') item.erase(item.begin());
    while (!item.empty() && item.back() == ' ') item.pop_back();
    if (!item.empty()) out.push_back(item);
    start = end + 1;
  }
  return out;
}

}  // namespace vellum::net

VELLUM_DEFINE_CLASS(vellum::net::FileFilter, "vellum.net.FileFilter", vellum::core::Object) {
  c.field("description", &vellum::net::FileFilter::description)
      .field("extension", &vellum::net::FileFilter::extension)
      .constructor();
}
