/*
 * Stores one axis as given, without checking the words; Anchor interprets them.
 */
#include "kite/addons/ui/AnchorPoint.h"

namespace kite::addons::ui {

void AnchorPoint::init(double offset_, const std::string& side_, const std::string& flush_) {
  offset = offset_;
  side = side_;
  flush = flush_;
}

}  // namespace kite::addons::ui
