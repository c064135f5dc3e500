/*
 * Holds the living characters twice, in joining order and grouped by side, so that tag queries
 * walk one list and the opponent search scans just the lists of other sides. Add and Remove update
 * both, driven by the actor's enable, disable, destroy and death calls. Queries recheck life
 * themselves, because a handle can outlast its object.
 */
#include "platform/kits/CharacterRegistry.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/kits/CharacterActor.h"
#include "platform/kits/CharacterHealth.h"
#include "platform/presentation/Camera.h"

namespace platform {

namespace {
std::vector<Ref<CharacterActor>> &Entries() {
  static std::vector<Ref<CharacterActor>> entries;
  return entries;
}

// The same characters by side, so that an enemy looking for the player scans
// the player's side only.
struct SideList {
  int side;
  std::vector<Ref<CharacterActor>> members;
};
std::vector<SideList> &Sides() {
  static std::vector<SideList> sides;
  return sides;
}

// Creates the list on first use. Adding a side can move the others in memory, so a reference
// returned here must not be kept across calls.
std::vector<Ref<CharacterActor>> &SideOf(int side) {
  auto &sides = Sides();
  for (SideList &s : sides)
    if (s.side == side)
      return s.members;
  sides.push_back({side, {}});
  return sides.back().members;
}
} // namespace

// Returns the registry's own vector: code that may kill, enable or disable characters must copy
// from it before looping.
const std::vector<Ref<CharacterActor>> &CharacterRegistry::Living() {
  auto &e = Entries();
  // A world that went away takes its characters without telling anyone: drop
  // what no longer resolves.
  e.erase(std::remove_if(
              e.begin(), e.end(),
              [](const Ref<CharacterActor> &r) { return !r || !r->IsAlive(); }),
          e.end());
  return e;
}

Vec3 CharacterRegistry::ViewportPoint(const CharacterActor &actor) {
  const Camera *camera = Camera::main();
  if (camera == nullptr)
    return Vec3(0.0f);
  return camera->WorldToViewportPoint(actor.HeadPoint());
}

CharacterActor *CharacterRegistry::NearestOpponent(Vec3 from, int side,
                                                   float range) {
  CharacterActor *best = nullptr;
  // Works in squared metres to spare a root: range 10 admits d2 up to and including 100, and on a
  // tie the later one found wins.
  float bestDistance2 = range * range;
  for (SideList &list : Sides()) {
    if (list.side == side)
      continue;
    for (const Ref<CharacterActor> &r : list.members) {
      CharacterActor *a = r.Get();
      if (a == nullptr || !a->IsAlive() || a->side != list.side)
        continue;
      const Vec3 d = a->transform().Position() - from;
      const float d2 = glm::dot(d, d);
      if (d2 <= bestDistance2) {
        bestDistance2 = d2;
        best = a;
      }
    }
  }
  return best;
}

int CharacterRegistry::KillTagged(std::string_view tag, int maxCount) {
  // Deaths change the registry: pick the victims first.
  std::vector<Ref<CharacterActor>> victims;
  for (const Ref<CharacterActor> &r : Living()) {
    if (maxCount >= 0 && static_cast<int>(victims.size()) >= maxCount)
      break;
    if (r->gameObject().CompareTag(tag))
      victims.push_back(r);
  }
  int killed = 0;
  for (const Ref<CharacterActor> &r : victims) {
    CharacterActor *a = r.Get();
    // An earlier death in this loop may already have killed or removed this one; it is then not
    // counted.
    if (a == nullptr || !a->IsAlive())
      continue;
    a->Health()->SetHealth(0.0f);
    ++killed;
  }
  return killed;
}

void CharacterRegistry::Add(CharacterActor &actor) {
  auto &e = Entries();
  const Ref<CharacterActor> ref(&actor);
  // An actor already listed is left alone, so repeated calls make no duplicates.
  if (std::find(e.begin(), e.end(), ref) == e.end()) {
    e.push_back(ref);
    SideOf(actor.side).push_back(ref);
  }
}

void CharacterRegistry::Remove(CharacterActor &actor) {
  auto &e = Entries();
  const Ref<CharacterActor> ref(&actor);
  e.erase(std::remove(e.begin(), e.end(), ref), e.end());
  // Its side may have changed since it joined: look in every list.
  for (SideList &s : Sides()) {
    auto &m = s.members;
    m.erase(std::remove_if(
                m.begin(), m.end(),
                [&](const Ref<CharacterActor> &r) { return r == ref || !r; }),
            m.end());
  }
}

void CharacterRegistry::Clear() {
  Entries().clear();
  Sides().clear();
}

} // namespace platform
