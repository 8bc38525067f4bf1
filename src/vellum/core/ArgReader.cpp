/*
 * Reads a command line in one pass from left to right against a table that the chained setters
 * fill beforehand. Each argument is tested as the rest marker, help, a flag, an option and then a
 * plain word, and the first match decides. Flags and options land in one list in the order given,
 * which has and value search afterwards. The first problem ends the reading through refuse.
 */
#include "vellum/core/ArgReader.h"

#include <algorithm>
#include <iostream>
#include <ostream>

#include "vellum/core/Quote.h"

namespace vellum::core {

namespace {

bool in(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

std::string quoted(const std::string& text) {
  return "\"" + Quote::bytes(text) + "\"";
}

}  // namespace

ArgReader::ArgReader(std::string program, std::string usage)
    : _program(std::move(program)), _usage(std::move(usage)) {}

ArgReader& ArgReader::flag(std::string name) {
  _flags.push_back(std::move(name));
  return *this;
}

ArgReader& ArgReader::option(std::string name) {
  _options.push_back(std::move(name));
  return *this;
}

ArgReader& ArgReader::words(size_t min, size_t max) {
  _minWords = min;
  // A maximum below the minimum is raised to it: words(2, 1) asks for exactly two. Without this
  // call both are 0 and any plain word is refused.
  _maxWords = std::max(min, max);
  return *this;
}

ArgReader& ArgReader::restAfter(std::string marker) {
  _restMarker = std::move(marker);
  return *this;
}

int ArgReader::read(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Results of an earlier read are dropped while the table stays, so one reader can read again.
  _given.clear();
  _words.clear();
  _rest.clear();
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Tested before help, so "--help" after the marker goes to the rest unread. A marker in last
    // place leaves the rest empty.
    if (!_restMarker.empty() && arg == _restMarker) {
      _rest.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      break;
    }
    if (arg == "--help" || arg == "-h") {
      out << _usage;
      out.flush();
      return 0;
    }
    if (in(_flags, arg)) {
      _given.push_back({arg, std::string()});
    } else if (in(_options, arg)) {
      if (i + 1 == args.size()) return refuse(arg + " needs a value", err);
      // Stepping past the value keeps it from being tested itself: "--help" or the marker right
      // after an option is just its value.
      _given.push_back({arg, args[++i]});
    } else if (!arg.empty() && arg[0] == '-') {
      // A lone "-" that the table does not list is refused here too, while an empty argument
      // counts as a plain word.
      return refuse("unknown option " + quoted(arg), err);
    } else if (_words.size() < _maxWords) {
      _words.push_back(arg);
    } else {
      return refuse("unexpected argument " + quoted(arg), err);
    }
  }
  if (_words.size() < _minWords) return refuse("missing argument", err);
  return -1;
}

int ArgReader::read(const std::vector<std::string>& args) {
  return read(args, std::cout, std::cerr);
}

int ArgReader::read(int argc, const char* const* argv) {
  std::vector<std::string> args;
  // Starts at 1 to skip the program's name; a null entry becomes an empty argument.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  return read(args);
}

int ArgReader::refuse(const std::string& problem, std::ostream& err) const {
  err << _program << ": " << problem << "\n" << _usage;
  err.flush();
  return 2;
}

int ArgReader::refuse(const std::string& problem) const {
  return refuse(problem, std::cerr);
}

bool ArgReader::has(const std::string& name) const {
  return std::any_of(_given.begin(), _given.end(),
                     [&](const Given& g) { return g.name == name; });
}

const std::string* ArgReader::value(const std::string& name) const {
  // Searched from the end so a repeated option's last value wins. The pointer refers into the list
  // of given arguments, so it does not outlive the next read.
  for (auto it = _given.rbegin(); it != _given.rend(); ++it)
    if (it->name == name) return &it->value;
  return nullptr;
}

bool ArgReader::isFlag(const std::string& name) const {
  return in(_flags, name);
}

bool ArgReader::isOption(const std::string& name) const {
  return in(_options, name);
}

}  // namespace vellum::core
