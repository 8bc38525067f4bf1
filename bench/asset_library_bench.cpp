// Building the program's asset table with the thirty game fonts present: the 32 font wrappers
// are made (a game font reads its file when first drawn), the 35 built-in rows are entered and
// an empty manifest is read.
// Runs in a temporary folder holding the fonts tools/make-content made (a DejaVu face stands in
// for any it has not made yet). Reports ms per construction.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "evig1/DefaultAssetLibrary.h"
#include "evig1/FontAsset.h"
#include "vellum/core/Sys.h"
#include "vellum/text/DefaultFonts.h"
#include "vellum/text/Font.h"

namespace {

namespace fs = std::filesystem;

void BM_DefaultAssetLibraryWith30Fonts(benchmark::State& state) {
  const fs::path home = fs::current_path();
  const fs::path dir =
      fs::temp_directory_path() / ("evig-bench-assets-" + std::to_string(::getpid()));
  for (const auto& row : FontAsset::table()) {
    fs::path made = fs::path(EV_SOURCE_DIR) / std::string(row.id);
    fs::path source = fs::exists(made) ? made
                                       : fs::path(std::string(vellum::text::DefaultFonts::FOLDER)) /
                                             "DejaVuSans.ttf";
    fs::create_directories((dir / std::string(row.id)).parent_path());
    fs::copy_file(source, dir / std::string(row.id), fs::copy_options::overwrite_existing);
  }
  fs::current_path(dir);
  vellum::core::Sys::setArgs({});
  const size_t fonts = vellum::text::Font::enumerateFonts().size();
  for (auto _ : state) {
    auto lib = vellum::core::make<DefaultAssetLibrary>();
    benchmark::DoNotOptimize(lib);
    state.PauseTiming();
    lib = nullptr;
    vellum::text::Font::truncateRegisteredFonts(fonts);
    state.ResumeTiming();
  }
  fs::current_path(home);
  fs::remove_all(dir);
}
BENCHMARK(BM_DefaultAssetLibraryWith30Fonts)->Unit(benchmark::kMillisecond);

}  // namespace
