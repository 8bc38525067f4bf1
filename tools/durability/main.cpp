// Kills writers at random moments and checks what they leave; measures the store's reading.
//
//   durability kill <store|xml|file|slot|kept-slot|settings|all> <kills> [seed]
//                                                         kill loop over one writer (or all);
//                                                         "slot" is the game's autosave (written
//                                                         behind the frame) over a slot that
//                                                         holds a game, read back
//                                                         as the save screen reads it;
//                                                         "kept-slot" writes a save over an
//                                                         unreadable slot, which must be kept;
//                                                         "settings" is the game's options file
//   durability make-store <file> <MB> <shape>             writes a store file of about MB
//   durability read-store <folder> <name>                 reads it; prints peak memory
//   durability write-loop|write-once <kind> <folder>      the writer the kill loop starts
//
// Shapes of the store: "records" (an array of small records), "texts" (an array of short
// texts), "numbers" (an array of integers).
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "kite/addons/ui/U.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/ArgReader.h"
#include "vellum/core/BackgroundWriter.h"
#include "vellum/core/DurableFile.h"
#include "vellum/core/Num.h"
#include "vellum/net/SharedObject.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/CharacterSave.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/PartySaveData.h"
#include "vexil/party/SkillTree.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/progress/SaveDocument.h"
#include "vexil/progress/SaveLoad.h"
#include "vexil/util/GameInfo.h"
#include "vexil/util/UU.h"

namespace fs = std::filesystem;
using vellum::net::SharedObject;

namespace {

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int temporaries(const fs::path& folder) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().find(".tmp") != std::string::npos) ++n;
  return n;
}

// Two versions of each writer's file, large enough that a kill often lands inside a write.
std::string version(int v) {
  return std::string(v == 0 ? "old:" : "new:") + std::string(400000, v == 0 ? 'o' : 'n');
}

// The slot writer's files: the game's save folder is the kill loop's folder.
std::string slotFile(const fs::path& folder) {
  return (folder / "SAVE_SLOT_1.evg").string();
}
// The old slot is one the game cannot read; the new one is a save.
std::string slotText(int v) {
  return v == 0 ? "<data" + version(0) : "<data v=\"" + version(1) + "\"/>";
}

// The settings writer's versions: options files the game reads.
std::string settingsText(int v) {
  return "<options><o id=\"" + std::string(v == 0 ? "old" : "new") + "\" value=\"" +
         version(v) + "\"/></options>";
}

// The write loop says by this file that it is about to write, so no kill lands while the
// program is still starting.
fs::path startedMark(const fs::path& folder) { return folder / "started"; }

void useSaveFolder(const fs::path& folder) {
  using namespace com::corvanta::vexil;
  OmniData::OMNI = vellum::core::make<OmniData>();
  auto tree = vellum::core::Dynamic::map();
  tree->set("save", folder.string() + "/");
  OmniData::OMNI->paths = vellum::core::make<OptionsData>(vellum::core::Dynamic(tree));
}

// The game's two versions of slot 1: the keeper's name and the play time tell them apart; the
// hundreds of heroes make the write long enough for kills to land inside it.
const char* const KEEPERS[] = {"Aldra", "Wren"};
constexpr int kHeroes = 400;

