#include "vellum/core/Error.h"

#include <cxxabi.h>
#include <elfutils/libdwfl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "vellum/core/BackgroundWriter.h"
#include "vellum/core/LazyLibrary.h"
#include "vellum/core/ProcessGuard.h"

namespace vellum::core {

namespace {

// The path from the source tree's "src/" on, or the file name as the compiler gave it.
std::string sourcePath(const char* file) {
  std::string path = file;
  auto at = path.rfind("src/");
  return at == std::string::npos ? path : path.substr(at);
}

std::string demangled(const char* name) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                             std::free);
  return status == 0 && out ? std::string(out.get()) : std::string(name);
}

// libdw, opened when a trace first names a function: most runs never need it.
struct Dw {
  Dwfl* (*begin)(const Dwfl_Callbacks*);
  void (*end)(Dwfl*);
  int (*procReport)(Dwfl*, pid_t);
  int (*reportEnd)(Dwfl*, int (*)(Dwfl_Module*, void*, const char*, Dwarf_Addr, void*), void*);
  Dwfl_Module* (*addrModule)(Dwfl*, Dwarf_Addr);
  const char* (*addrName)(Dwfl_Module*, GElf_Addr);
  Dwfl_Callbacks callbacks;
};

template <typename F>
void resolve(LazyLibrary& library, F*& into, const char* name) {
  into = library.find<F>(name);
}

const Dw* dw() {
  static LazyLibrary library("libdw.so.1");
  static const Dw* calls = []() -> const Dw* {
    static Dw d{};
    resolve(library, d.begin, "dwfl_begin");
    resolve(library, d.end, "dwfl_end");
    resolve(library, d.procReport, "dwfl_linux_proc_report");
    resolve(library, d.reportEnd, "dwfl_report_end");
    resolve(library, d.addrModule, "dwfl_addrmodule");
    resolve(library, d.addrName, "dwfl_module_addrname");
    resolve(library, d.callbacks.find_elf, "dwfl_linux_proc_find_elf");
    resolve(library, d.callbacks.find_debuginfo, "dwfl_standard_find_debuginfo");
    if (d.begin && d.end && d.procReport && d.reportEnd && d.addrModule && d.addrName &&
        d.callbacks.find_elf && d.callbacks.find_debuginfo)
      return &d;
    std::fprintf(stderr, "%s; call stacks name code addresses only\n", library.error().c_str());
    return nullptr;
  }();
  return calls;
}

// The function that called from the return address, by the symbol tables of the process's
// own files (the full table, so the executables need export nothing). The call itself is
// looked up, one byte back: after a call that never returns, the return address may already
// lie past the end of its function. Code the compiler moved out of line ("f.cold") belongs to f.
std::string functionAt(const void* address) {
  const char* name = nullptr;
  std::string found;
  const Dw* d = address ? dw() : nullptr;
  if (d) {
    if (Dwfl* dwfl = d->begin(&d->callbacks)) {
      const auto call = reinterpret_cast<Dwarf_Addr>(address) - 1;
      if (d->procReport(dwfl, getpid()) == 0 && d->reportEnd(dwfl, nullptr, nullptr) == 0)
        if (Dwfl_Module* module = d->addrModule(dwfl, call)) name = d->addrName(module, call);
      if (name) found = name;
      d->end(dwfl);
    }
  }
  if (!found.empty()) {
    for (const char* part : {".cold", ".part.", ".isra.", ".constprop."})
      if (auto at = found.find(part); at != std::string::npos && at > 0) found.resize(at);
    return demangled(found.c_str());
  }
  char text[32];
  std::snprintf(text, sizeof text, "%p", address);
  return std::string("code at ") + text;
}

}  // namespace

Error::Error(std::string message, int errorID, SourceSite where)
    : std::runtime_error(message), _message(std::move(message)), _errorID(errorID) {
  if (where.line() != 0) _stack.push_back(siteText(where));
}

std::string Error::siteText(const SourceSite& where) {
  return std::string(where.function_name()) + " (" + sourcePath(where.file_name()) + " line " +
         std::to_string(where.line()) + ")";
}

NullReferenceError::NullReferenceError(const void* site, const char* typeName)
    : Error("Null Object Reference", 0, SourceSite()) {
  stack().push_back(functionAt(site) + " (a null " + demangled(typeName) + ")");
}

void raiseNullReference(const char* typeName) {
  throw NullReferenceError(__builtin_return_address(0), typeName);
}

int Error::runGuarded(const std::function<int()>& body) {
  // However the body ends, the writes it queued behind its frames land before main returns:
  // one still running then meets statics already destroyed, and its file is lost.
  const BackgroundWriter::FlushAtEnd landed;
  std::optional<int> code;
  try {
    return body();
  } catch (const Error& e) {
    // The call stack is the developer's: standard output, or only the crash report when the
    // hook writes one. Standard error keeps the one line a player or modder can act on.
    if (!ProcessGuard::takesStack())
      for (const auto& entry : e.stack()) std::fprintf(stdout, "Called from %s\n", entry.c_str());
    std::fflush(stdout);
    std::fprintf(stderr, "Error : %s\n", e.message().c_str());
    std::fflush(stderr);
    // Before the crash reporter's hook: a save weighs more than the report, and a hook that
    // fails or ends the process must not take it along.
    BackgroundWriter::flush();
    code = ProcessGuard::handOn(e);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Error : %s\n", e.what());
    std::fflush(stderr);
    BackgroundWriter::flush();
    code = ProcessGuard::handOn(e);
  } catch (...) {
    std::fprintf(stderr, "Error : %s\n", "unknown error");
  }
  return code.value_or(1);
}

}  // namespace vellum::core
