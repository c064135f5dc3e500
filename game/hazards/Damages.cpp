#include "game/hazards/Damages.h"

#include <algorithm>

#include "platform/core/ContentLibrary.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/kits/CharacterHealth.h"
#include "platform/kits/Health.h"
#include "platform/log/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/presentation/Effects.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace game {

using platform::GameObject;

namespace {
// The rotation a template is saved with ("rotation", Euler degrees, on its root object).
platform::Quat TemplateRotation(const GameObject& from, const platform::TemplateRef& templ) {
  // Reads the angles from the template document, since Instantiate is handed an explicit rotation.
  // Missing content, a wrong shape or a single non-numeric angle gives the identity rotation,
  // never a partly read one.
  const platform::ContentLibrary* content = from.world().Content();
  const nlohmann::json* doc = content != nullptr ? content->Template(templ.name) : nullptr;
  if (doc == nullptr || !doc->is_object() || !doc->contains("object")) return platform::Quat{1.0f, 0.0f, 0.0f, 0.0f};
  const nlohmann::json& o = (*doc)["object"];
  if (!o.is_object()) return platform::Quat{1.0f, 0.0f, 0.0f, 0.0f};
  const auto it = o.find("rotation");
  if (it == o.end() || !it->is_array() || it->size() != 3) return platform::Quat{1.0f, 0.0f, 0.0f, 0.0f};
  platform::Vec3 euler{0.0f};
  for (int i = 0; i < 3; ++i) {
    const nlohmann::json& v = (*it)[static_cast<std::size_t>(i)];
    if (!v.is_number()) return platform::Quat{1.0f, 0.0f, 0.0f, 0.0f};
    euler[i] = v.get<float>();
  }
  return platform::Euler(euler);
}

bool CarriesAnyTag(const GameObject& o, const std::vector<std::string>& tags) {
  return std::any_of(tags.begin(), tags.end(), [&o](const std::string& t) { return o.CompareTag(t); });
}

// The weapon kit's health, or a character's own (the cover-shooter kit keeps a soldier's hit points
// in one place).
void Hurt(GameObject& o, int amount) {
  if (auto* health = o.GetComponent<platform::Health>()) health->ApplyDamage(amount);
  else if (auto* character = o.GetComponent<platform::CharacterHealth>()) character->ApplyDamage(amount);
}

// What a hit looks and sounds like: the impact sound, and for the player a hit marker (a kill
// confirmation when the hit was the last) or, when the player is the one hit, the hurt vignette
// and a marker towards the shot.
void FeelHit(GameObject& victim, const GameObject* owner, platform::Vec3 from, bool killed) {
  if (!victim.CompareTag("Player") && !victim.CompareTag("Enemy")) return;
  platform::Audio::PlayClipAtPoint("hit", victim.transform().Position(), 0.8f);
  if (!platform::Effects::Active()) return;
  if (victim.CompareTag("Player")) {
    platform::Effects::Hurt(from);
  } else if (owner != nullptr && owner->CompareTag("Player")) {
    platform::Effects::HitMarker(from);
    if (killed) platform::Effects::KillConfirmed();
  }
}

bool IsDead(const GameObject& o) {
  if (const auto* health = o.GetComponent<platform::Health>()) return health->hp <= 0;
  if (const auto* character = o.GetComponent<platform::CharacterHealth>()) return character->IsDead();
  return false;
}
}  // namespace

// Owner has to be set before this runs: one assigned later is not excluded from collisions here.
void Damages::Start() {
  GameObject* owner = Owner.Get();
  platform::Collider* ownerCollider = owner != nullptr ? owner->GetComponent<platform::Collider>() : nullptr;
  if (ownerCollider == nullptr) return;  // the fuse then counts from the start of the app
  // A charge without a collider of its own has nothing to keep off its owner; its fuse still starts.
  if (auto* own = gameObject().GetComponent<platform::Collider>()) platform::Physics::IgnoreCollision(own, ownerCollider, true);
  timetemp = static_cast<float>(platform::Time::time());
}

void Damages::Update() {
  // With timetemp 12 and TimeActive 3, the charge goes off on the first Update at game time 15 or
  // later.
  if (!HitedActive && platform::Time::time() >= static_cast<double>(timetemp) + static_cast<double>(TimeActive)) Active();
}

