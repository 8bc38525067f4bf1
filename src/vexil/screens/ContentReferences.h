#pragma once

#include <string>
#include <vector>

namespace com::corvanta::vexil {

class OmniData;

// The names one table gives for another's entries, followed as the game follows them in play,
// over a hub the start-up filled. Every battle map of the map index's sites and bonus missions,
// for each difficulty's wave list and in both passes (the second appends "_plus"), names its
// waves' enemy types and its bosses among the enemies, and a tutorial of the map waiting for the
// wave of an enemy names one its waves send in each pass it acts in; every hero's starting item,
// every reward item (the sites', the second pass's, the bonus missions', the town secrets')
// and every level of every shop row, in both passes, is an item of the item table. `datacheck`
// refuses content with one such gap: in play a missing enemy ends the battle with an error, a
// missing shop item closes the shop and a missing starting or reward item is passed over
// without a word.
class ContentReferences {
 public:
  ContentReferences() = delete;

  // One line per name that does not resolve, naming the file, the element and the name, in
  // file order; empty when every name resolves. A bonus feat of a kind no battle marks, or a
  // wave feat whose goal is no wave number from 1, is one too. `warnings` gains a line for each
  // map's wave list that no difficulty plays.
  static std::vector<std::string> missing(const OmniData& hub,
                                          std::vector<std::string>* warnings = nullptr);
};

}  // namespace com::corvanta::vexil