// A hub with a party whose keeper has version v's name, over the loop's save folder.
void useGame(const fs::path& folder, int v) {
  using namespace com::corvanta::vexil;
  useSaveFolder(folder);
  GameInfo::GAME_NUMBER = 1;
  // The reader's import rules come from the game's assets: the loop runs in the source folder.
  if (!loom::Assets::getLibrary("default")) {
    auto library = vellum::core::make<loom::AssetLibrary>();
    library->roots.push_back((fs::current_path() / "assets").string());
    loom::Assets::registerLibrary("default", library);
  }
  auto hub = OmniData::OMNI;
  hub->options = vellum::core::make<OptionsData>();
  auto keeper = vellum::core::make<CharacterClass>("mcguffin", "mcguffin");
  keeper->skillTree = vellum::core::make<SkillTree>();
  auto soldier = vellum::core::make<CharacterClass>("berserker", "berserker");
  soldier->skillTree = vellum::core::make<SkillTree>();
  hub->list_classes = std::make_shared<std::vector<vellum::core::Ref<CharacterClass>>>(
      std::vector<vellum::core::Ref<CharacterClass>>{keeper, soldier});
  hub->party_data = vellum::core::make<PartyData>();
  hub->party_data->addCharacter(vellum::core::make<Character>("mcguffin", "mcguffin", KEEPERS[v]));
  for (int i = 0; i < kHeroes; ++i)
    hub->party_data->addCharacter(
        vellum::core::make<Character>("berserker", "hero" + std::to_string(i), "Hero"));
  hub->gameProgress_normal = vellum::core::make<GameProgress>();
  hub->gameProgress_normal->secPlayed = 60.0 * (v + 1);
}

// Which game slot 1 holds as the save screen reads it: 0, 1, or -1 for none.
int gameHeld(const fs::path& folder) {
  using namespace com::corvanta::vexil;
  useGame(folder, 0);
  SaveDocument::SaveObjects objects;
  try {
    objects = SaveLoad::readSaveObjects(1);
  } catch (const vellum::core::Error&) {
    return -1;
  }
  auto party = objects.empty() ? nullptr : vellum::core::cast<PartySaveData>(objects[0]);
  auto progress = objects.size() > 1 ? vellum::core::cast<GameProgress>(objects[1]) : nullptr;
  if (!party || !party->mcguffin || !progress) return -1;
  for (int v = 0; v < 2; ++v)
    if (party->mcguffin->_name == KEEPERS[v] && progress->secPlayed == 60.0 * (v + 1)) return v;
  return -1;
}

void writeOnce(const std::string& kind, const fs::path& folder, int v) {
  if (kind == "slot") {
    useGame(folder, v);
    // The slot's path line of the game's writer is no part of the figures: stdout is put
    // back after the write, as the loop itself prints them.
    std::fflush(stdout);
    const int out = ::dup(STDOUT_FILENO);
    if (out < 0 || !std::freopen("/dev/null", "w", stdout)) return;
    // The game's autosave, written behind the frame, as a battle frame does it.
    using com::corvanta::vexil::GameInfo;
    using com::corvanta::vexil::Main;
    using com::corvanta::vexil::OmniData;
    Main::activeSaveSlot = 1;
    Main::time_since_loaded = 0;
    Main::saveGame(false, false);
    vellum::core::BackgroundWriter::flush();
    std::fflush(stdout);
    ::dup2(out, STDOUT_FILENO);
    ::close(out);
  } else if (kind == "kept-slot") {
    if (v == 0) {
      vellum::core::DurableFile::write(slotFile(folder), slotText(0));
    } else {
      useSaveFolder(folder);
      // The slot's path line of the game's writer is no part of the figures.
      if (!std::freopen("/dev/null", "w", stdout)) return;
      com::corvanta::vexil::Main::writeXMLtoSave("1", slotText(1));
    }
  } else if (kind == "settings") {
    if (v == 0) {
      vellum::core::DurableFile::write((folder / "options.xml").string(), settingsText(0));
    } else {
      useSaveFolder(folder);
      com::corvanta::vexil::Main::saveFile(settingsText(1), "options.xml");
    }
  } else if (kind == "store") {
    auto so = SharedObject::getLocal("kite");
    so->data->set("v", version(v));
    so->flush();
  } else if (kind == "xml") {
    auto e =
        vellum::xml::XmlElement::parse("<s v=\"" + version(v) + "\"/>", "kill").firstElement();
    kite::addons::ui::U::writeXml(e, (folder / "s.xml").string(), false, false);
  } else {
    com::corvanta::vexil::UU::writeFileAtomically((folder / "f.bin").string(), version(v));
  }
}

