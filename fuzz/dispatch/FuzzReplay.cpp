// The fuzz targets without libFuzzer: `fuzz_replay TARGET [-timeout=S] [-rss_limit_mb=M] FILE...`
// runs each file once through the target, as libFuzzer runs files it is given. The sanitizer
// build links it (any compiler), so its one compile serves the tests and the corpora's replay.
// An input that runs past the time limit, or leaves the process larger than the memory limit,
// fails the run as it would under libFuzzer; a crash or a sanitizer report fails it by itself.
// A file that begins with the line "#fuzz-replay-repeat" is a recipe for an input too large
// to commit (one just under or just over a reader's byte or line cap): its lines "head=",
// "unit=", "count=" and "tail=" give the input head + count units + tail, the texts written
// with the escapes \n, \r, \t, \\ and \xHH. In a unit, "{n}" and "{n+1}" stand for the unit's
// number (from 1) and the next, for inputs whose records must differ (ids, links). Under
// libFuzzer the recipe is an input as it stands.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// The input in hand, for the time limit's report (a signal handler may only write).
char current[4096] = "";

void onAlarm(int) {
  static const char head[] = "fuzz_replay: timeout: ";
  (void)!write(2, head, sizeof head - 1);
  (void)!write(2, current, std::strlen(current));
  (void)!write(2, "\n", 1);
  _exit(70);
}

bool numberOption(const char* arg, const char* name, long& out) {
  const size_t n = std::strlen(name);
  if (std::strncmp(arg, name, n) != 0) return false;
  char* end = nullptr;
  const long value = std::strtol(arg + n, &end, 10);
  if (end == arg + n || *end != '\0' || value <= 0) {
    std::fprintf(stderr, "fuzz_replay: %s wants a positive whole number\n", arg);
    std::exit(2);
  }
  out = value;
  return true;
}

constexpr char RECIPE[] = "#fuzz-replay-repeat\n";

std::string unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char c = text[++i];
    if (c == 'n') {
      out += '\n';
    } else if (c == 'r') {
      out += '\r';
    } else if (c == 't') {
      out += '\t';
    } else if (c == 'x' && i + 2 < text.size()) {
      out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// The unit with its number written for "{n}" and the next for "{n+1}".
std::string numbered(const std::string& unit, long n) {
  std::string out;
  for (size_t i = 0; i < unit.size();) {
    if (unit.compare(i, 5, "{n+1}") == 0) {
      out += std::to_string(n + 1);
      i += 5;
    } else if (unit.compare(i, 3, "{n}") == 0) {
      out += std::to_string(n);
      i += 3;
    } else {
      out += unit[i++];
    }
  }
  return out;
}

// The input a recipe stands for; false when the file is not a whole recipe.
bool expandRecipe(const std::vector<char>& bytes, std::vector<char>& out) {
  const std::string text(bytes.begin(), bytes.end());
  if (text.rfind(RECIPE, 0) != 0) return false;
  std::string head, unit, tail;
  long count = -1;
  size_t start = sizeof RECIPE - 1;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "head") head = unescape(value);
    if (key == "unit") unit = unescape(value);
    if (key == "tail") tail = unescape(value);
    if (key == "count") count = std::strtol(value.c_str(), nullptr, 10);
  }
  if (count < 0 || unit.empty()) return false;
  std::string body;
  if (unit.find("{n}") != std::string::npos || unit.find("{n+1}") != std::string::npos) {
    for (long n = 1; n <= count; ++n) body += numbered(unit, n);
  } else {
    // The units are copied in doubling runs: a debug build makes 64 MiB in a few steps, not in
    // millions of small ones.
    const size_t units = unit.size() * static_cast<size_t>(count);
    if (count > 0) body = unit;
    body.reserve(units);
    while (body.size() < units) body.append(body, 0, std::min(body.size(), units - body.size()));
  }
  out.clear();
  out.reserve(head.size() + body.size() + tail.size());
  out.insert(out.end(), head.begin(), head.end());
  out.insert(out.end(), body.begin(), body.end());
  out.insert(out.end(), tail.begin(), tail.end());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: fuzz_replay TARGET [-timeout=S] [-rss_limit_mb=M] FILE...\n");
    return 2;
  }
  // The dispatcher picks the target by the name the process runs under.
  char* initArgv[] = {argv[1], nullptr};
  int initArgc = 1;
  char** initArgvp = initArgv;
  LLVMFuzzerInitialize(&initArgc, &initArgvp);

  long timeout = 2;
  long rssLimitMb = 2048;
  std::vector<const char*> files;
  for (int i = 2; i < argc; ++i) {
    if (!numberOption(argv[i], "-timeout=", timeout) &&
        !numberOption(argv[i], "-rss_limit_mb=", rssLimitMb)) {
      files.push_back(argv[i]);
    }
  }
  std::signal(SIGALRM, onAlarm);
  for (const char* file : files) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "fuzz_replay: cannot read %s\n", file);
      return 1;
    }
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    if (std::vector<char> made; expandRecipe(bytes, made)) bytes.swap(made);
    std::snprintf(current, sizeof current, "%s", file);
    alarm(static_cast<unsigned>(timeout));
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    alarm(0);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    if (usage.ru_maxrss / 1024 > rssLimitMb) {
      std::fprintf(stderr, "fuzz_replay: %s: the process grew to %ld MB (limit %ld MB)\n", file,
                   static_cast<long>(usage.ru_maxrss / 1024), rssLimitMb);
      return 1;
    }
  }
  std::printf("fuzz_replay: %s ran %zu inputs\n", argv[1], files.size());
  return 0;
}
