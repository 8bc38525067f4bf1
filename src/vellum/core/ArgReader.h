#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace vellum::core {

// A program's command line read against the table of its flags and options, the same way in
// every program: "--help" and "-h" print the usage on standard output (exit 0); an unknown
// option, an option without its value or a word too many prints "<program>: <problem>" and the
// usage on standard error (exit 2). An option's value is always the next argument, whatever it
// looks like; after the rest marker (when the table has one) nothing is read.
class ArgReader {
 public:
  struct Given {
    std::string name;
    std::string value;  // empty for a flag
  };

  // `usage` is the whole text, "usage: ..." and its notes, ending with a newline.
  ArgReader(std::string program, std::string usage);

  ArgReader& flag(std::string name);
  ArgReader& option(std::string name);
  // Plain words (not starting with "-") between `min` and `max`, such as a folder.
  ArgReader& words(size_t min, size_t max);
  // Everything after `marker` is handed on unread (a program's own arguments).
  ArgReader& restAfter(std::string marker);

  // The exit code when the program ends here (0 after the usage was asked for, 2 after a
  // problem), or -1 when it goes on with what was read.
  int read(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
  int read(const std::vector<std::string>& args);
  int read(int argc, const char* const* argv);

  // Prints "<program>: <problem>" and the usage on `err`; 2, the exit code of a refused value.
  int refuse(const std::string& problem, std::ostream& err) const;
  int refuse(const std::string& problem) const;

  // Flags and options in the order given.
  const std::vector<Given>& given() const { return _given; }
  bool has(const std::string& name) const;
  // The last value given to the option, or null.
  const std::string* value(const std::string& name) const;
  const std::vector<std::string>& words() const { return _words; }
  const std::vector<std::string>& rest() const { return _rest; }

  // What the table says of an argument, for a reader that goes on past unknown ones.
  bool isFlag(const std::string& name) const;
  bool isOption(const std::string& name) const;
  const std::string& usage() const { return _usage; }
  const std::string& program() const { return _program; }

 private:
  std::string _program;
  std::string _usage;
  std::vector<std::string> _flags;
  std::vector<std::string> _options;
  size_t _minWords = 0;
  size_t _maxWords = 0;
  std::string _restMarker;
  std::vector<Given> _given;
  std::vector<std::string> _words;
  std::vector<std::string> _rest;
};

}  // namespace vellum::core
