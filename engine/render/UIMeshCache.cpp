/*
 * Keeps entries by mark and sweep: For marks an entry, and BeginCollect erases the unmarked and
 * unmarks the rest.
 */
#include "engine/render/UIMeshCache.h"

namespace eng {

UIMeshCache::Entry& UIMeshCache::For(int graphicId) {
  Entry& e = entries_[graphicId];
  e.used = true;
  return e;
}

void UIMeshCache::BeginCollect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.used) {
      it = entries_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace eng
