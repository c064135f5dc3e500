#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletMemory.h"

namespace platform {

namespace {

constexpr float kMinExtent = 0.001f;          // smallest half size or radius a shape gets, metres
constexpr float kMaxRayDistance = 100000.0f;  // an endless ray is cast this far
constexpr float kDefaultMass = 1.0f;
// Bullet rounds a box's edges by its collision margin (0.04 m by default), which moves trigger and
// overlap edges by up to 3 cm at corners. Box-box contacts do not use it and spheres and capsules carry
// their own, so a thin one is safe.
constexpr float kBoxMargin = 0.005f;
// Our pair filter decides who meets whom, so the broadphase proxies' filter fields are free to carry
// what queries test, where the ray walk reads them without touching the object: the group holds the
// layer's bit and the mask loses one bit for a trigger. The mask keeps bit 0 so that Bullet's own
// default callbacks still see every object.
constexpr int kSolidBit = 1 << 30;

int FilterGroup(int layer) { return static_cast<int>(1u << static_cast<unsigned>(layer)); }
int FilterMask(bool isTrigger) { return isTrigger ? ~kSolidBit : -1; }

bool IsFinite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(glm::quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

btVector3 ToBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

glm::quat CleanRotation(glm::quat q) {
  const float len = glm::length(q);
  if (!IsFinite(q) || !(len > 1e-6f)) return {1.0f, 0.0f, 0.0f, 0.0f};
  return q / len;
}

glm::vec3 CleanVector(glm::vec3 v, glm::vec3 fallback) { return IsFinite(v) ? v : fallback; }

float CleanExtent(float v, float fallback) {
  if (!std::isfinite(v)) return fallback;
  return std::max(std::fabs(v), kMinExtent);
}

// How much of a body's inner radius its continuous-collision sphere takes: a little less than all,
// so that a swept body ends its step just inside what it met and the contact is found at once.
constexpr float kSweptSphereShare = 0.8f;

// The radius of the largest sphere about the shape's centre that lies inside it.
float InnerRadius(const btCollisionShape& shape) {
  switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: return static_cast<const btSphereShape&>(shape).getRadius();
    case CAPSULE_SHAPE_PROXYTYPE: return static_cast<const btCapsuleShape&>(shape).getRadius();
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      return std::min({half.x(), half.y(), half.z()});
    }
    default: return kMinExtent;
  }
}

int CleanLayer(int layer) { return std::clamp(layer, 0, kPhysicsLayerCount - 1); }

std::uint64_t PairKey(ColliderId a, ColliderId b) {
  if (a > b) std::swap(a, b);
  return (std::uint64_t{a} << 32) | b;
}
ColliderId KeyLow(std::uint64_t key) { return static_cast<ColliderId>(key >> 32); }
ColliderId KeyHigh(std::uint64_t key) { return static_cast<ColliderId>(key & 0xffffffffu); }

bool IsEnd(PhysicsEventKind kind) {
  return kind == PhysicsEventKind::ContactEnd || kind == PhysicsEventKind::TriggerExit;
}

// Layer and trigger filter shared by the queries.
bool QueryAccepts(const btBroadphaseProxy* proxy, std::uint32_t layerMask, bool withTriggers) {
  if ((static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & layerMask) == 0) return false;
  return withTriggers || (proxy->m_collisionFilterMask & kSolidBit) != 0;
}

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
      : ClosestRayResultCallback(from, to), layerMask(mask), hitTriggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return QueryAccepts(proxy, layerMask, hitTriggers); }
  std::uint32_t layerMask;
  bool hitTriggers;
};

struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
      : ClosestConvexResultCallback(from, to), layerMask(mask), hitTriggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return QueryAccepts(proxy, layerMask, hitTriggers); }
  std::uint32_t layerMask;
  bool hitTriggers;
};

// Signed distance between two shapes from Bullet's closest-point algorithms; negative means overlap.
struct DistanceCallback final : btCollisionWorld::ContactResultCallback {
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    distance = std::min(distance, cp.getDistance());
    return 0;
  }
  btScalar distance = std::numeric_limits<btScalar>::max();
};

// Whether two objects' shapes overlap. Our shapes are all convex: each is a core (point, segment or
// box) swept by a margin, so GJK on the cores alone answers it: they overlap when the cores meet or
// lie closer than the two margins. That needs no penetration depth (EPA), no collision algorithm and
// no manifold, which is what Bullet's contact tests would spend on every pair.
bool ShapesOverlap(btCollisionWorld& world, btCollisionObject& a, btCollisionObject& b) {
  const auto* sa = static_cast<const btConvexShape*>(a.getCollisionShape());
  const auto* sb = static_cast<const btConvexShape*>(b.getCollisionShape());
  const btTransform& ta = a.getWorldTransform();
  const btTransform& tb = b.getWorldTransform();
  const btScalar reach = sa->getMarginNonVirtual() + sb->getMarginNonVirtual();
  if (sa->getShapeType() == SPHERE_SHAPE_PROXYTYPE && sb->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    return ta.getOrigin().distance2(tb.getOrigin()) < reach * reach;
  }
  btGjkEpaSolver2::sResults result;
  if (btGjkEpaSolver2::Distance(sa, ta, sb, tb, tb.getOrigin() - ta.getOrigin(), result)) return result.distance < reach;
  if (result.status == btGjkEpaSolver2::sResults::Penetrating) return true;
  // GJK gave up (shapes just touching, in a degenerate pose): ask Bullet's full closest-point test.
  DistanceCallback test;
  world.contactPairTest(&a, &b, test);
  return test.distance < 0;
}

