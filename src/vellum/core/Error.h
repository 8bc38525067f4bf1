#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vellum::core {

// The system's error: an exception carrying a text. Bad data from outside (files,
// mods, saves, layouts, the command line) is reported with it; programmer errors too,
// so a test can catch them instead of the process dying.
class Error : public std::runtime_error {
 public:
  explicit Error(std::string message, int errorID = 0);

  const std::string& message() const { return _message; }
  int errorID() const { return _errorID; }
  // Entries recorded while the error travelled up; printed by the process guard.
  std::vector<std::string>& stack() { return _stack; }
  const std::vector<std::string>& stack() const { return _stack; }

  // Runs the program body; an escaping exception prints "Called from %s\n" per recorded
  // entry and "Error : %s\n" on standard output and yields -1. The message is never a format
  // string.
  static int runGuarded(const std::function<int()>& body);

 private:
  std::string _message;
  int _errorID;
  std::vector<std::string> _stack;
};

// Raised when a destroyed or absent object is used through a checked reference.
class NullReferenceError : public Error {
 public:
  NullReferenceError() : Error("Null Object Reference") {}
};

}  // namespace vellum::core
