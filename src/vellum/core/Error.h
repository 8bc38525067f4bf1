#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "vellum/core/SourceSite.h"

namespace vellum::core {

// The system's error: an exception carrying a text. Bad data from outside (files,
// mods, saves, layouts, the command line) is reported with it; programmer errors too,
// so a test can catch them instead of the process dying.
class Error : public std::runtime_error {
 public:
  // The raising site (the caller's function, file and line) becomes the first stack entry.
  explicit Error(std::string message, int errorID = 0,
                 SourceSite where = SourceSite::current());

  const std::string& message() const { return _message; }
  int errorID() const { return _errorID; }
  // Where the error was raised, then entries recorded while it travelled up; printed by the
  // process guard.
  std::vector<std::string>& stack() { return _stack; }
  const std::vector<std::string>& stack() const { return _stack; }

  // Runs the program body; an escaping exception prints "Called from %s\n" per recorded entry
  // on standard output (unless the guard's hook takes it into a report), "Error : %s\n" on
  // standard error, and yields -1 or the hook's code. The message is never a format string.
  static int runGuarded(const std::function<int()>& body);

  // "kite::KtObject::update(double) (src/kite/KtObject.cpp line 12)".
  static std::string siteText(const SourceSite& where);

 private:
  std::string _message;
  int _errorID;
  std::vector<std::string> _stack;
};

// Raised when a destroyed or absent object is used through a checked reference.
class NullReferenceError : public Error {
 public:
  explicit NullReferenceError(SourceSite where = SourceSite::current())
      : Error("Null Object Reference", 0, where) {}
  // The site as a code address (a checked reference's dereference, inlined into its user)
  // and the type of object the reference was meant to hold.
  NullReferenceError(const void* site, const char* typeName);
};

// Throws NullReferenceError naming the function it was called from; kept out of line so
// that function is the one that dereferenced.
[[noreturn, gnu::noinline]] void raiseNullReference(const char* typeName);

}  // namespace vellum::core