struct OverlapCallback final : btBroadphaseAabbCallback {
  OverlapCallback(btCollisionWorld& w, btCollisionObject& q, std::vector<ColliderId>& o, std::uint32_t mask, bool triggers)
      : world(w), query(q), out(o), layerMask(mask), includeTriggers(triggers) {}
  bool process(const btBroadphaseProxy* proxy) override {
    if (!QueryAccepts(proxy, layerMask, includeTriggers)) return true;
    auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (ShapesOverlap(world, query, *other)) out.push_back(static_cast<ColliderId>(other->getUserIndex()));
    return true;
  }
  btCollisionWorld& world;
  btCollisionObject& query;
  std::vector<ColliderId>& out;
  std::uint32_t layerMask;
  bool includeTriggers;
};

// Trigger pairs never reach the narrow phase: they are tested shape against shape after the step.
class ContactDispatcher final : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    return a->hasContactResponse() && b->hasContactResponse() && btCollisionDispatcher::needsCollision(a, b);
  }
};

// Bullet finds a body in its list of moving bodies by a linear search when the body leaves, so taking
// many bodies out (a scene unload) grew with the square of their number. The body's place in that
// list is kept in its third user index instead.
class BulletWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void addRigidBody(btRigidBody* body) override {
    btDiscreteDynamicsWorld::addRigidBody(body);
    NoteAdded(body);
  }
  void addRigidBody(btRigidBody* body, int group, int mask) override {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    NoteAdded(body);
  }
  void removeRigidBody(btRigidBody* body) override {
    btAlignedObjectArray<btRigidBody*>& list = m_nonStaticRigidBodies;
    const int at = body->getUserIndex3();
    if (at >= 0 && at < list.size() && list[at] == body) {
      // As btAlignedObjectArray::remove does: the last one takes its place.
      const int last = list.size() - 1;
      list.swap(at, last);
      list[at]->setUserIndex3(at);
      list.pop_back();
    } else {
      list.remove(body);
    }
    body->setUserIndex3(-1);
    btCollisionWorld::removeCollisionObject(body);
  }

 private:
  void NoteAdded(btRigidBody* body) {
    const btAlignedObjectArray<btRigidBody*>& list = m_nonStaticRigidBodies;
    body->setUserIndex3(list.size() > 0 && list[list.size() - 1] == body ? list.size() - 1 : -1);
  }
};

}  // namespace

// The broadphase pairs that have a trigger in them, kept as Bullet adds and removes pairs: the
// candidates for the trigger tests, without walking every pair of the world. Bullet reports a pair
// once when it is made and once when it goes; they are few, so a removal looks through the list.
struct PhysicsWorld::TriggerPairs final : btOverlappingPairCallback {
  struct Entry {
    btCollisionObject* a;
    btCollisionObject* b;
    std::uint64_t key;
  };
  static btCollisionObject* Object(btBroadphaseProxy* p) { return static_cast<btCollisionObject*>(p->m_clientObject); }
  static std::uint64_t Key(btBroadphaseProxy* p0, btBroadphaseProxy* p1) {
    return PairKey(static_cast<ColliderId>(Object(p0)->getUserIndex()), static_cast<ColliderId>(Object(p1)->getUserIndex()));
  }
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1) override {
    btCollisionObject* a = Object(p0);
    btCollisionObject* b = Object(p1);
    if (a->hasContactResponse() && b->hasContactResponse()) return nullptr;
    list.push_back({a, b, Key(p0, p1)});
    return nullptr;
  }
  void* removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1, btDispatcher*) override {
    if (!Object(p0)->hasContactResponse() || !Object(p1)->hasContactResponse()) Erase(Key(p0, p1));
    return nullptr;
  }
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher*) override {
    const btCollisionObject* o = Object(proxy);
    for (std::size_t i = list.size(); i-- > 0;)
      if (list[i].a == o || list[i].b == o) Erase(list[i].key);
  }
  void Erase(std::uint64_t key) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i].key != key) continue;
      list[i] = list.back();
      list.pop_back();
      return;
    }
  }
  std::vector<Entry> list;
};

struct PhysicsWorld::Collider {
  // What the step reads of every awake body comes first, on one cache line.
  ColliderId id = kNoCollider;
  std::uint64_t user = 0;
  glm::vec3 offset{0.0f};  // scaled shape centre in the collider's frame; Bullet's object sits there
  btRigidBody* body = nullptr;
  bool kinematic = false;
  bool inBullet = false;  // a new collider joins Bullet's world when it is first needed there
  ShapeDesc shape;
  glm::vec3 scale{1.0f};
  int layer = 0;
  bool isTrigger = false;
  float friction = 0.5f;
  float restitution = 0.0f;
  std::unique_ptr<btCollisionShape> bulletShape;
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody once given a body
  float mass = 0.0f;
  bool freezeRotation = false;
  bool useGravity = true;
  bool moved = false;   // placed by SetPose at least once: meets static triggers like a body
  int ignoreCount = 0;  // ignored pairs naming this collider