// Which version the file holds: 0, 1, or -1 for neither (missing or damaged).
int held(const std::string& kind, const fs::path& folder) {
  std::string text;
  if (kind == "slot") return gameHeld(folder);
  if (kind == "kept-slot") {
    // The old slot counts as held where it is or as its kept copy (a kill between the keep and
    // the write); the new one only with a copy of the old beside it.
    bool kept = false;
    for (const auto& copy : vellum::core::DurableFile::keptAside(slotFile(folder)))
      kept |= slurp(copy) == slotText(0);
    std::error_code ec;
    if (!fs::exists(slotFile(folder), ec)) return kept ? 0 : -1;
    text = slurp(slotFile(folder));
    if (text == slotText(0)) return 0;
    return text == slotText(1) && kept ? 1 : -1;
  }
  if (kind == "settings") {
    text = slurp(folder / "options.xml");
    for (int v = 0; v < 2; ++v)
      if (text == settingsText(v)) return v;
    return -1;
  }
  if (kind == "store") {
    SharedObject::resetRegistry();
    auto so = SharedObject::getLocal("kite");  // the next open: sweeps the store's leftovers
    if (!so->data->exists("v")) return -1;
    text = so->data->get("v").asString();
  } else if (kind == "xml") {
    auto e = kite::addons::ui::U::readXml((folder / "s.xml").string());
    if (!e) return -1;
    text = e.attribute("v");
  } else {
    text = slurp(folder / "f.bin");
  }
  for (int v = 0; v < 2; ++v)
    if (text == version(v)) return v;
  return -1;
}

// Starts this program again with the arguments.
pid_t run(const std::vector<std::string>& args) {
  pid_t child = ::fork();
  if (child != 0) return child;
  std::vector<char*> argv;
  std::string self = "durability";
  argv.push_back(self.data());
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv("/proc/self/exe", argv.data());
  ::_exit(127);
}

int killLoop(const std::string& kind, int kills, unsigned seed) {
  const fs::path folder =
      fs::temp_directory_path() / ("durability-" + kind + "-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  // The game's own files (paths.xml) go into the loop's folder, never the user's.
  ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
  SharedObject::set_storageDirectory(folder.string());
  SharedObject::resetRegistry();
  writeOnce(kind, folder, 0);
  std::mt19937 random(seed);
  // Counted from just before the first write: the writes take a few milliseconds each, so
  // the kills fall inside the first, inside later ones and between them.
  std::uniform_int_distribution<int> delay(0, 40000);  // microseconds
  int olds = 0, news = 0, lost = 0, leftBefore = 0, leftAfter = 0;
  for (int i = 0; i < kills; ++i) {
    // A program of its own, as the game would be: it writes the new version again and again
    // until it is killed.
    pid_t child = run({"write-loop", kind, folder.string()});
    std::error_code ec;
    for (int wait = 0; wait < 100000 && !fs::exists(startedMark(folder), ec); ++wait)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    fs::remove(startedMark(folder), ec);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    const int leftovers = temporaries(folder);
    leftBefore += leftovers > 0 ? 1 : 0;
    int v = held(kind, folder);
    if (kind != "store") {
      // The next run's first write into the folder sweeps it.
      ::waitpid(run({"write-once", kind, folder.string()}), &status, 0);
    } else {
      writeOnce(kind, folder, 0);
    }
    leftAfter += temporaries(folder);
    if (v == 0) ++olds;
    if (v == 1) ++news;
    if (v < 0) ++lost;
  }
  std::printf(
      "%-5s kills %d: old %d, new %d, neither %d; kills that left a temporary %d, temporaries "
      "after the next open %d\n",
      kind.c_str(), kills, olds, news, lost, leftBefore, leftAfter);
  fs::remove_all(folder);
  return lost == 0 && leftAfter == 0 ? 0 : 1;
}

int makeStore(const std::string& file, long megabytes, const std::string& shape) {
  const size_t target = static_cast<size_t>(megabytes) << 20;
  std::string text = "{\"items\":[";
  for (size_t i = 0; text.size() < target; ++i) {
    if (i) text += ',';
    if (shape == "records")
      text += "{\"id\":" + std::to_string(i) + ",\"name\":\"item" + std::to_string(i % 977) +
              "\",\"hp\":" + std::to_string(i % 100) + ",\"tags\":[\"a\",\"b\"]}";
    else if (shape == "texts")
      text += "\"entry number " + std::to_string(i) + "\"";
    else
      text += std::to_string(i % 1000);
  }
  text += "]}\n";
  std::ofstream(file, std::ios::binary) << text;
  std::printf("%s: %zu bytes\n", file.c_str(), text.size());
  return 0;
}

long peakKb() {
  rusage use{};
  ::getrusage(RUSAGE_SELF, &use);
  return use.ru_maxrss;
}

int readStore(const std::string& folder, const std::string& name) {
  const long before = peakKb();
  SharedObject::set_storageDirectory(folder);
  auto so = SharedObject::getLocal(name);
  const long after = peakKb();
  // What stays resident once read is the record itself.
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  const double held = static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1024.0;
  const double size = static_cast<double>(fs::file_size(so->get_file())) / 1024.0;
  std::printf("%s: file %.1f MB; peak before %.1f MB, after %.1f MB (growth %.2fx the file); "
              "resident after %.1f MB\n",
              so->get_file().c_str(), size / 1024, before / 1024.0, after / 1024.0,
              (after - before) / size, held / 1024);
  return 0;
}

const char* USAGE =
    "usage: durability kill <store|xml|file|slot|kept-slot|settings|all> <kills> [seed]\n"
    "       durability make-store <file> <MB> <records|texts|numbers>\n"
    "       durability read-store <folder> <name>\n";

// A whole number from `min` up, or -1.
long count(const std::string& text, long min) {
  bool ok = false;
  const int32_t n = vellum::core::Num::parseInt(text, &ok);
  return ok && n >= min ? n : -1;
}

}  // namespace

