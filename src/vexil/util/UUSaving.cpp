// Saving of UU: safe writes.
#include <filesystem>

#include "vellum/core/BackgroundWriter.h"
#include "vellum/core/DurableFile.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

namespace fs = std::filesystem;

bool UU::safeWrite(const std::string& path, const std::string& text) {
  try {
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    // A document still queued behind the frame is older than this one: it must not land after.
    vellum::core::BackgroundWriter::waitFor(path);
    fs::path parent = fs::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
      fs::create_directories(parent, ec);
      if (ec) return false;
    }
    vellum::core::DurableFile::write(path, text);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace com::corvanta::vexil