void Damages::OnCollisionEnter(const platform::Collision& collision) {
  GameObject* other = collision.gameObject;
  if (other == nullptr) return;
  // The collider can belong to a different object from the one the collision names. Only the layer
  // test uses it; the tag tests and damage use `other`.
  const GameObject* hitObject = collision.collider != nullptr ? &collision.collider->gameObject() : other;
  if (hitObject->Layer() == kTrafficAiLayer) platform::Log::Info("Now im colliding with correct gameobject");
  // A rejected contact changes nothing, so an impact charge stays live and a later contact can
  // still set it off.
  if (!HitedActive || other->CompareTag("Particle") || other->CompareTag(gameObject().Tag())) return;
  // An explosive charge skips this step because its damage comes from the area pass. The order
  // matters: Active destroys or deactivates this object.
  if (!Explosive) NormalDamage(collision);
  Active();
}

void Damages::NormalDamage(const platform::Collision& collision) {
  if (collision.gameObject == nullptr) return;
  GameObject& victim = *collision.gameObject;
  const bool wasDead = IsDead(victim);
  Hurt(victim, Damage);
  FeelHit(victim, Owner.Get(), transform().Position(), !wasDead && IsDead(victim));
}

void Damages::Active() {
  // With no effects there is nothing to pick; the charge still goes off.
  if (!Effects.empty()) {
    // The index relies on Range leaving out its upper bound: three effects give 0, 1 or 2.
    const int pick = platform::Random::Range(0, static_cast<int>(Effects.size()));
    Effect = Effects[static_cast<std::size_t>(pick)];
    // An empty slot in the list can be picked too; nothing is spawned then, and the charge still
    // goes off.
    if (Effect) {
      const platform::Transform& t = transform();
      // A UseRotationOf value other than the two tested below leaves `copy` null, so no effect
      // appears.
      GameObject* copy = nullptr;
      if (UseRotationOf == RotationOf::Self) copy = platform::Instantiate(Effect, t.Position(), t.Rotation());
      else if (UseRotationOf == RotationOf::Effect)
        copy = platform::Instantiate(Effect, t.Position(), TemplateRotation(gameObject(), Effect));
      // Removal is scheduled at once because no pointer to the copy is kept after this block.
      if (copy != nullptr) platform::Destroy(copy, EffectDisappearDelay);
    }
  }
  // The area pass reads this object's position, so it runs before the object is destroyed or
  // deactivated.
  if (Explosive) ExplosionDamage();
  if (CanDestroy) platform::Destroy(&gameObject());
  else gameObject().SetActive(false);
}

void Damages::ExplosionDamage() {
  const platform::Vec3 centre = transform().Position();
  platform::Audio::PlayClipAtPoint("blast", centre, 1.0f);
  platform::Effects::Explosion(centre, ExplosionRadius);
  // A local list: a death hook run from inside the pass may set off another charge.
  std::vector<platform::Collider*> hits;
  platform::Physics::OverlapSphere(centre, ExplosionRadius, hits);
  for (platform::Collider* c : hits) {
    GameObject& o = c->gameObject();
    if (!IgnoreTag.empty() && CarriesAnyTag(o, IgnoreTag)) break;
    Hurt(o, Damage);
    if (auto* body = o.GetComponent<platform::Rigidbody>())
      body->AddExplosionForce(ExplosionForce, centre, ExplosionRadius, kUpwardsModifier, platform::ForceMode::Force);
  }
}

void Damages::Describe(platform::TypeBuilder<Damages>& t) {
  t.Base<platform::DamageBase>()
      .Field<&Damages::Explosive>("Explosive")
      .Field<&Damages::ExplosionRadius>("ExplosionRadius")
      .Field<&Damages::ExplosionForce>("ExplosionForce")
      .Field<&Damages::HitedActive>("HitedActive")
      .Field<&Damages::TimeActive>("TimeActive")
      .Field<&Damages::timetemp>("timetemp")
      .Field<&Damages::CanDestroy>("CanDestroy")
      .Field<&Damages::Effects>("Effects")
      .Op<&Damages::Active>("Active")
      .Op<&Damages::ExplosionDamage>("ExplosionDamage")
      .Reusable();
}

}  // namespace game