int main(int argc, char** argv) {
  vellum::core::ArgReader reader("durability", USAGE);
  reader.words(1, 4);
  if (const int code = reader.read(argc, argv); code >= 0) return code;
  const std::vector<std::string>& words = reader.words();
  const std::string& mode = words[0];
  const size_t n = words.size();
  if (mode == "kill" && (n == 3 || n == 4)) {
    const std::string& kind = words[1];
    const long kills = count(words[2], 1), seed = n == 4 ? count(words[3], 0) : 1;
    if (kind != "all" && kind != "store" && kind != "xml" && kind != "file" && kind != "slot" &&
        kind != "kept-slot" && kind != "settings")
      return reader.refuse("cannot kill a writer of " + kind);
    if (kills < 0 || seed < 0) return reader.refuse("kills and seed are whole numbers");
    if (kind != "all") return killLoop(kind, static_cast<int>(kills), static_cast<unsigned>(seed));
    int failed = 0;
    for (const char* k : {"store", "xml", "file", "slot", "kept-slot", "settings"})
      failed |= killLoop(k, static_cast<int>(kills), static_cast<unsigned>(seed));
    return failed;
  }
  if ((mode == "write-loop" || mode == "write-once") && n == 3) {
    SharedObject::set_storageDirectory(words[2]);
    if (mode == "write-once") {
      writeOnce(words[1], words[2], 0);
      return 0;
    }
    std::ofstream(startedMark(words[2]));
    for (;;) writeOnce(words[1], words[2], 1);
  }
  if (mode == "make-store" && n == 4) {
    const long megabytes = count(words[2], 0);
    if (megabytes < 0) return reader.refuse("MB is a whole number");
    if (words[3] != "records" && words[3] != "texts" && words[3] != "numbers")
      return reader.refuse("no store shape " + words[3]);
    return makeStore(words[1], megabytes, words[3]);
  }
  if (mode == "read-store" && n == 3) return readStore(words[1], words[2]);
  return reader.refuse("cannot run " + mode + " with " + std::to_string(n - 1) + " arguments");
}
