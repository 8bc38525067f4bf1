#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vellum::core {

// A text-keyed map that walks its entries in the order their keys were first added, so every
// walk over it (searches by substring, copies, sorts, save files) gives the same result on
// every run. Lookups are hashed.
template <typename V>
class OrderedMap {
 public:
  using Entry = std::pair<std::string, V>;

  V* find(const std::string& key) {
    auto it = _slots.find(key);
    return it == _slots.end() ? nullptr : &_entries[it->second].second;
  }
  const V* find(const std::string& key) const {
    auto it = _slots.find(key);
    return it == _slots.end() ? nullptr : &_entries[it->second].second;
  }
  bool has(const std::string& key) const { return _slots.count(key) != 0; }
  // Stores the value; a key already present keeps its place.
  V& set(const std::string& key, V value) {
    if (V* held = find(key)) return *held = std::move(value);
    _slots.emplace(key, _entries.size());
    _entries.emplace_back(key, std::move(value));
    return _entries.back().second;
  }
  // The keys as they stand now: a walk over this copy is safe while entries are added.
  std::vector<std::string> keys() const {
    std::vector<std::string> out;
    out.reserve(_entries.size());
    for (const auto& e : _entries) out.push_back(e.first);
    return out;
  }
  // Takes the entry out; the later ones keep their order.
  bool remove(const std::string& key) {
    auto it = _slots.find(key);
    if (it == _slots.end()) return false;
    const size_t pos = it->second;
    _slots.erase(it);
    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(pos));
    for (auto& [k, i] : _slots)
      if (i > pos) --i;
    return true;
  }
  size_t size() const { return _entries.size(); }
  bool empty() const { return _entries.empty(); }
  void clear() {
    _entries.clear();
    _slots.clear();
  }

  // Entries in key order. Adding a key while walking these invalidates the walk.
  typename std::vector<Entry>::iterator begin() { return _entries.begin(); }
  typename std::vector<Entry>::iterator end() { return _entries.end(); }
  typename std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
  typename std::vector<Entry>::const_iterator end() const { return _entries.end(); }

 private:
  std::vector<Entry> _entries;
  std::unordered_map<std::string, size_t> _slots;
};

}  // namespace vellum::core