  bool Dynamic() const { return body != nullptr && !kinematic; }
  bool Mover() const { return body != nullptr || moved; }
};

// Decides which pairs the broadphase keeps: the candidates for contacts and for trigger tests.
struct PhysicsWorld::PairFilter final : btOverlapFilterCallback {
  explicit PairFilter(const PhysicsWorld& w) : owner(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto* a = static_cast<const Collider*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
    const auto* b = static_cast<const Collider*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
    if (a == nullptr || b == nullptr) return false;
    return owner.PairWanted(*a, *b);
  }
  const PhysicsWorld& owner;
};

PhysicsWorld::PhysicsWorld(glm::vec3 gravity) {
  // Bullet allocates from the engine's block pool, installed before main; naming it keeps it linked in.
  static_cast<void>(BulletMemory::Installed());
  configuration = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<ContactDispatcher>(configuration.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  filter = std::make_unique<PairFilter>(*this);
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
  triggerPairs = std::make_unique<TriggerPairs>();
  broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(triggerPairs.get());
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<BulletWorld>(dispatcher.get(), broadphase.get(), solver.get(), configuration.get());
  world->setGravity(ToBt(CleanVector(gravity, {0.0f, -9.81f, 0.0f})));
  // Static colliders sleep and only SetPose updates their bounds, so a step's cost follows what moves.
  world->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& c : colliders) {
    if (c) RemoveFromBullet(*c);
  }
  colliders.clear();
  world.reset();
  solver.reset();
  broadphase.reset();
  triggerPairs.reset();
  filter.reset();
  dispatcher.reset();
  configuration.reset();
}

PhysicsWorld::Collider* PhysicsWorld::Find(ColliderId id) const {
  if (id == kNoCollider || id > colliders.size()) return nullptr;
  return colliders[id - 1].get();
}

bool PhysicsWorld::PairIgnored(const Collider& a, const Collider& b) const {
  if (a.ignoreCount == 0 || b.ignoreCount == 0) return false;
  return ignoredPairs.count(PairKey(a.id, b.id)) != 0;
}

bool PhysicsWorld::PairWanted(const Collider& a, const Collider& b) const {
  if (a.isTrigger || b.isTrigger) {
    // A trigger notices what moves (bodies, colliders placed by script), not the scenery it was built into.
    if (!a.Mover() && !b.Mover()) return false;
  } else {
    // Solids touch only when a dynamic body is in the pair; static and kinematic pieces pass through each other.
    if (!a.Dynamic() && !b.Dynamic()) return false;
  }
  return !PairIgnored(a, b);
}

void PhysicsWorld::BuildShape(Collider& c) {
  const glm::vec3 s = glm::abs(c.scale);
  std::unique_ptr<btCollisionShape> shape;
  switch (c.shape.kind) {
    case ShapeKind::Sphere: {
      const float r = CleanExtent(c.shape.radius * std::max({s.x, s.y, s.z}), 0.5f);
      shape = std::make_unique<btSphereShape>(r);
      break;
    }
    case ShapeKind::Capsule: {
      const float r = CleanExtent(c.shape.radius * std::max(s.x, s.z), 0.5f);
      const float h = CleanExtent(c.shape.height * s.y, 2.0f);
      shape = std::make_unique<btCapsuleShape>(r, std::max(h - 2.0f * r, 0.0f));
      break;
    }
    case ShapeKind::Box:
    default: {
      const glm::vec3 half{CleanExtent(c.shape.size.x * s.x * 0.5f, 0.5f), CleanExtent(c.shape.size.y * s.y * 0.5f, 0.5f),
                           CleanExtent(c.shape.size.z * s.z * 0.5f, 0.5f)};
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      box->setMargin(std::min(kBoxMargin, box->getMargin()));
      shape = std::move(box);
      break;
    }
  }
  c.offset = CleanVector(c.shape.center * c.scale, glm::vec3{0.0f});
  if (c.object) c.object->setCollisionShape(shape.get());
  c.bulletShape = std::move(shape);
}

void PhysicsWorld::AddToBullet(Collider& c) const {
  c.inBullet = true;
  if (c.body != nullptr) {
    world->addRigidBody(c.body, FilterGroup(c.layer), FilterMask(c.isTrigger));
  } else {
    world->addCollisionObject(c.object.get(), FilterGroup(c.layer), FilterMask(c.isTrigger));
  }
}

void PhysicsWorld::RemoveFromBullet(Collider& c) {
  if (!c.inBullet) return;
  c.inBullet = false;
  world->removeCollisionObject(c.object.get());
}

void PhysicsWorld::Settle() const {
  // In the order they were made; one taken out or already put in by another call is passed over.
  for (ColliderId id : joining) {
    Collider* c = Find(id);
    if (c != nullptr && !c->inBullet) AddToBullet(*c);
  }
  joining.clear();
}

