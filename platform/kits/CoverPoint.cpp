/*
 * Keeps a shared list of the enabled cover points and picks one for an enemy. OnEnable and
 * OnDisable maintain the list, and All drops points that vanished without being disabled. FindFree
 * only chooses; the caller must set occupant to claim the point.
 */
#include "platform/kits/CoverPoint.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/kits/EnemyAI.h"

namespace platform {

namespace {
std::vector<Ref<CoverPoint>>& Points() {
  static std::vector<Ref<CoverPoint>> points;
  return points;
}
}  // namespace

const std::vector<Ref<CoverPoint>>& CoverPoint::All() {
  auto& p = Points();
  p.erase(std::remove_if(p.begin(), p.end(), [](const Ref<CoverPoint>& r) { return !r; }), p.end());
  return p;
}

void CoverPoint::OnEnable() {
  auto& p = Points();
  if (std::find(p.begin(), p.end(), Ref<CoverPoint>(this)) == p.end()) p.push_back(Ref<CoverPoint>(this));
}

void CoverPoint::OnDisable() {
  auto& p = Points();
  p.erase(std::remove(p.begin(), p.end(), Ref<CoverPoint>(this)), p.end());
}

CoverPoint* CoverPoint::FindFree(Vec3 from, Vec3 threat, float range) {
  CoverPoint* best = nullptr;
  float bestScore = range * range;
  for (const Ref<CoverPoint>& r : All()) {
    CoverPoint* c = r.Get();
    // A claim by an enemy that is gone, inactive or disabled no longer counts.
    if (c->occupant && c->occupant->IsActiveAndEnabled()) continue;
    const Vec3 at = c->transform().Position();
    const Vec3 d = at - from;
    float score = d.x * d.x + d.z * d.z;
    if (score > range * range) continue;
    // A cover that faces away from the threat hides nobody: count it as twice as far.
    Vec3 toThreat = threat - at;
    toThreat.y = 0.0f;
    // Scores are squared distances, so doubling the distance means a factor of 4. With a range of
    // 14 the limit is 196: a point facing away at 6 m scores 144 and can still win, but at 8 m it
    // scores 256 and cannot.
    if (glm::dot(toThreat, c->transform().Forward()) < 0.0f) score *= 4.0f;
    if (score <= bestScore) {
      bestScore = score;
      best = c;
    }
  }
  return best;
}


}  // namespace platform
