#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/TypeInfo.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

namespace {

// Built on first use, so it is ready however early a system is installed. The constructor adds to
// it, Detach removes, and Of searches it.
std::vector<PhysicsSystem*>& Systems() {
  static std::vector<PhysicsSystem*> systems;
  return systems;
}

// A collider's user value in the physics world is its component handle, so that a hit or an event
// finds the component again, or nothing once it is gone.
std::uint64_t PackHandle(SlotHandle h) { return (std::uint64_t{h.generation} << 32) | h.index; }
// Index in the low half, generation in the high half: index 7 of generation 3 packs to
// 0x0000000300000007 and unpacks to the same two numbers.
SlotHandle UnpackHandle(std::uint64_t user) {
  return SlotHandle{static_cast<std::uint32_t>(user & 0xffffffffu), static_cast<std::uint32_t>(user >> 32)};
}

// The same bits, so that a bad value (NaN) is pushed once and not on every step; a cheap test, as each
// changed collider's values are compared at the step after its change.
bool Same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool Same(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool Same(Quat a, Quat b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameShape(const ShapeDesc& a, const ShapeDesc& b) {
  return a.kind == b.kind && Same(a.center, b.center) && Same(a.size, b.size) && Same(a.radius, b.radius) &&
         Same(a.height, b.height);
}

// Zero, negative, infinite and NaN masses become 1. The record stores the cleaned value: a raw NaN
// would differ from itself and make SyncBody call AddBody on every step.
float CleanMass(float mass) { return std::isfinite(mass) && mass > 0.0f ? mass : 1.0f; }

// True when the object of a body's collider holds other colliders, or children that may: they follow
// the body and need its new pose pushed.
bool HasFollowers(const GameObject& o, const Collider& carrier) {
  if (!o.transform().Children().empty()) return true;
  // Asked for every awake body each step: the registry's type check, not a walk of the class tree.
  const TypeInfo* collider = TypeTag<Collider>::info;
  for (const auto& c : o.Components())
    if (c.get() != &carrier && collider != nullptr && c->Type().IsA(*collider)) return true;
  return false;
}

// The first enabled Rigidbody in component order wins if an object holds several; the search does
// not look at parents.
Rigidbody* EnabledBody(const GameObject& o) {
  for (const auto& c : o.Components())
    if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb != nullptr && rb->IsActiveAndEnabled()) return rb;
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- installing

std::unique_ptr<PhysicsSystem> PhysicsSystem::Install(World& world) {
  return std::unique_ptr<PhysicsSystem>(new PhysicsSystem(world));
}

PhysicsSystem::PhysicsSystem(World& world) : world_(world), physics_(Physics::gravity), gravity_(Physics::gravity) {
  records_.reserve(64);
  delivering_.reserve(64);
  // The old system must let go first: Join skips a collider that still has an id, so none of its
  // colliders could be taken in here. It also leaves Of one system per world to find.
  if (PhysicsSystem* old = Of(world)) old->Detach();
  Systems().push_back(this);
  installed_ = true;
  link_ = std::make_shared<StepLink>(StepLink{this});
  world_.SetPhysicsStep([link = link_](float dt) {
    if (link->system != nullptr) link->system->Step(dt);
  });
  // Colliders enabled before the system came take part from now on, in the order they were made.
  if (const TypeInfo* type = TypeTag<Collider>::info) {
    std::vector<Component*> existing;
    world_.FindObjectsOfType(*type, existing);
    for (Component* c : existing) Join(*static_cast<Collider*>(c));
  }
}

PhysicsSystem::~PhysicsSystem() {
  // The world may be gone already: touch only the colliders still in, which are alive by construction.
  link_->system = nullptr;
  // A system replaced by a later Install has been through Detach already, which cleared the flag,
  // so nothing is left to undo.
  if (installed_) Detach();
}

// Resets the components' links and leaves world_ alone. The colliders are not removed from
// physics_ one by one, since that world frees its own objects when it is destroyed.
void PhysicsSystem::Detach() {
  link_->system = nullptr;
  for (Record& r : records_) {
    r.collider->id_ = kNoCollider;
    r.collider->record_ = -1;
    if (r.body != nullptr) r.body->carrier_ = nullptr;
  }
  // The world may be gone: its queue of changes is left alone (a system installed after this one finds
  // its own fresh records already up to date, and each queued object is listed once).
  records_.clear();
  auto& all = Systems();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  installed_ = false;
}

PhysicsSystem* PhysicsSystem::Of(const World& world) {
  for (PhysicsSystem* s : Systems())
    if (&s->world_ == &world) return s;
  return nullptr;
}

PhysicsSystem* PhysicsSystem::Current() {
  const World* w = World::Current();
  return w != nullptr ? Of(*w) : nullptr;
}

// ---------------------------------------------------------------- colliders and bodies

Collider* PhysicsSystem::ResolveCollider(SlotHandle handle) const {
  // Only colliders' handles are ever stored here, and a live generation names the same component.
  Component* c = world_.ResolveComponent(handle);
  return static_cast<Collider*>(c);
}

// The id is checked as well as the handle, because a collider that leaves and joins again gets a
// new id. An event naming id 5 finds nothing once the same component is back as id 9.
Collider* PhysicsSystem::Find(std::uint64_t user, ColliderId id) const {
  Collider* c = ResolveCollider(UnpackHandle(user));
  return c != nullptr && c->id_ == id && id != kNoCollider ? c : nullptr;
}

ColliderId PhysicsSystem::AddToPhysics(Record& r) {
  Collider& c = *r.collider;
  const GameObject& o = c.gameObject();
  const Transform& t = o.transform();
  ColliderDesc desc;
  c.Shape(desc.shape);
  desc.shape.center = c.center_;
  r.shape = desc.shape;
  r.position = t.Position();
  r.rotation = t.Rotation();
  r.scale = t.LossyScale();
  r.layer = o.Layer();
  r.trigger = c.isTrigger_;
  desc.position = r.position;
  desc.rotation = r.rotation;
  desc.scale = r.scale;
  desc.layer = r.layer;
  desc.isTrigger = r.trigger;
  desc.user = PackHandle(c.Handle());
  r.id = physics_.AddCollider(desc);
  c.id_ = r.id;
  return r.id;
}

void PhysicsSystem::Join(Collider& c) {
  if (c.id_ != kNoCollider || &c.gameObject().world() != &world_) return;
  ShapeDesc probe;
  if (!c.Shape(probe)) {
    if (!c.warnedNoShape_) {
      c.warnedNoShape_ = true;
      Log::Warning("Collider on \"" + c.gameObject().Name() +
                   "\" has no shape and stays out of physics: use BoxCollider, SphereCollider or CapsuleCollider");
    }
    return;
  }
  Record r;
  r.collider = &c;
  if (AddToPhysics(r) == kNoCollider) {
    Log::Warning("Collider on \"" + c.gameObject().Name() + "\" could not join the physics world (out of ids)");
    return;
  }
  c.record_ = static_cast<std::int32_t>(records_.size());
  records_.push_back(r);
  world_.WatchPhysics(c.gameObject());
  ApplyIgnores(records_.back());
  if (EnabledBody(c.gameObject()) != nullptr) RefreshBody(c.gameObject());
}

void PhysicsSystem::Leave(Collider& c) { Remove(c, true); }

void PhysicsSystem::Drop(Collider& c) { Remove(c, false); }

void PhysicsSystem::Remove(Collider& c, bool moveBody) {
  if (c.id_ == kNoCollider || c.record_ < 0) return;
  const auto index = static_cast<std::size_t>(c.record_);
  // Read now, because the slot may be overwritten below and the body is needed again at the end.
  Rigidbody* body = records_[index].body;
  if (body != nullptr && body->carrier_ == &c) body->carrier_ = nullptr;
  physics_.RemoveCollider(c.id_);
  // The last record fills the gap, so removal costs the same at any position. Removing B from A,
  // B, C, D moves D to slot 1 and sets its record_ to 1. References and indices to the last record
  // are stale afterwards.
  if (index + 1 != records_.size()) {
    records_[index] = records_.back();
    records_[index].collider->record_ = static_cast<std::int32_t>(index);
  }
  records_.pop_back();
  c.id_ = kNoCollider;
  c.record_ = -1;
  // The body moves to another collider of the object, unless the whole object is going.
  GameObject& o = c.gameObject();
  if (moveBody && body != nullptr && o.ActiveInHierarchy() && !o.IsBeingDestroyed()) RefreshBody(o);
}

// Separate from Leave, because a collider that is just disabled keeps its ignored pairs for when
// it joins again.
void PhysicsSystem::Forget(Collider& c) {
  const SlotHandle h = c.Handle();
  ignored_.erase(std::remove_if(ignored_.begin(), ignored_.end(),
                                [h](const auto& p) { return p.first == h || p.second == h; }),
                 ignored_.end());
}

// The record is updated too, so PushPoses does not push the same value again. A collider that is
// out needs nothing here: AddToPhysics reads isTrigger when it joins.
void PhysicsSystem::SetTrigger(Collider& c, bool trigger) {
  if (c.id_ == kNoCollider) return;
  physics_.SetTrigger(c.id_, trigger);
  records_[static_cast<std::size_t>(c.record_)].trigger = trigger;
}

// Picks the collider that should carry the body, then goes over the object's own colliders and
// changes those whose record disagrees. With no enabled Rigidbody there is no carrier, and they
// become static. Calling it again without a change does nothing.
void PhysicsSystem::RefreshBody(GameObject& o) {
  Rigidbody* rb = EnabledBody(o);
  Collider* carrier = nullptr;
  if (rb != nullptr) {
    // The body stays where it is while that collider is in; otherwise it takes the first one in.
    if (rb->carrier_ != nullptr && rb->carrier_->id_ != kNoCollider && &rb->carrier_->gameObject() == &o) {
      carrier = rb->carrier_;
    } else {
      for (const auto& comp : o.Components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c != nullptr && c->id_ != kNoCollider) {
          carrier = c;
          break;
        }
    }
  }
  // By index: MakeStatic re-adds colliders, but adds no components.
  const auto& comps = o.Components();
  for (std::size_t i = 0; i < comps.size(); ++i) {
    auto* c = dynamic_cast<Collider*>(comps[i].get());
    if (c == nullptr || c->id_ == kNoCollider) continue;
    Record& r = records_[static_cast<std::size_t>(c->record_)];
    if (c == carrier) {
      if (r.body != rb || r.kind == Kind::Static) MakeBody(r, *rb);
    } else if (r.kind != Kind::Static || r.body != nullptr) {
      MakeStatic(r);
    }
  }
  if (rb != nullptr && carrier == nullptr) rb->carrier_ = nullptr;
}

void PhysicsSystem::DetachBody(Rigidbody& rb) {
  Collider* carrier = rb.carrier_;
  rb.carrier_ = nullptr;
  if (carrier == nullptr || carrier->id_ == kNoCollider) return;
  Record& r = records_[static_cast<std::size_t>(carrier->record_)];
  // The kind stays Dynamic or Kinematic on purpose: with body null, it is what tells RefreshBody
  // that this collider has to be made static.
  r.body = nullptr;
  GameObject& o = rb.gameObject();
  // An object going inactive or being destroyed takes its colliders out right after: leave them be.
  if (!o.ActiveInHierarchy() || o.IsBeingDestroyed()) return;
  RefreshBody(o);
}

void PhysicsSystem::DropBody(Rigidbody& rb) {
  Collider* carrier = rb.carrier_;
  rb.carrier_ = nullptr;
  // record_ is -1 while a collider is out, so id_ is tested before it is used as an index. Unlike
  // DetachBody, this leaves the physics world unchanged.
  if (carrier != nullptr && carrier->id_ != kNoCollider) records_[static_cast<std::size_t>(carrier->record_)].body = nullptr;
}

void PhysicsSystem::MakeBody(Record& r, Rigidbody& rb) {
  r.mass = CleanMass(rb.mass_);
  r.kinematic = rb.isKinematic_;
  r.useGravity = rb.useGravity_;
  r.freezeRotation = rb.freezeRotation_;
  physics_.AddBody(r.id, r.mass, r.kinematic);
  physics_.SetUseGravity(r.id, r.useGravity);
  physics_.SetFreezeRotation(r.id, r.freezeRotation);
  r.body = &rb;
  r.kind = r.kinematic ? Kind::Kinematic : Kind::Dynamic;
  rb.carrier_ = r.collider;
  IgnoreAttached(r, rb);
}

void PhysicsSystem::MakeStatic(Record& r) {
  // The physics world has no way back from a body, so the collider goes out and comes in again.
  if (r.body != nullptr && r.body->carrier_ == r.collider) r.body->carrier_ = nullptr;
  r.body = nullptr;
  r.kind = Kind::Static;
  // Removal also forgets the collider's current contacts, trigger pairs and ignored pairs. Pairs
  // still touching therefore begin again at the next step without an end, and the ignores are
  // applied anew under the new id.
  physics_.RemoveCollider(r.id);
  AddToPhysics(r);
  ApplyIgnores(r);
}

// Needs the record's id to be issued already. A partner that is out is passed over, since its own
// Join will apply the pair.
void PhysicsSystem::ApplyIgnores(Record& r) {
  const SlotHandle h = r.collider->Handle();
  for (const auto& [a, b] : ignored_) {
    if (a != h && b != h) continue;
    Collider* other = ResolveCollider(a == h ? b : a);
    if (other != nullptr && other->id_ != kNoCollider) physics_.IgnorePair(r.id, other->id_, true);
  }
  // A collider never meets the body of the object (or ancestor) it belongs to.
  Rigidbody* rb = r.collider->AttachedRigidbody();
  // If the body has no carrier in physics yet, MakeBody sets up this pair later through
  // IgnoreAttached.
  if (rb != nullptr && rb->carrier_ != nullptr && rb->carrier_ != r.collider && rb->carrier_->id_ != kNoCollider)
    physics_.IgnorePair(r.id, rb->carrier_->id_, true);
}

void PhysicsSystem::IgnoreAttached(Record& carrier, Rigidbody& rb) {
  // The colliders that belong to a body are on its object and below: walk only that subtree.
  const ColliderId carrierId = carrier.id;
  std::vector<GameObject*> pending{&rb.gameObject()};
  while (!pending.empty()) {
    GameObject* o = pending.back();
    pending.pop_back();
    for (const auto& comp : o->Components()) {
      auto* c = dynamic_cast<Collider*>(comp.get());
      if (c == nullptr || c->id_ == kNoCollider || c->id_ == carrierId) continue;
      if (c->AttachedRigidbody() == &rb) physics_.IgnorePair(carrierId, c->id_, true);
    }
    for (const ObjectRef& child : o->transform().Children())
      if (GameObject* g = child.Get()) pending.push_back(g);
  }
}

// Tests both directions, as either collider may be the one carrying the other's body.
bool PhysicsSystem::AttachedPair(Collider& a, Collider& b) const {
  const Rigidbody* ra = a.AttachedRigidbody();
  const Rigidbody* rb = b.AttachedRigidbody();
  return (ra != nullptr && ra->carrier_ == &b) || (rb != nullptr && rb->carrier_ == &a);
}

// Pairs are stored as handles, not ids, so they outlast leaving and joining again and may be set
// while either collider is out. The order of a and b does not matter, and a pair is stored once.
void PhysicsSystem::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) return;
  const SlotHandle ha = a.Handle();
  const SlotHandle hb = b.Handle();
  auto it = std::find_if(ignored_.begin(), ignored_.end(), [&](const auto& p) {
    return (p.first == ha && p.second == hb) || (p.first == hb && p.second == ha);
  });
  const bool bothIn = a.id_ != kNoCollider && b.id_ != kNoCollider;
  if (ignore) {
    if (it == ignored_.end()) ignored_.emplace_back(ha, hb);
    if (bothIn) physics_.IgnorePair(a.id_, b.id_, true);
  } else {
    if (it != ignored_.end()) ignored_.erase(it);
    // A collider and the body it belongs to stay ignored even when the caller lifts the ignore.
    if (bothIn && !AttachedPair(a, b)) physics_.IgnorePair(a.id_, b.id_, false);
  }
}

// ---------------------------------------------------------------- the step

void PhysicsSystem::Step(float dt) {
  // Pushed on a change alone, because SetGravity wakes the dynamic bodies that use gravity and
  // would keep them from sleeping.
  if (Physics::gravity != gravity_) {
    physics_.SetGravity(Physics::gravity);
    gravity_ = Physics::gravity;
  }
  // Script changes have to go in before the simulation, and simulated poses have to be in the
  // transforms before callbacks read them. Delivery comes last because callbacks may add or remove
  // records.
  PushPoses();
  physics_.Step(dt);
  PullBodies();
  Deliver();
}

void PhysicsSystem::SyncBody(Record& r) {
  const Rigidbody& rb = *r.body;
  const float mass = CleanMass(rb.mass_);
  if (mass != r.mass || rb.isKinematic_ != r.kinematic) {
    r.mass = mass;
    r.kinematic = rb.isKinematic_;
    physics_.AddBody(r.id, r.mass, r.kinematic);
    r.kind = r.kinematic ? Kind::Kinematic : Kind::Dynamic;
  }
  if (rb.useGravity_ != r.useGravity) {
    r.useGravity = rb.useGravity_;
    physics_.SetUseGravity(r.id, r.useGravity);
  }
  if (rb.freezeRotation_ != r.freezeRotation) {
    r.freezeRotation = rb.freezeRotation_;
    physics_.SetFreezeRotation(r.id, r.freezeRotation);
  }
}

void PhysicsSystem::PushPoses() {
  // Only objects whose transform, layer or physics components changed since the last step (and what
  // lies below them) can have anything new to push. No callback runs in this loop, so the objects and
  // records stay put.
  changed_.clear();
  world_.TakePhysicsChanges(changed_);
  for (std::size_t i = 0; i < changed_.size(); ++i) {
    GameObject& o = *changed_[i];
    for (const auto& comp : o.Components())
      if (auto* c = dynamic_cast<Collider*>(comp.get()); c != nullptr && c->record_ >= 0)
        PushRecord(records_[static_cast<std::size_t>(c->record_)]);
    // A child's world pose follows its parent's: the watched children go on the list too.
    for (const ObjectRef& child : o.transform_.children_)
      if (GameObject* g = world_.Resolve(child.Handle()); g != nullptr && g->physicsWatched_) changed_.push_back(g);
  }
}

void PhysicsSystem::PushRecord(Record& r) {
  const Collider& c = *r.collider;
  const GameObject& o = c.gameObject();
  if (o.Layer() != r.layer) {
    r.layer = o.Layer();
    physics_.SetLayer(r.id, r.layer);
  }
  if (c.isTrigger_ != r.trigger) {
    r.trigger = c.isTrigger_;
    physics_.SetTrigger(r.id, r.trigger);
  }
  if (r.body != nullptr) SyncBody(r);
  ShapeDesc shape;
  c.Shape(shape);
  shape.center = c.center_;
  if (!SameShape(shape, r.shape)) {
    r.shape = shape;
    physics_.SetShape(r.id, shape);
  }
  const Transform& t = o.transform();
  // A root's pose is its local one: no walk up the hierarchy.
  const bool root = t.IsRoot();
  const Vec3 scale = root ? t.localScale_ : t.LossyScale();
  if (!Same(scale, r.scale)) {
    r.scale = scale;
    physics_.SetScale(r.id, scale);
  }
  // For a dynamic body this differs only when a script set the transform: a teleport.
  const Vec3 position = root ? t.localPosition_ : t.Position();
  const Quat rotation = root ? t.localRotation_ : t.Rotation();
  if (!Same(position, r.position) || !Same(rotation, r.rotation)) {
    r.position = position;
    r.rotation = rotation;
    physics_.SetPose(r.id, position, rotation);
  }
}

void PhysicsSystem::PullBodies() {
  // Only bodies awake in the step can have moved.
  for (const PhysicsWorld::MovedBody& moved : physics_.AwakeBodies()) {
    Collider* c = Find(moved.user, moved.id);
    if (c == nullptr || c->record_ < 0) continue;
    Record& r = records_[static_cast<std::size_t>(c->record_)];
    if (r.kind != Kind::Dynamic) continue;
    GameObject& o = r.collider->gameObject();
    Transform& t = o.transform();
    const Vec3 position = moved.position;
    const Quat rotation = moved.rotation;
    if (t.IsRoot()) {
      // Written without queueing the object: the physics world has this pose already. Only the other
      // colliders that follow the body need it pushed.
      t.localPosition_ = r.position = position;
      t.localRotation_ = r.rotation = rotation;
      if (HasFollowers(o, *r.collider)) world_.QueuePhysicsChange(o);
      continue;
    }
    t.SetPosition(position);
    t.SetRotation(rotation);
    // Kept as the transform reads back, so that a parent's rounding is not taken for a script's move.
    r.position = t.Position();
    r.rotation = t.Rotation();
  }
}

void PhysicsSystem::Deliver() {
  // Callbacks may add and remove colliders, which changes the physics world's own list.
  delivering_.assign(physics_.Events().begin(), physics_.Events().end());
  for (const PhysicsEvent& e : delivering_) {
    Collider* a = Find(e.userA, e.a);
    Collider* b = Find(e.userB, e.b);
    if (a == nullptr || b == nullptr) continue;
    Send(e, *a, *b, true);
    // The first side's callbacks may have taken either collider out.
    a = Find(e.userA, e.a);
    b = Find(e.userB, e.b);
    if (a == nullptr || b == nullptr) continue;
    Send(e, *b, *a, false);
  }
}

void PhysicsSystem::Send(const PhysicsEvent& e, Collider& self, Collider& other, bool selfIsA) {
  GameObject& o = self.gameObject();
  if (o.IsBeingDestroyed()) return;
  switch (e.kind) {
    case PhysicsEventKind::TriggerEnter: world_.SendTriggerEnter(o, other); break;
    case PhysicsEventKind::TriggerExit: world_.SendTriggerExit(o, other); break;
    case PhysicsEventKind::ContactBegin:
    case PhysicsEventKind::ContactEnd: {
      Collision k;
      k.collider = &other;
      k.gameObject = &other.gameObject();
      k.point = e.point;
      // The event holds a's velocity minus b's. If a moves at 3 along x into a resting b, a's
      // object receives (3, 0, 0) and b's receives (-3, 0, 0).
      k.relativeVelocity = selfIsA ? e.relativeVelocity : -e.relativeVelocity;
      if (e.kind == PhysicsEventKind::ContactBegin) world_.SendCollisionEnter(o, k);
      else world_.SendCollisionExit(o, k);
      break;
    }
  }
}

// ---------------------------------------------------------------- queries

bool PhysicsSystem::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                            bool hitTriggers) const {
  hit = RaycastHit{};
  return TakeHit(physics_.Raycast(origin, direction, maxDistance, layerMask, hitTriggers), hit);
}

bool PhysicsSystem::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                               std::uint32_t layerMask, bool hitTriggers) const {
  hit = RaycastHit{};
  return TakeHit(physics_.SphereCast(origin, radius, direction, maxDistance, layerMask, hitTriggers), hit);
}

bool PhysicsSystem::TakeHit(const std::optional<RayHit>& found, RaycastHit& hit) const {
  // A hit on a collider gone since the query names nothing.
  if (!found) return false;
  Collider* c = Find(found->user, found->collider);
  if (c == nullptr) return false;
  hit.point = found->point;
  hit.normal = found->normal;
  hit.distance = found->distance;
  hit.collider = c;
  return true;
}

void PhysicsSystem::OverlapSphere(Vec3 centre, float radius, std::vector<Collider*>& out, std::uint32_t layerMask,
                                  bool includeTriggers) const {
  out.clear();
  // overlapIds_ is a buffer shared by calls on this system, so two must not run at once. The ids
  // come back sorted and grow with each join, so out lists the earliest joined first.
  physics_.OverlapSphere(centre, radius, overlapIds_, layerMask, includeTriggers);
  for (ColliderId id : overlapIds_)
    if (Collider* c = Find(physics_.GetUser(id), id)) out.push_back(c);
}

}  // namespace platform