void PhysicsWorld::ApplyBodyKind(Collider& c) {
  btRigidBody& body = *c.body;
  const int others = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (c.kinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
    // setMassProps marks a massless body static; a kinematic one must not be, or Bullet leaves it asleep.
    body.setCollisionFlags(others | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    btVector3 inertia(0, 0, 0);
    c.bulletShape->calculateLocalInertia(c.mass, inertia);
    body.setCollisionFlags(others);
    body.setMassProps(c.mass, inertia);
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
    // A body that moves more than its own inner size in a step (a shot) is swept along its path, so
    // that it meets a thin collider it would otherwise pass between two steps.
    const float inner = InnerRadius(*c.bulletShape);
    body.setCcdMotionThreshold(inner);
    body.setCcdSweptSphereRadius(inner * kSweptSphereShare);
  }
  body.setAngularFactor(c.freezeRotation ? 0.0f : 1.0f);
  body.setFlags(c.useGravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  if (!c.useGravity) body.setGravity(btVector3(0, 0, 0));
  body.updateInertiaTensor();
}

ColliderId PhysicsWorld::AddCollider(const ColliderDesc& desc) {
  if (colliders.size() >= std::numeric_limits<ColliderId>::max() - 1u) return kNoCollider;
  auto c = std::make_unique<Collider>();
  c->id = static_cast<ColliderId>(colliders.size() + 1);
  c->shape = desc.shape;
  c->scale = CleanVector(desc.scale, glm::vec3{1.0f});
  c->layer = CleanLayer(desc.layer);
  c->isTrigger = desc.isTrigger;
  if (c->isTrigger) ++triggerCount;
  c->user = desc.user;
  c->friction = std::isfinite(desc.friction) ? std::max(desc.friction, 0.0f) : 0.5f;
  c->restitution = std::isfinite(desc.restitution) ? std::clamp(desc.restitution, 0.0f, 1.0f) : 0.0f;
  BuildShape(*c);

  const glm::vec3 position = CleanVector(desc.position, glm::vec3{0.0f});
  const glm::quat rotation = CleanRotation(desc.rotation);
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(c->bulletShape.get());
  object->setWorldTransform(btTransform(ToBt(rotation), ToBt(position + rotation * c->offset)));
  object->setInterpolationWorldTransform(object->getWorldTransform());
  object->setUserPointer(c.get());
  object->setUserIndex(static_cast<int>(c->id));
  object->setFriction(c->friction);
  object->setRestitution(c->restitution);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object->setCollisionFlags(flags);
  object->setActivationState(ISLAND_SLEEPING);
  c->object = std::move(object);

  // Bullet's world takes it at the next step or query: a Rigidbody added after the collider (as a
  // scene's objects and copies of templates are made) then enters the broadphase once, as a body.
  joining.push_back(c->id);
  const ColliderId id = c->id;
  colliders.push_back(std::move(c));
  return id;
}

void PhysicsWorld::RemoveCollider(ColliderId id) {
  Collider* c = Find(id);
  if (c == nullptr) return;
  RemoveFromBullet(*c);
  ForgetPairs(id);
  if (c->isTrigger) --triggerCount;
  if (c->ignoreCount > 0) {
    for (auto it = ignoredPairs.begin(); it != ignoredPairs.end();) {
      if (KeyLow(*it) == id || KeyHigh(*it) == id) {
        const ColliderId other = KeyLow(*it) == id ? KeyHigh(*it) : KeyLow(*it);
        if (Collider* o = Find(other)) --o->ignoreCount;
        it = ignoredPairs.erase(it);
      } else {
        ++it;
      }
    }
  }
  colliders[id - 1].reset();
}

bool PhysicsWorld::Exists(ColliderId id) const { return Find(id) != nullptr; }

void PhysicsWorld::ForgetPairs(ColliderId id) {
  auto names = [id](ColliderId a, ColliderId b) { return a == id || b == id; };
  auto pairNames = [&](const PairState& p) { return names(KeyLow(p.key), KeyHigh(p.key)); };
  contacts.erase(std::remove_if(contacts.begin(), contacts.end(), pairNames), contacts.end());
  triggers.erase(std::remove_if(triggers.begin(), triggers.end(), pairNames), triggers.end());
  events.erase(std::remove_if(events.begin(), events.end(), [&](const PhysicsEvent& e) { return names(e.a, e.b); }),
               events.end());
}

void PhysicsWorld::ForgetPair(std::uint64_t key) {
  auto same = [key](const PairState& p) { return p.key == key; };
  contacts.erase(std::remove_if(contacts.begin(), contacts.end(), same), contacts.end());
  triggers.erase(std::remove_if(triggers.begin(), triggers.end(), same), triggers.end());
  events.erase(std::remove_if(events.begin(), events.end(), [key](const PhysicsEvent& e) { return PairKey(e.a, e.b) == key; }),
               events.end());
}

void PhysicsWorld::SetTrigger(ColliderId id, bool isTrigger) {
  Collider* c = Find(id);
  if (c == nullptr || c->isTrigger == isTrigger) return;
  // Out of the world and back, so the broadphase drops the old pairs and filters the new ones afresh.
  RemoveFromBullet(*c);
  c->isTrigger = isTrigger;
  triggerCount += isTrigger ? 1 : -1;
  int flags = c->object->getCollisionFlags();
  flags = isTrigger ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
  c->object->setCollisionFlags(flags);
  AddToBullet(*c);
  if (c->body != nullptr) c->body->activate(true);
}

void PhysicsWorld::SetPose(ColliderId id, glm::vec3 position, glm::quat rotation) {
  Collider* c = Find(id);
  if (c == nullptr || !IsFinite(position)) return;
  const glm::quat q = CleanRotation(rotation);
  const btTransform pose(ToBt(q), ToBt(position + q * c->offset));
  if (!c->moved && c->body == nullptr) {
    // From now on it pairs with static triggers, and Bullet treats it as kinematic: it keeps its
    // bounds fresh and wakes the sleeping bodies it is put against. Out of the world and back so
    // the broadphase filters its pairs afresh.
    c->moved = true;
    RemoveFromBullet(*c);
    c->object->setCollisionFlags((c->object->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
    c->object->forceActivationState(DISABLE_DEACTIVATION);
    c->object->setWorldTransform(pose);
    AddToBullet(*c);
  }
  c->object->setWorldTransform(pose);
  // A kinematic body keeps its previous pose as the start of its sweep, so Bullet derives its velocity.
  if (c->body == nullptr || !c->kinematic) c->object->setInterpolationWorldTransform(pose);
  if (c->Dynamic()) c->body->activate(true);
  if (c->inBullet) world->updateSingleAabb(c->object.get());
}

void PhysicsWorld::SetScale(ColliderId id, glm::vec3 scale) {
  Collider* c = Find(id);
  if (c == nullptr || !IsFinite(scale)) return;
  Reshape(*c, scale, c->shape);
}

void PhysicsWorld::SetShape(ColliderId id, const ShapeDesc& shape) {
  Collider* c = Find(id);
  if (c == nullptr) return;
  Reshape(*c, c->scale, shape);
}

void PhysicsWorld::Reshape(Collider& c, glm::vec3 scale, const ShapeDesc& shape) {
  const glm::vec3 pivot = GetPosition(c.id);
  const glm::quat rotation = GetRotation(c.id);
  RemoveFromBullet(c);
  c.scale = scale;
  c.shape = shape;
  BuildShape(c);
  btTransform pose(ToBt(rotation), ToBt(pivot + rotation * c.offset));
  c.object->setWorldTransform(pose);
  c.object->setInterpolationWorldTransform(pose);
  if (c.body != nullptr) {
    c.body->setCenterOfMassTransform(pose);
    ApplyBodyKind(c);
  }
  AddToBullet(c);
}

void PhysicsWorld::SetLayer(ColliderId id, int layer) {
  Collider* c = Find(id);
  if (c == nullptr) return;
  c->layer = CleanLayer(layer);
  if (btBroadphaseProxy* proxy = c->object->getBroadphaseHandle()) proxy->m_collisionFilterGroup = FilterGroup(c->layer);
}

void PhysicsWorld::AddBody(ColliderId id, float mass, bool kinematic) {
  Collider* c = Find(id);
  if (c == nullptr) return;
  RemoveFromBullet(*c);
  c->mass = std::isfinite(mass) && mass > 0.0f ? mass : kDefaultMass;
  c->kinematic = kinematic;
  if (c->body == nullptr) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c->bulletShape.get());
    info.m_startWorldTransform = c->object->getWorldTransform();
    info.m_friction = c->friction;
    info.m_restitution = c->restitution;
    auto body = std::make_unique<btRigidBody>(info);
    body->setUserPointer(c);
    body->setUserIndex(c->object->getUserIndex());
    int flags = body->getCollisionFlags();
    if (c->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body->setCollisionFlags(flags);
    c->body = body.get();
    c->object = std::move(body);
  }
  ApplyBodyKind(*c);
  AddToBullet(*c);
}

void PhysicsWorld::SetKinematic(ColliderId id, bool kinematic) {
  Collider* c = Find(id);
  if (c == nullptr || c->body == nullptr || c->kinematic == kinematic) return;
  RemoveFromBullet(*c);
  c->kinematic = kinematic;
  ApplyBodyKind(*c);
  AddToBullet(*c);
}

void PhysicsWorld::SetFreezeRotation(ColliderId id, bool freeze) {
  Collider* c = Find(id);
  if (c == nullptr) return;
  c->freezeRotation = freeze;
  if (c->body != nullptr) {
    c->body->setAngularFactor(freeze ? 0.0f : 1.0f);
    if (freeze) c->body->setAngularVelocity(btVector3(0, 0, 0));
  }
}

void PhysicsWorld::SetUseGravity(ColliderId id, bool useGravity) {
  Collider* c = Find(id);
  if (c == nullptr) return;
  c->useGravity = useGravity;
  if (c->body == nullptr) return;
  btRigidBody& body = *c->body;
  body.setFlags(useGravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(useGravity && !c->kinematic ? world->getGravity() : btVector3(0, 0, 0));
  body.activate(true);
}

glm::vec3 PhysicsWorld::GetPosition(ColliderId id) const {
  const Collider* c = Find(id);
  if (c == nullptr) return glm::vec3{0.0f};
  const btTransform& t = c->object->getWorldTransform();
  return ToGlm(t.getOrigin()) - ToGlm(t.getRotation()) * c->offset;
}

glm::quat PhysicsWorld::GetRotation(ColliderId id) const {
  const Collider* c = Find(id);
  if (c == nullptr) return {1.0f, 0.0f, 0.0f, 0.0f};
  return ToGlm(c->object->getWorldTransform().getRotation());
}

void PhysicsWorld::PoseOf(const Collider& c, const btTransform& t, glm::vec3& position, glm::quat& rotation) {
  rotation = ToGlm(t.getRotation());
  position = ToGlm(t.getOrigin()) - rotation * c.offset;
}

void PhysicsWorld::GetPose(ColliderId id, glm::vec3& position, glm::quat& rotation) const {
  const Collider* c = Find(id);
  if (c == nullptr) {
    position = glm::vec3{0.0f};
    rotation = glm::quat{1.0f, 0.0f, 0.0f, 0.0f};
    return;
  }
  PoseOf(*c, c->object->getWorldTransform(), position, rotation);
}

glm::vec3 PhysicsWorld::GetVelocity(ColliderId id) const {
  const Collider* c = Find(id);
  if (c == nullptr || c->body == nullptr) return glm::vec3{0.0f};
  return ToGlm(c->body->getLinearVelocity());
}

void PhysicsWorld::SetVelocity(ColliderId id, glm::vec3 velocity) {
  Collider* c = Find(id);
  if (c == nullptr || !c->Dynamic() || !IsFinite(velocity)) return;
  c->body->setLinearVelocity(ToBt(velocity));
  c->body->activate(true);
}

void PhysicsWorld::AddForce(ColliderId id, glm::vec3 force, ForceMode mode) {
  Collider* c = Find(id);
  if (c == nullptr || !c->Dynamic() || !IsFinite(force)) return;
  btRigidBody& body = *c->body;
  switch (mode) {
    case ForceMode::Force: body.applyCentralForce(ToBt(force)); break;
    case ForceMode::Impulse: body.applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange: body.setLinearVelocity(body.getLinearVelocity() + ToBt(force)); break;
    case ForceMode::Acceleration: body.applyCentralForce(ToBt(force * c->mass)); break;
  }
  body.activate(true);
}

void PhysicsWorld::AddExplosionForce(ColliderId id, float strength, glm::vec3 centre, float radius,
                                     float upwardsModifier, ForceMode mode) {
  Collider* c = Find(id);
  if (c == nullptr || !c->Dynamic() || !std::isfinite(strength) || !IsFinite(centre) || !std::isfinite(radius) ||
      !std::isfinite(upwardsModifier) || !(radius > 0.0f)) {
    return;
  }
  const glm::vec3 bodyCentre = ToGlm(c->body->getCenterOfMassPosition());
  const float distance = glm::length(bodyCentre - centre);
  if (distance >= radius) return;
  glm::vec3 direction = bodyCentre - (centre - glm::vec3{0.0f, upwardsModifier, 0.0f});
  const float length = glm::length(direction);
  // A body sitting right on the lowered centre goes straight up.
  direction = length > 1e-6f ? direction / length : glm::vec3{0.0f, 1.0f, 0.0f};
  AddForce(id, direction * (strength * (1.0f - distance / radius)), mode);
}

void PhysicsWorld::IgnorePair(ColliderId a, ColliderId b, bool ignore) {
  Collider* ca = Find(a);
  Collider* cb = Find(b);
  if (ca == nullptr || cb == nullptr || a == b) return;
  const std::uint64_t key = PairKey(a, b);
  btBroadphaseProxy* pa = ca->object->getBroadphaseHandle();
  btBroadphaseProxy* pb = cb->object->getBroadphaseHandle();
  btOverlappingPairCache* cache = broadphase->getOverlappingPairCache();
  if (ignore) {
    if (!ignoredPairs.insert(key).second) return;
    ++ca->ignoreCount;
    ++cb->ignoreCount;
    // Drop the pair now: its contact manifold goes with it and no end or exit is reported.
    if (pa != nullptr && pb != nullptr) cache->removeOverlappingPair(pa, pb, dispatcher.get());
    ForgetPair(key);
  } else {
    if (ignoredPairs.erase(key) == 0) return;
    --ca->ignoreCount;
    --cb->ignoreCount;
    // The broadphase only looks for new pairs when bounds move, so hand it this one if the bounds meet.
    if (pa != nullptr && pb != nullptr && TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pb->m_aabbMin, pb->m_aabbMax)) {
      cache->addOverlappingPair(pa, pb);
    }
  }
}

std::uint64_t PhysicsWorld::GetUser(ColliderId id) const {
  const Collider* c = Find(id);
  return c != nullptr ? c->user : 0;
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
  const Collider* c = Find(id);
  return c != nullptr && c->isTrigger;
}

bool PhysicsWorld::HasBody(ColliderId id) const {
  const Collider* c = Find(id);
  return c != nullptr && c->body != nullptr;
}

int PhysicsWorld::GetLayer(ColliderId id) const {
  const Collider* c = Find(id);
  return c != nullptr ? c->layer : 0;
}

glm::vec3 PhysicsWorld::VelocityOf(ColliderId id) const {
  const Collider* c = Find(id);
  if (c == nullptr || c->body == nullptr) return glm::vec3{0.0f};
  return ToGlm(c->body->getLinearVelocity());
}

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
  if (!IsFinite(gravity)) return;
  world->setGravity(ToBt(gravity));
  // Bullet hands the new gravity to awake bodies only; sleeping ones take it too, and wake to feel it.
  for (auto& c : colliders) {
    if (!c || !c->Dynamic() || !c->useGravity) continue;
    c->body->setGravity(ToBt(gravity));
    c->body->activate(true);
  }
}

void PhysicsWorld::Step(float dt) {
  events.clear();
  awakeBodies.clear();
  if (!std::isfinite(dt) || !(dt > 0.0f)) return;
  Settle();

  // Contact begins report how fast the pair met, before the solver pushes them apart.
  btAlignedObjectArray<btRigidBody*>& bodies = world->getNonStaticRigidBodies();
  stepStart.resize(static_cast<std::size_t>(bodies.size()));
  for (int i = 0; i < bodies.size(); ++i) {
    const btRigidBody& body = *bodies[i];
    stepStart[static_cast<std::size_t>(i)] = {ToGlm(body.getLinearVelocity()), body.isActive()};
  }

  world->stepSimulation(dt, 0);
  // A body that slept all through the step has not moved; one awake at either end may have.
  for (int i = 0; i < bodies.size(); ++i) {
    const btRigidBody& body = *bodies[i];
    const auto* c = static_cast<const Collider*>(body.getUserPointer());
    if (!stepStart[static_cast<std::size_t>(i)].awake && !body.isActive()) continue;
    if (c == nullptr || !c->Dynamic()) continue;
    MovedBody& moved = awakeBodies.emplace_back();
    moved.id = c->id;
    moved.user = c->user;
    PoseOf(*c, body.getWorldTransform(), moved.position, moved.rotation);
  }

  // Contacts are the step's own manifolds.
  CollectContacts();
  DiffContacts();
  if (triggerCount > 0 || !triggers.empty()) {
    // Trigger tests see where everything is after the step: the bodies that moved bring their bounds
    // up to date, which hands the broadphase's pair list any new pair at once.
    RefreshBodyBounds();
    CollectTriggers();
    Diff(triggers, nextTriggers, PhysicsEventKind::TriggerEnter, PhysicsEventKind::TriggerExit);
  }
  std::sort(events.begin(), events.end(), [](const PhysicsEvent& x, const PhysicsEvent& y) {
    const bool xEnd = IsEnd(x.kind);
    const bool yEnd = IsEnd(y.kind);
    if (xEnd != yEnd) return xEnd;
    if (x.a != y.a) return x.a < y.a;
    if (x.b != y.b) return x.b < y.b;
    return x.kind < y.kind;
  });
}

void PhysicsWorld::RefreshBodyBounds() {
  for (const MovedBody& moved : awakeBodies) world->updateSingleAabb(Find(moved.id)->object.get());
}

void PhysicsWorld::CollectContacts() {
  nextContacts.clear();
  const btAlignedObjectArray<btRigidBody*>& bodies = world->getNonStaticRigidBodies();
  // A moving body's velocity as the step began; anything else stood still.
  const auto startVelocity = [&](const btCollisionObject* o) {
    const int at = o->getUserIndex3();
    const bool moving = at >= 0 && at < bodies.size() && bodies[at] == o;
    return moving ? stepStart[static_cast<std::size_t>(at)].velocity : glm::vec3{0.0f};
  };
  const int count = dispatcher->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
    const int points = manifold->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* a = manifold->getBody0();
    const btCollisionObject* b = manifold->getBody1();
    // A swept body's look-ahead points are in manifolds too; with a trigger they are no contact.
    if (!a->hasContactResponse() || !b->hasContactResponse()) continue;
    if (a->getUserPointer() == nullptr || b->getUserPointer() == nullptr) continue;
    int deepest = 0;
    for (int p = 1; p < points; ++p) {
      if (manifold->getContactPoint(p).getDistance() < manifold->getContactPoint(deepest).getDistance()) deepest = p;
    }
    const btManifoldPoint& cp = manifold->getContactPoint(deepest);
    const auto idA = static_cast<ColliderId>(a->getUserIndex());
    const auto idB = static_cast<ColliderId>(b->getUserIndex());
    const bool aLow = idA < idB;
    const glm::vec3 relative = aLow ? startVelocity(a) - startVelocity(b) : startVelocity(b) - startVelocity(a);
    nextContacts.push_back({PairKey(idA, idB), ToGlm((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * btScalar(0.5)),
                            relative});
  }
}

void PhysicsWorld::DiffContacts() {
  // Bullet keeps its manifolds in order from step to step: the same pairs in the same order mean
  // nothing began or ended. Otherwise both sides are sorted and compared.
  bool same = contacts.size() == nextContacts.size();
  for (std::size_t i = 0; same && i < contacts.size(); ++i) same = contacts[i].key == nextContacts[i].key;
  if (!same) {
    const auto byKey = [](const PairState& x, const PairState& y) { return x.key < y.key; };
    const auto sameKey = [](const PairState& x, const PairState& y) { return x.key == y.key; };
    sortedPrevious.assign(contacts.begin(), contacts.end());
    sortedCurrent.assign(nextContacts.begin(), nextContacts.end());
    for (std::vector<PairState>* v : {&sortedPrevious, &sortedCurrent}) {
      std::sort(v->begin(), v->end(), byKey);
      v->erase(std::unique(v->begin(), v->end(), sameKey), v->end());
    }
    Diff(sortedPrevious, sortedCurrent, PhysicsEventKind::ContactBegin, PhysicsEventKind::ContactEnd);
  }
  contacts.swap(nextContacts);
}

void PhysicsWorld::CollectTriggers() {
  nextTriggers.clear();
  for (const TriggerPairs::Entry& pair : triggerPairs->list) {
    // Bounds overlap is only a candidate: test the shapes themselves at their poses after the step.
    if (!ShapesOverlap(*world, *pair.a, *pair.b)) continue;
    const std::uint64_t key = pair.key;
    nextTriggers.push_back({key, glm::vec3{0.0f}, VelocityOf(KeyLow(key)) - VelocityOf(KeyHigh(key))});
  }
  std::sort(nextTriggers.begin(), nextTriggers.end(), [](const PairState& x, const PairState& y) { return x.key < y.key; });
}

PhysicsEvent PhysicsWorld::MakeEvent(PhysicsEventKind kind, const PairState& pair) const {
  PhysicsEvent e;
  e.kind = kind;
  e.a = KeyLow(pair.key);
  e.b = KeyHigh(pair.key);
  e.userA = GetUser(e.a);
  e.userB = GetUser(e.b);
  e.point = pair.point;
  e.relativeVelocity = pair.relativeVelocity;
  return e;
}

void PhysicsWorld::Diff(std::vector<PairState>& previous, std::vector<PairState>& current, PhysicsEventKind beginKind,
                        PhysicsEventKind endKind) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < previous.size() || j < current.size()) {
    if (j == current.size() || (i < previous.size() && previous[i].key < current[j].key)) {
      PairState ended = previous[i++];
      ended.relativeVelocity = VelocityOf(KeyLow(ended.key)) - VelocityOf(KeyHigh(ended.key));
      events.push_back(MakeEvent(endKind, ended));
    } else if (i == previous.size() || current[j].key < previous[i].key) {
      events.push_back(MakeEvent(beginKind, current[j++]));
    } else {
      ++i;
      ++j;
    }
  }
  previous.swap(current);
}

std::optional<RayHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                            std::uint32_t layerMask, bool hitTriggers) const {
  if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance) || !(maxDistance > 0.0f)) return std::nullopt;
  const float length = glm::length(direction);
  if (!(length > 1e-12f) || !std::isfinite(length)) return std::nullopt;
  const float reach = std::min(maxDistance, kMaxRayDistance);
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + direction * (reach / length));
  Settle();
  RayCallback callback(from, to, layerMask, hitTriggers);
  world->rayTest(from, to, callback);
  if (!callback.hasHit()) return std::nullopt;
  RayHit hit;
  hit.point = ToGlm(callback.m_hitPointWorld);
  hit.normal = ToGlm(callback.m_hitNormalWorld.normalized());
  hit.distance = callback.m_closestHitFraction * reach;
  hit.collider = static_cast<ColliderId>(callback.m_collisionObject->getUserIndex());
  hit.user = GetUser(hit.collider);
  return hit;
}

std::optional<RayHit> PhysicsWorld::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                                               std::uint32_t layerMask, bool hitTriggers) const {
  if (!IsFinite(origin) || !IsFinite(direction) || !std::isfinite(radius) || !(radius > 0.0f) || std::isnan(maxDistance) ||
      !(maxDistance > 0.0f))
    return std::nullopt;
  const float length = glm::length(direction);
  if (!(length > 1e-12f) || !std::isfinite(length)) return std::nullopt;
  const float reach = std::min(maxDistance, kMaxRayDistance);
  const glm::vec3 unit = direction / length;
  // A sphere already touching something hits it at once: the sweep alone would pass through.
  {
    std::vector<ColliderId>& touching = sweepTouching;
    OverlapSphere(origin, radius, touching, layerMask, hitTriggers);
    if (!touching.empty()) {
      RayHit hit;
      hit.point = origin;
      hit.normal = -unit;
      hit.distance = 0.0f;
      hit.collider = touching.front();
      hit.user = GetUser(hit.collider);
      return hit;
    }
  }
  btSphereShape sphere(radius);
  Settle();
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * reach));
  SweepCallback callback(from.getOrigin(), to.getOrigin(), layerMask, hitTriggers);
  world->convexSweepTest(&sphere, from, to, callback);
  if (!callback.hasHit()) return std::nullopt;
  RayHit hit;
  hit.point = ToGlm(callback.m_hitPointWorld);
  hit.normal = ToGlm(callback.m_hitNormalWorld.normalized());
  hit.distance = callback.m_closestHitFraction * reach;
  hit.collider = static_cast<ColliderId>(callback.m_hitCollisionObject->getUserIndex());
  hit.user = GetUser(hit.collider);
  return hit;
}

void PhysicsWorld::OverlapSphere(glm::vec3 centre, float radius, std::vector<ColliderId>& out, std::uint32_t layerMask,
                                 bool includeTriggers) const {
  out.clear();
  if (!IsFinite(centre) || !std::isfinite(radius) || !(radius > 0.0f)) return;
  Settle();
  btSphereShape sphere(radius);
  btCollisionObject query;
  query.setCollisionShape(&sphere);
  query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
  OverlapCallback callback(*world, query, out, layerMask, includeTriggers);
  const btVector3 extent(radius, radius, radius);
  broadphase->aabbTest(ToBt(centre) - extent, ToBt(centre) + extent, callback);
  std::sort(out.begin(), out.end());
}

btDiscreteDynamicsWorld& PhysicsWorld::Bullet() {
  Settle();
  return *world;
}

}  // namespace platform
