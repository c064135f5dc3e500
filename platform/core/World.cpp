#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ContentLibrary.h"
#include "platform/core/JsonText.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/TypeRegistry.h"
#include "platform/log/Log.h"

namespace platform {

namespace {
World* gCurrent = nullptr;
std::uint32_t gNextGeneration = 1;

bool DelayedLater(const auto& a, const auto& b) {
  if (a.due != b.due) return a.due > b.due;
  return a.seq > b.seq;
}

// A free slot of `slots` (the last one freed), or a new one at the end.
template <class Slot>
std::uint32_t TakeSlot(std::vector<Slot>& slots, std::vector<std::uint32_t>& free) {
  if (!free.empty()) {
    const std::uint32_t index = free.back();
    free.pop_back();
    return index;
  }
  slots.emplace_back();
  return static_cast<std::uint32_t>(slots.size() - 1);
}

}  // namespace

std::uint32_t World::NextGeneration() {
  // Generations are unique across every world of the process, so a handle from an old world never
  // matches a slot of a new one.
  if (gNextGeneration == 0) gNextGeneration = 1;
  // Zero is skipped when the counter wraps, because the resolve functions treat generation 0 as no
  // handle.
  return gNextGeneration++;
}

World::World(const TypeRegistry& registry) : registry_(registry), pool_(std::make_unique<ObjectPool>(*this)) {
  byType_.resize(registry.Types().size() + 1);
  if (gCurrent == nullptr) gCurrent = this;
}

World::~World() {
  // Tear down every object without callbacks into a half-destroyed world.
  inert_ = true;
  for (auto& e : routines_)
    if (e.handle) e.handle.destroy();
  routines_.clear();
  for (auto& slot : objects_) slot.object.reset();
  destroyed_.clear();
  pool_.reset();
  if (gCurrent == this) gCurrent = nullptr;
}

void World::SetContent(const ContentLibrary* content) {
  // Pooled copies were made from the old content's templates.
  if (content != content_) pool_->Clear();
  content_ = content;
}

World* World::Current() { return gCurrent; }
void World::MakeCurrent() { gCurrent = this; }

// Waits are measured in game time, so they stand still at time scale 0. Without a current world
// the clock reads 0.
double RoutineClockNow() { return gCurrent ? gCurrent->time().time : 0.0; }

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(std::string name) { return CreateObjectInScene(std::move(name), activeSceneSerial_); }

GameObject* World::CreateObjectInScene(std::string name, int sceneSerial) {
  std::unique_ptr<GameObject> made(new GameObject());
  GameObject* o = made.get();
  o->name_ = std::move(name);
  o->activeInHierarchy_ = true;
  o->tagId_ = TagId(o->tag_);
  AttachObject(std::move(made), sceneSerial);
  return o;
}

void World::AttachObject(std::unique_ptr<GameObject> object, int sceneSerial) {
  const std::uint32_t index = TakeSlot(objects_, freeObjects_);
  ObjectSlot& slot = objects_[index];
  slot.generation = NextGeneration();
  slot.object = std::move(object);
  GameObject* o = slot.object.get();
  o->world_ = this;
  o->handle_ = SlotHandle{index, slot.generation};
  o->scene_ = sceneSerial;
  o->transform_.owner_ = o;
  AddTagged(*o);
  AddRoot(*o);
}

void World::AttachComponent(Component& c) {
  const std::uint32_t index = TakeSlot(components_, freeComponents_);
  components_[index].component = &c;
  components_[index].generation = NextGeneration();
  c.handle_ = SlotHandle{index, components_[index].generation};
  IndexComponent(&c);
}

bool World::ReserveRoom(const GameObject& prototype, std::size_t copies) {
  // Lists with gaps grow to twice what they hold before closing them; the type index and the frame
  // lists hold leavers until their sweep.
  const auto room = [](auto& list, std::size_t extra) {
    if (list.capacity() < list.size() + extra) list.reserve(std::max(list.size() + extra, 2 * list.capacity()));
  };
  room(roots_, 2 * copies);
  room(byTag_[static_cast<std::size_t>(prototype.tagId_)], 2 * copies);
  // The batches too (each frame swaps them with the lists above); they are walked by index.
  room(delayed_, copies);
  room(pendingDestroy_, copies);
  room(destroyBatch_, copies);
  room(startQueue_, copies);
  room(startBatch_, copies);
  bool complete = true;
  for (const auto& c : prototype.components_) {
    const TypeInfo& type = *c->type_;
    room(byType_[type.id], 2 * copies);
    for (const TypeInfo* b : type.bases) room(byType_[b->id], 2 * copies);
    const Callbacks& cb = type.callbacks;
    const CallbackRun runs[] = {cb.updateRun, cb.lateUpdateRun, cb.fixedUpdateRun, cb.onGUIRun};
    for (std::size_t i = 0; i < lists_.size(); ++i) {
      if (runs[i] == nullptr) continue;
      const CallList& list = lists_[i];
      if (type.id >= list.bucketOfType.size() || list.bucketOfType[type.id] < 0) {
        complete = false;  // made when the first of them starts
        continue;
      }
      room(list.buckets[static_cast<std::size_t>(list.bucketOfType[type.id])]->entries, 2 * copies);
    }
  }
  return complete;
}

bool World::ReserveRoomFor(const GameObject& object, std::size_t copies) {
  bool complete = ReserveRoom(object, copies);
  for (const ObjectRef& child : object.transform_.children_)
    if (const GameObject* c = child.Get()) complete = ReserveRoomFor(*c, copies) && complete;
  return complete;
}

std::unique_ptr<GameObject> World::DetachDormant(GameObject& o) {
  // Only a root that never woke: nothing of it is in a callback list, a routine or a delayed call.
  RemoveRoot(o);
  RemoveTagged(o);
  for (auto& c : o.components_) {
    UnindexComponent(c.get());
    components_[c->handle_.index] = ComponentSlot{};
    freeComponents_.push_back(c->handle_.index);
  }
  ObjectSlot& slot = objects_[o.handle_.index];
  slot.generation = 0;
  freeObjects_.push_back(o.handle_.index);
  return std::move(slot.object);
}

// Gaps are closed once they are half of a list, so adding and removing stay constant time on average.
void World::AddRoot(GameObject& o) {
  o.rootSlot_ = static_cast<std::uint32_t>(roots_.size());
  roots_.push_back(&o);
}

void World::RemoveRoot(GameObject& o) {
  if (o.rootSlot_ == GameObject::kNoSlot) return;
  roots_[o.rootSlot_] = nullptr;
  o.rootSlot_ = GameObject::kNoSlot;
  if (++rootGaps_ * 2 <= roots_.size()) return;
  std::size_t out = 0;
  for (GameObject* r : roots_) {
    if (r == nullptr) continue;
    r->rootSlot_ = static_cast<std::uint32_t>(out);
    roots_[out++] = r;
  }
  roots_.resize(out);
  rootGaps_ = 0;
}

void World::AddTagged(GameObject& o) {
  auto& list = byTag_[static_cast<std::size_t>(o.tagId_)];
  o.tagSlot_ = static_cast<std::uint32_t>(list.size());
  list.push_back(&o);
}

void World::RemoveTagged(GameObject& o) {
  if (o.tagSlot_ == GameObject::kNoSlot) return;
  const auto tag = static_cast<std::size_t>(o.tagId_);
  auto& list = byTag_[tag];
  list[o.tagSlot_] = nullptr;
  o.tagSlot_ = GameObject::kNoSlot;
  if (++tagGaps_[tag] * 2 <= list.size()) return;
  std::size_t out = 0;
  for (GameObject* t : list) {
    if (t == nullptr) continue;
    t->tagSlot_ = static_cast<std::uint32_t>(out);
    list[out++] = t;
  }
  list.resize(out);
  tagGaps_[tag] = 0;
}

// Both index and generation must match. If slot 3 held generation 17 and was reused with 42, the
// handle {3, 17} gives null while {3, 42} gives the new object.
GameObject* World::Resolve(SlotHandle h) const {
  if (h.generation == 0 || h.index >= objects_.size()) return nullptr;
  const ObjectSlot& slot = objects_[h.index];
  return slot.generation == h.generation ? slot.object.get() : nullptr;
}

Component* World::ResolveComponent(SlotHandle h) const {
  if (h.generation == 0 || h.index >= components_.size()) return nullptr;
  const ComponentSlot& slot = components_[h.index];
  return slot.generation == h.generation ? slot.component : nullptr;
}

Component* World::AddComponentTo(GameObject& object, const TypeInfo& type) {
  std::unique_ptr<Component> made = type.create();
  Component* c = made.get();
  c->owner_ = &object;
  c->type_ = &type;
  object.components_.push_back(std::move(made));
  AttachComponent(*c);
  if (object.activeInHierarchy_) Activate(*c);
  return c;
}

// Lists the component under its own type and every registered base, so a query for a base type
// finds derived components without testing each one.
void World::IndexComponent(Component* c) {
  auto add = [&](const TypeInfo* t) {
    if (t->id >= byType_.size()) byType_.resize(t->id + 1);
    byType_[t->id].push_back(c);
  };
  add(c->type_);
  for (const TypeInfo* b : c->type_->bases) add(b);
}

void World::UnindexComponent(Component* c) {
  auto remove = [&](const TypeInfo* t) {
    if (t->id >= byType_.size()) return;
    auto& v = byType_[t->id];
    // Removal keeps the order of the others, so queries go on returning components in the order
    // they were added.
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
  };
  remove(c->type_);
  for (const TypeInfo* b : c->type_->bases) remove(b);
}

int World::TagId(std::string_view tag) {
  auto it = tagIds_.find(tag);
  if (it != tagIds_.end()) return it->second;
  const int id = static_cast<int>(byTag_.size());
  tagIds_.emplace(std::string(tag), id);
  byTag_.emplace_back();
  tagGaps_.push_back(0);
  return id;
}

void World::RetagObject(GameObject& o, std::string_view tag) {
  RemoveTagged(o);
  o.tag_ = std::string(tag);
  o.tagId_ = TagId(tag);
  AddTagged(o);
}

void World::Reparent(GameObject& child, GameObject* parent) {
  GameObject* old = child.transform_.parent_.Get();
  if (old == parent) return;
  for (GameObject* p = parent; p != nullptr; p = p->transform_.parent_.Get())
    if (p == &child) return;  // a parent cannot become its own descendant
  const ObjectRef self{child.handle_};
  if (old != nullptr) {
    // Children are kept in order; the one moved is most often among the last added.
    auto& kids = old->transform_.children_;
    const SlotHandle h = child.handle_;
    auto it = std::find_if(kids.rbegin(), kids.rend(), [h](const ObjectRef& k) { return k.Handle() == h; });
    if (it != kids.rend()) kids.erase(std::next(it).base());
  } else {
    RemoveRoot(child);
  }
  child.transform_.parent_ = parent ? ObjectRef{parent->handle_} : ObjectRef{};
  if (parent != nullptr) {
    parent->transform_.children_.push_back(self);
    // The moved subtree belongs where its new root does (a scene, or among the persistent objects).
    if (child.scene_ != parent->scene_ || !child.transform_.children_.empty()) {
      std::vector<GameObject*> subtree;
      CollectSubtree(&child, subtree);
      for (GameObject* o : subtree) o->scene_ = parent->scene_;
    }
  } else {
    AddRoot(child);
  }
  // A subtree holding colliders makes its new ancestors watched too, and its world pose changed.
  if (child.physicsWatched_) {
    if (parent != nullptr) WatchPhysics(*parent);
    QueuePhysicsChange(child);
  }
  UpdateActivation(child);
}

void World::QueuePhysicsChange(GameObject& object) {
  if (object.physicsQueued_) return;
  object.physicsQueued_ = true;
  physicsChanges_.push_back(object.handle_);
}

void World::WatchPhysics(GameObject& object) {
  // Every ancestor of a watched object is watched: the walk stops at the first one already marked.
  for (GameObject* o = &object; o != nullptr && !o->physicsWatched_; o = Resolve(o->transform_.parent_.Handle()))
    o->physicsWatched_ = true;
}

void World::TakePhysicsChanges(std::vector<GameObject*>& out) {
  for (const SlotHandle h : physicsChanges_)
    if (GameObject* o = Resolve(h)) {
      o->physicsQueued_ = false;
      out.push_back(o);
    }
  physicsChanges_.clear();
}

// Without a delay the object is only marked and queued, and lives until EndOfFrame, though tag and
// type queries skip it from now on. With a delay it waits in the heap of delayed calls and is not
// marked yet, so queries still find it.
void World::Destroy(GameObject* object, float delay) {
  if (object == nullptr || object->destroyPending_) return;
  if (delay > 0.0f) {
    // The null operation marks this entry as a destruction; RunDelayed tells the two kinds apart
    // by it.
    delayed_.push_back(Delayed{time_.time + static_cast<double>(delay), delayedSeq_++, ComponentRef{}, nullptr,
                               ObjectRef{object->handle_}});
    std::push_heap(delayed_.begin(), delayed_.end(), [](const Delayed& a, const Delayed& b) { return DelayedLater(a, b); });
    return;
  }
  object->destroyPending_ = true;
  pendingDestroy_.push_back(ObjectRef{object->handle_});
}

void World::Destroy(Component* component) {
  if (component == nullptr || component->destroyed_) return;
  // The same component may be queued twice; EndOfFrame clears its slot the first time, so the
  // second handle finds nothing.
  pendingComponentDestroy_.push_back(ComponentRef{component->handle_});
}

// Runs the callbacks and frees the whole subtree before returning, so the caller's pointer is dead
// afterwards.
void World::DestroyImmediate(GameObject* object) {
  if (object != nullptr) DestroyNow(object);
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (object == nullptr) return;
  // Only a root object can survive on its own; a child goes with its root, as players would expect.
  GameObject* root = object;
  while (GameObject* p = root->transform_.parent_.Get()) root = p;
  std::vector<GameObject*> subtree;
  CollectSubtree(root, subtree);
  // Children are marked as well because the scene is stored per object, and the type queries read
  // it from each one.
  for (GameObject* o : subtree) o->scene_ = GameObject::kPersistentScene;
}

// Appends a parent before its children, depth first. DestroyNow and the scene changes rely on
// getting the object itself and everything below it.
void World::CollectSubtree(GameObject* object, std::vector<GameObject*>& out) {
  out.push_back(object);
  for (const ObjectRef& child : object->transform_.children_)
    if (GameObject* c = child.Get()) CollectSubtree(c, out);
}

void World::DestroyNow(GameObject* object) {
  // Nothing is freed before the outermost destruction ends, so that a callback below may destroy
  // objects of this subtree (or any other) without leaving the pointers held here dangling.
  ++destroyDepth_;
  DestroySubtree(object);
  if (--destroyDepth_ == 0) FinishDestroyed();
}

void World::DestroySubtree(GameObject* object) {
  // A scratch list per nesting level: a callback below may destroy more while this list is in use.
  if (subtreeDepth_ == subtrees_.size()) subtrees_.emplace_back();
  std::vector<GameObject*>& subtree = subtrees_[subtreeDepth_++];
  subtree.clear();
  struct Leave {
    std::size_t& depth;
    ~Leave() { --depth; }
  } leave{subtreeDepth_};
  CollectSubtree(object, subtree);
  // Disable and destroy callbacks first, while every object of the subtree is still intact.
  // Index loops: an OnDisable or OnDestroy may add components to the dying objects.
  for (GameObject* o : subtree) {
    o->destroyPending_ = true;
    for (std::size_t i = 0; i < o->components_.size(); ++i) Deactivate(*o->components_[i]);
  }
  for (GameObject* o : subtree) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      Deactivate(*c);  // one added by a callback above
      if (c->awoken_ && !c->destroyed_ && !inert_ && c->type_->callbacks.onDestroy) c->type_->callbacks.onDestroy(c);
      c->destroyed_ = true;
    }
  }
  // A callback above may already have destroyed the object (a second DestroyImmediate).
  if (objects_[object->handle_.index].object.get() != object) return;
  GameObject* parent = object->transform_.parent_.Get();
  if (parent != nullptr) {
    auto& kids = parent->transform_.children_;
    const SlotHandle h = object->handle_;
    kids.erase(std::remove_if(kids.begin(), kids.end(), [h](const ObjectRef& k) { return k.Handle() == h; }), kids.end());
  } else {
    RemoveRoot(*object);
  }
  // An object of the subtree that a callback destroyed already is out of its slot: it is done.
  const auto gone = [this](const GameObject* o) { return objects_[o->handle_.index].object.get() != o; };
  for (GameObject* o : subtree) {
    if (gone(o)) continue;
    for (auto& c : o->components_) {
      StopRoutines(c.get());
      RemoveFromLists(*c);
      // Out of the type index in the sweep, when the outermost destruction ends.
      c->unindexed_ = true;
      auto mark = [&](const TypeInfo* t) {
        if (t->id >= typeNeedsSweep_.size()) typeNeedsSweep_.resize(t->id + 1, 0);
        if (typeNeedsSweep_[t->id]) return;
        typeNeedsSweep_[t->id] = 1;
        typesToSweep_.push_back(static_cast<std::uint32_t>(t->id));
      };
      mark(c->type_);
      for (const TypeInfo* b : c->type_->bases) mark(b);
      ComponentSlot& cs = components_[c->handle_.index];
      cs.component = nullptr;
      cs.generation = 0;
      freeComponents_.push_back(c->handle_.index);
    }
    RemoveTagged(*o);
  }
  // Freed when the outermost destruction ends: until then callbacks of the same unload may still
  // hold pointers to these objects, and their slots are free for new objects at once.
  for (GameObject* o : subtree) {
    if (gone(o)) continue;
    const std::uint32_t index = o->handle_.index;
    objects_[index].generation = 0;
    freeObjects_.push_back(index);
    destroyed_.push_back(std::move(objects_[index].object));
  }
}

void World::FinishDestroyed() {
  for (std::uint32_t t : typesToSweep_) {
    auto& v = byType_[t];
    v.erase(std::remove_if(v.begin(), v.end(), [](const Component* c) { return c->unindexed_; }), v.end());
    typeNeedsSweep_[t] = 0;
  }
  typesToSweep_.clear();
  // Freeing may run destructors that destroy more; take the list first.
  std::vector<std::unique_ptr<GameObject>> dying;
  dying.swap(destroyed_);
  // Copies of reusable templates go back to their pools instead (now that the type index is swept).
  for (auto& o : dying)
    if (o != nullptr && o->pool_ >= 0) pool_->GiveBack(o);
  dying.clear();
  if (destroyed_.empty()) destroyed_.swap(dying);  // keep the capacity
}

GameObject* World::Instantiate(const std::string& templateName, Vec3 position, Quat rotation) {
  if (content_ == nullptr) {
    Log::Warning("Instantiate: no content loaded for template \"" + templateName + "\"");
    return nullptr;
  }
  const nlohmann::json* doc = content_->Template(templateName);
  if (doc == nullptr) {
    Log::Warning("Instantiate: no template named \"" + templateName + "\"");
    return nullptr;
  }
  if (!inert_)
    if (GameObject* copy = pool_->Take(templateName, *doc, position, rotation)) return copy;
  return SceneLoader::InstantiateTemplate(*this, *content_, templateName, *doc, position, rotation);
}

void World::ReserveCopies(const std::string& templateName, std::size_t count) {
  if (inert_ || content_ == nullptr) return;
  if (const nlohmann::json* doc = content_->Template(templateName)) pool_->Reserve(templateName, *doc, count);
}

// ---------------------------------------------------------------- queries

GameObject* World::FindWithTag(std::string_view tag) const {
  auto it = tagIds_.find(tag);
  if (it == tagIds_.end()) return nullptr;
  for (GameObject* o : byTag_[static_cast<std::size_t>(it->second)])
    if (o != nullptr && o->activeInHierarchy_ && !o->destroyPending_) return o;
  return nullptr;
}

void World::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  out.clear();
  auto it = tagIds_.find(tag);
  if (it == tagIds_.end()) return;
  for (GameObject* o : byTag_[static_cast<std::size_t>(it->second)])
    if (o != nullptr && o->activeInHierarchy_ && !o->destroyPending_) out.push_back(o);
}

std::size_t World::CountWithTag(std::string_view tag) const {
  auto it = tagIds_.find(tag);
  if (it == tagIds_.end()) return 0;
  std::size_t n = 0;
  for (GameObject* o : byTag_[static_cast<std::size_t>(it->second)])
    if (o != nullptr && o->activeInHierarchy_ && !o->destroyPending_) ++n;
  return n;
}

Component* World::FindObjectOfType(const TypeInfo& type, bool includeInactive) const {
  if (type.id >= byType_.size()) return nullptr;
  const auto& list = byType_[type.id];
  // The active scene first, then objects that survive scene loads.
  for (int pass = 0; pass < 2; ++pass) {
    for (Component* c : list) {
      const GameObject& o = c->gameObject();
      const bool persistent = o.scene_ == GameObject::kPersistentScene;
      // Pass 0 skips persistent objects and pass 1 skips the others, so each component is
      // considered in exactly one pass.
      if (persistent != (pass == 1) || o.destroyPending_) continue;
      if (includeInactive || c->IsActiveAndEnabled()) return c;
    }
  }
  return nullptr;
}

// Uses the same two passes as FindObjectOfType, so its first entry is the one that function would
// return. Earlier contents of `out` are dropped.
void World::FindObjectsOfType(const TypeInfo& type, std::vector<Component*>& out, bool includeInactive) const {
  out.clear();
  if (type.id >= byType_.size()) return;
  for (int pass = 0; pass < 2; ++pass)
    for (Component* c : byType_[type.id]) {
      const GameObject& o = c->gameObject();
      const bool persistent = o.scene_ == GameObject::kPersistentScene;
      if (persistent != (pass == 1) || o.destroyPending_) continue;
      if (includeInactive || c->IsActiveAndEnabled()) out.push_back(c);
    }
}

void World::RootObjects(std::vector<GameObject*>& out) const {
  out.clear();
  for (GameObject* o : roots_)
    if (o != nullptr) out.push_back(o);
}

// ---------------------------------------------------------------- activation

void World::UpdateActivation(GameObject& o) {
  GameObject* parent = o.transform_.parent_.Get();
  // An object is active only if its own switch is on and its parent is active. With the switch on
  // under an inactive parent this gives false.
  const bool now = o.activeSelf_ && (parent == nullptr || parent->activeInHierarchy_);
  // If the state here is unchanged, nothing below can change either, since children depend only on
  // this value and their own switch. The walk can stop.
  if (now == o.activeInHierarchy_) return;
  o.activeInHierarchy_ = now;
  // Index loops: a callback may add components or children while we walk.
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (now) {
      Activate(c);
    } else {
      Deactivate(c);
      StopRoutines(&c);  // an inactive object runs no routines
    }
  }
  for (std::size_t i = 0; i < o.transform_.children_.size(); ++i)
    if (GameObject* child = o.transform_.children_[i].Get()) UpdateActivation(*child);
}

// Brings a component up in stages: Awake once, then OnEnable if it is enabled, then the frame
// lists. One that has not started yet goes to the start queue instead, and RunStarts puts it in
// the lists after Start. A disabled component on an active object still gets its Awake.
void World::Activate(Component& c) {
  if (inert_ || c.destroyed_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    if (c.type_->callbacks.awake) c.type_->callbacks.awake(&c);
    // Awake may have destroyed the component or switched its object off; then OnEnable must not
    // follow.
    if (c.destroyed_ || !c.owner_->activeInHierarchy_) return;
  }
  if (c.enabled_ && !c.enabledCalled_) {
    c.enabledCalled_ = true;
    if (c.type_->callbacks.onEnable) c.type_->callbacks.onEnable(&c);
    if (!c.enabledCalled_) return;  // disabled itself in OnEnable
    if (c.started_) {
      AddToLists(c);
    } else if (!c.startPending_) {
      // The flag prevents a second queue entry when a component is disabled and enabled again
      // before its Start.
      c.startPending_ = true;
      startQueue_.push_back(ComponentRef{c.handle_});
    }
  }
}

void World::Deactivate(Component& c) {
  if (!c.enabledCalled_) return;
  // Cleared before the callback, so a nested Deactivate from within OnDisable returns at once and
  // OnDisable is not called twice. A start still queued is dropped by RunStarts, which checks this
  // flag.
  c.enabledCalled_ = false;
  RemoveFromLists(c);
  if (!inert_ && c.type_->callbacks.onDisable) c.type_->callbacks.onDisable(&c);
}

void World::SetComponentEnabled(Component& c, bool enabled) {
  if (c.enabled_ == enabled) return;
  c.enabled_ = enabled;
  // On an inactive object only the wish is stored; UpdateActivation acts on it when the object
  // becomes active.
  if (!c.owner_->activeInHierarchy_) return;
  if (enabled) Activate(c);
  else Deactivate(c);
}

// Each list groups its components into one bucket per type, created when the first component of
// that type arrives, so types run in order of first arrival. listIndex_ remembers the position in
// the bucket, with -1 for not listed, which also prevents a double entry.
void World::AddToLists(Component& c) {
  const Callbacks& cb = c.type_->callbacks;
  // The order must match the values of CallbackList, because the same index selects the run, the
  // list and the component's listIndex_.
  const CallbackRun runs[] = {cb.updateRun, cb.lateUpdateRun, cb.fixedUpdateRun, cb.onGUIRun};
  const std::size_t type = c.type_->id;
  for (std::size_t i = 0; i < lists_.size(); ++i) {
    if (runs[i] == nullptr || c.listIndex_[i] >= 0) continue;
    CallList& list = lists_[i];
    if (type >= list.bucketOfType.size()) list.bucketOfType.resize(type + 1, -1);
    std::int32_t& b = list.bucketOfType[type];
    if (b < 0) {
      b = static_cast<std::int32_t>(list.buckets.size());
      list.buckets.push_back(std::make_unique<CallBucket>());
      list.buckets.back()->run = runs[i];
    }
    auto& entries = list.buckets[static_cast<std::size_t>(b)]->entries;
    c.listIndex_[i] = static_cast<std::int32_t>(entries.size());
    entries.push_back(&c);
  }
}

void World::RemoveFromLists(Component& c) {
  for (std::size_t i = 0; i < lists_.size(); ++i) {
    const std::int32_t at = c.listIndex_[i];
    if (at < 0) continue;
    CallList& list = lists_[i];
    CallBucket& bucket = *list.buckets[static_cast<std::size_t>(list.bucketOfType[c.type_->id])];
    // The entry is nulled instead of erased: the bucket may be running, and erasing would shift
    // the others so that one is skipped and the stored positions go wrong.
    bucket.entries[static_cast<std::size_t>(at)] = nullptr;
    bucket.dirty = true;
    list.dirty = true;
    c.listIndex_[i] = -1;
  }
}

// Closes the gaps and gives each survivor its new position: [A, null, B] becomes [A, B], with B
// moving from 2 to 1. It must not run while a callback of this list is under way, as the loop
// index would then point elsewhere.
void World::CompactList(CallbackList which) {
  const auto li = static_cast<std::size_t>(which);
  CallList& list = lists_[li];
  if (!list.dirty) return;
  list.dirty = false;
  for (auto& bucket : list.buckets) {
    if (!bucket->dirty) continue;
    bucket->dirty = false;
    auto& entries = bucket->entries;
    std::size_t out = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      Component* c = entries[i];
      if (c == nullptr) continue;
      c->listIndex_[li] = static_cast<std::int32_t>(out);
      entries[out++] = c;
    }
    entries.resize(out);
  }
}

void World::RunList(CallbackList which) {
  CallList& list = lists_[static_cast<std::size_t>(which)];
  // Index loop: a callback may bring a new type into the list, and it runs this frame too.
  for (std::size_t b = 0; b < list.buckets.size(); ++b) {
    // This reference holds even if a callback adds a bucket, because the vector stores pointers to
    // buckets rather than the buckets themselves.
    CallBucket& bucket = *list.buckets[b];
    bucket.run(bucket.entries);
  }
  CompactList(which);
}

// ---------------------------------------------------------------- the frame

void World::RunStarts() {
  while (!startQueue_.empty()) {
    startBatch_.swap(startQueue_);
    // By index and by value: a first frame may make copies, and room for them is made in this list too.
    for (std::size_t i = 0; i < startBatch_.size(); ++i) {
      Component* c = startBatch_[i].Get();
      if (c == nullptr) continue;
      c->startPending_ = false;
      // An object already on its way out (a duplicate that removed itself on waking) gets no first frame.
      if (c->started_ || !c->enabledCalled_ || c->owner_->destroyPending_) continue;
      c->started_ = true;
      if (c->type_->callbacks.start) c->type_->callbacks.start(c);
      if (c->enabledCalled_ && !c->destroyed_) AddToLists(*c);
    }
    startBatch_.clear();
  }
}

void World::Frame(double realSeconds) {
  if (!(realSeconds >= 0.0)) realSeconds = 0.0;  // NaN or negative frames count as empty
  // Only game time is capped; the unscaled and real-time clocks take the full duration. With the
  // default cap and time scale 0.5, a 2 second hitch gives an unscaledDeltaTime of 2 and a
  // deltaTime of about 0.167.
  const float realDt = static_cast<float>(std::min(realSeconds, static_cast<double>(time_.maximumDeltaTime)));
  time_.unscaledDeltaTime = static_cast<float>(realSeconds);
  time_.realtimeSinceStartup += realSeconds;
  time_.deltaTime = realDt * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.timeSinceLevelLoad += time_.deltaTime;
  ++time_.frameCount;

  // Hooks see the clocks already advanced, but receive the real duration without cap or scale.
  for (auto& hook : frameHooks_) hook(realSeconds);

  // 1. first frames
  RunStarts();
  // 2. physics steps on scaled time
  physicsAccumulator_ += time_.deltaTime;
  const double step = time_.fixedDeltaTime;
  int steps = 0;
  // At a step of 0.02, a 0.05 second frame runs two steps and leaves about 0.01 for the next. The
  // small tolerance lets a step through that rounding left a hair short. A step of zero or less
  // runs no physics instead of looping forever. Sixteen steps cover 0.32 seconds: if 0.3467 has
  // piled up, 0.0267 is left, and the remainder taken below keeps 0.0067.
  while (step > 0.0 && physicsAccumulator_ >= step - 1e-9 && steps < 16) {
    physicsAccumulator_ -= step;
    ++steps;
    // FixedUpdate comes before the physics step, so what it changes counts in that very step.
    RunList(CallbackList::FixedUpdate);
    if (physicsStep_) physicsStep_(time_.fixedDeltaTime);
  }
  // Drop the whole steps a hitch could not catch up, but keep the part of a step already counted.
  if (steps == 16 && physicsAccumulator_ >= step) physicsAccumulator_ = std::fmod(physicsAccumulator_, step);
  // 3. frame
  RunList(CallbackList::Update);
  // 4. delayed calls and routines on game time
  RunDelayed();
  RunRoutines();
  // 5. late frame
  RunList(CallbackList::LateUpdate);
  // 6. GUI passes and drawing
  RunList(CallbackList::OnGUI);
  // Drawing comes before the destructions, so an object destroyed during this frame is still there
  // to be drawn.
  if (renderPass_) renderPass_();
  for (auto& hook : endHooks_) hook();
  // 7. destructions, then a requested scene load
  EndOfFrame();
  // Lists that did not run this frame (no physics step at time scale 0) still drop their gaps, so
  // that enabling and disabling components never grows them.
  for (int i = 0; i < static_cast<int>(CallbackList::Count); ++i) CompactList(static_cast<CallbackList>(i));
}

void World::RunDelayed() {
  // Has to be the same order the entries were pushed with, or the heap would not yield the
  // earliest one first.
  const auto later = [](const Delayed& a, const Delayed& b) { return DelayedLater(a, b); };
  // A call scheduled by a call that runs now waits for the next frame, even with no delay: an
  // operation that invokes itself again must not hold the frame forever. Those are the only due
  // entries at or after `firstNew` in the heap's order.
  const std::uint64_t firstNew = delayedSeq_;
  // A new entry is never due before the present time, and its sequence number is higher than the
  // older ones. So once a new one is in front, no older due entry can be left behind it.
  while (!delayed_.empty() && delayed_.front().due <= time_.time && delayed_.front().seq < firstNew) {
    std::pop_heap(delayed_.begin(), delayed_.end(), later);
    // Taken out of the heap before the call, since the operation may schedule others and move the
    // vector's contents.
    Delayed d = std::move(delayed_.back());
    delayed_.pop_back();
    if (d.op == nullptr) {
      // This only marks the object; EndOfFrame removes it later in the same frame. A target that
      // is already gone gives null, which Destroy ignores.
      Destroy(d.destroyTarget.Get());
      continue;
    }
    Component* target = d.target.Get();
    // Only destruction cancels a delayed call: one aimed at a disabled component or an inactive
    // object still runs.
    if (target == nullptr || target->gameObject().destroyPending_) continue;
    d.op->call(target, OpArg{});
  }
}

void World::RunRoutines() {
  // Routines started during this pass wait for the next frame, so only the ones here now can be due.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const RoutineEntry& e = routines_[i];
    // The stopped test must come first, because a stopped entry may have no handle to read. The
    // frame test skips a routine that already ran this frame: started in an Update of frame 10, it
    // is next looked at in frame 11.
    if (e.stopped || e.suspendedFrame >= time_.frameCount) continue;
    const auto& p = e.handle.promise();
    if (p.nextFrame || p.resumeAt <= time_.time) ResumeRoutine(i);
  }
  // Erasing waits until the pass is over, since it would shift the entries the loop still has to
  // visit.
  CompactRoutines();
}

void World::ResumeRoutine(std::size_t index) {
  // By index throughout: the routine may start others, which grows the table.
  Routine::Handle h = routines_[index].handle;
  routines_[index].running = true;
  h.resume();
  RoutineEntry& e = routines_[index];
  e.running = false;
  if (!e.stopped && !h.done()) {
    e.suspendedFrame = time_.frameCount;
    return;
  }
  // Finished, or stopped from inside itself: its frame is free to go now that it is off the stack.
  if (!e.stopped) {
    e.stopped = true;
    --e.owner->routineCount_;
  }
  h.destroy();
  e.handle = {};
  e.owner = nullptr;
  routinesDirty_ = true;
}

void World::CompactRoutines() {
  if (!routinesDirty_) return;
  routinesDirty_ = false;
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const RoutineEntry& r) { return r.stopped && !r.running; }),
                  routines_.end());
}

void World::EndOfFrame() {
  while (!pendingComponentDestroy_.empty()) {
    componentDestroyBatch_.swap(pendingComponentDestroy_);
    for (const ComponentRef& ref : componentDestroyBatch_) {
      Component* c = ref.Get();
      if (c == nullptr) continue;
      GameObject& o = c->gameObject();
      Deactivate(*c);
      if (c->awoken_ && !inert_ && c->type_->callbacks.onDestroy) c->type_->callbacks.onDestroy(c);
      c->destroyed_ = true;
      StopRoutines(c);
      UnindexComponent(c);
      RemoveFromLists(*c);
      components_[c->handle_.index] = ComponentSlot{};
      freeComponents_.push_back(c->handle_.index);
      auto& list = o.components_;
      list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; }), list.end());
    }
    componentDestroyBatch_.clear();
  }
  while (!pendingDestroy_.empty()) {
    destroyBatch_.swap(pendingDestroy_);
    ++destroyDepth_;
    for (std::size_t i = 0; i < destroyBatch_.size(); ++i)  // by index: see RunStarts
      if (GameObject* o = destroyBatch_[i].Get()) DestroyNow(o);
    if (--destroyDepth_ == 0) FinishDestroyed();
    destroyBatch_.clear();
  }
  if (pendingScene_ >= 0) {
    const int index = pendingScene_;
    pendingScene_ = -1;
    LoadSceneNow(index);
  }
}

// ---------------------------------------------------------------- scenes

void World::LoadScene(int buildIndex) {
  if (content_ == nullptr || buildIndex < 0 || buildIndex >= content_->SceneCount()) {
    Log::Warning("LoadScene: no scene with build index " + std::to_string(buildIndex));
    return;
  }
  // Only notes the request, so the calling code's objects stay alive until the end of the frame.
  // If several are made in one frame, the last one counts.
  pendingScene_ = buildIndex;
}

void World::UnloadSceneObjects() {
  std::vector<ObjectRef> doomed;
  ++destroyDepth_;
  // A few rounds: an OnDestroy of the old scene may make objects (an explosion) that must go with it.
  for (int round = 0; round < 4; ++round) {
    doomed.clear();
    for (GameObject* o : roots_)
      if (o != nullptr && o->scene_ != GameObject::kPersistentScene) doomed.push_back(ObjectRef{o->handle_});
    if (doomed.empty()) break;
    // By handle: a callback of one doomed object may destroy another.
    for (const ObjectRef& r : doomed)
      if (GameObject* o = Resolve(r.Handle())) DestroyNow(o);
  }
  if (--destroyDepth_ == 0) FinishDestroyed();
  // Delayed calls aimed at the old scene's components lapse on their own (their handles read none).
}

bool World::LoadSceneNow(int buildIndex) {
  if (content_ == nullptr || buildIndex < 0 || buildIndex >= content_->SceneCount()) {
    Log::Warning("LoadScene: no scene with build index " + std::to_string(buildIndex));
    return false;
  }
  UnloadSceneObjects();
  pool_->NewScene();
  activeSceneSerial_ = nextSceneSerial_++;
  activeBuildIndex_ = buildIndex;
  time_.timeSinceLevelLoad = 0.0;
  std::vector<std::string> errors;
  const bool ok = SceneLoader::InstantiateScene(*this, *content_, content_->SceneFile(buildIndex),
                                                *content_->Scene(buildIndex), &errors);
  for (const std::string& e : errors) Log::Warning(e);
  return ok;
}

bool World::LoadSceneFromText(const std::string& json, const std::string& label, std::vector<std::string>* errors) {
  std::string error;
  const std::optional<nlohmann::json> doc = ParseJsonText(json, error);
  if (!doc) {
    if (errors) errors->push_back(label + ": " + error);
    return false;
  }
  static const ContentLibrary kEmpty;
  UnloadSceneObjects();
  pool_->NewScene();
  activeSceneSerial_ = nextSceneSerial_++;
  time_.timeSinceLevelLoad = 0.0;
  return SceneLoader::InstantiateScene(*this, content_ ? *content_ : kEmpty, label, *doc, errors);
}

// ---------------------------------------------------------------- delayed calls and routines

bool World::ScheduleInvoke(Component* target, std::string_view operation, float seconds) {
  if (target == nullptr) return false;
  const OperationInfo* op = target->type_->FindOperation(operation);
  if (op == nullptr) {
    Log::Warning("Invoke: " + target->type_->name + " has no operation \"" + std::string(operation) + "\"");
    return false;
  }
  if (op->param != ParamKind::None) {
    Log::Warning("Invoke: " + target->type_->name + "." + op->name + " takes an argument; delayed calls pass none");
    return false;
  }
  // Negative, NaN and infinite delays all become 0, so -2 and infinity both mean due at the
  // present game time.
  const double delay = std::isfinite(seconds) ? std::max(0.0, static_cast<double>(seconds)) : 0.0;
  delayed_.push_back(Delayed{time_.time + delay, delayedSeq_++, ComponentRef{target->handle_}, op, ObjectRef{}});
  std::push_heap(delayed_.begin(), delayed_.end(), [](const Delayed& a, const Delayed& b) { return DelayedLater(a, b); });
  return true;
}

void World::CancelInvokes(Component* target) {
  const auto before = delayed_.size();
  // Entries without an operation are delayed destructions and stay. Removing from the middle
  // breaks the heap order, so the heap is rebuilt if anything went.
  delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                [&](const Delayed& d) { return d.op != nullptr && d.target.Get() == target; }),
                 delayed_.end());
  if (delayed_.size() != before)
    std::make_heap(delayed_.begin(), delayed_.end(), [](const Delayed& a, const Delayed& b) { return DelayedLater(a, b); });
}

void World::StartRoutine(Component* owner, Routine routine) {
  // Release hands the coroutine over, so from here on this world must destroy it on every path.
  Routine::Handle h = routine.Release();
  if (!h) return;
  if (owner == nullptr || owner->destroyed_ || !owner->owner_->activeInHierarchy_) {
    h.destroy();  // an inactive object cannot run routines
    return;
  }
  ++owner->routineCount_;
  // Added to the table before its first run, so that a routine that stops its owner's routines
  // right away is found there and ends too.
  routines_.push_back(RoutineEntry{h, owner, time_.frameCount, false, false});
  ResumeRoutine(routines_.size() - 1);  // runs at once up to its first wait; a finished one goes next frame
}

// The owner's count spares components without routines the search through the whole table. Entries
// are only marked here and erased by CompactRoutines, because a pass over the table may be under
// way.
void World::StopRoutines(Component* owner) {
  if (owner == nullptr || owner->routineCount_ == 0) return;
  for (RoutineEntry& r : routines_) {
    if (r.stopped || r.owner != owner) continue;
    r.stopped = true;
    routinesDirty_ = true;
    --owner->routineCount_;
    // A routine that is running now (it stopped itself, or a routine it started did) keeps its frame
    // until it returns to the engine; destroying it under its own feet would free the running code's state.
    if (!r.running) {
      r.handle.destroy();
      r.handle = {};
      r.owner = nullptr;
    }
  }
}

// ---------------------------------------------------------------- physics events

namespace {
template <class Fn>
void ForEachEnabled(GameObject& o, Fn&& fn) {
  // Events reach every enabled component of an active object, also a disabled one's, as engines do
  // for trigger messages; we keep to enabled ones for predictability.
  const auto& comps = o.Components();
  // The size is read each time, so a component that a callback adds at the end gets the event as
  // well, if it is active and enabled.
  for (std::size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (c->IsActiveAndEnabled()) fn(c);
  }
}
}  // namespace

// The four senders work alike: a world being torn down sends nothing, and components whose type
// lacks the callback are passed over.
void World::SendTriggerEnter(GameObject& o, Collider& other) {
  if (inert_) return;
  ForEachEnabled(o, [&](Component* c) {
    if (auto fn = c->Type().callbacks.triggerEnter) fn(c, other);
  });
}
void World::SendTriggerExit(GameObject& o, Collider& other) {
  if (inert_) return;
  ForEachEnabled(o, [&](Component* c) {
    if (auto fn = c->Type().callbacks.triggerExit) fn(c, other);
  });
}
void World::SendCollisionEnter(GameObject& o, const Collision& k) {
  if (inert_) return;
  ForEachEnabled(o, [&](Component* c) {
    if (auto fn = c->Type().callbacks.collisionEnter) fn(c, k);
  });
}
void World::SendCollisionExit(GameObject& o, const Collision& k) {
  if (inert_) return;
  ForEachEnabled(o, [&](Component* c) {
    if (auto fn = c->Type().callbacks.collisionExit) fn(c, k);
  });
}

// ---------------------------------------------------------------- helpers for game code

GameObject* Instantiate(const TemplateRef& templ, Vec3 position, Quat rotation) {
  if (!templ) return nullptr;
  return World::Current()->Instantiate(templ.name, position, rotation);
}
void ReserveCopies(const TemplateRef& templ, std::size_t count) {
  if (templ) World::Current()->ReserveCopies(templ.name, count);
}
void Destroy(GameObject* object, float delay) { World::Current()->Destroy(object, delay); }
void DontDestroyOnLoad(GameObject* object) { World::Current()->DontDestroyOnLoad(object); }
GameObject* FindWithTag(std::string_view tag) { return World::Current()->FindWithTag(tag); }
void SceneManager::LoadScene(int buildIndex) { World::Current()->LoadScene(buildIndex); }
int SceneManager::ActiveSceneIndex() { return World::Current()->ActiveSceneIndex(); }

float Time::timeScale() { return World::Current()->time().timeScale; }
void Time::SetTimeScale(float scale) {
  // NaN, infinity and negative values become 0, which stops game time; 0.5 or 2 are kept as given.
  // The clocks use the new scale from the next Frame on, as this frame's deltaTime is already
  // worked out.
  World::Current()->time().timeScale = (std::isfinite(scale) && scale > 0.0f) ? scale : 0.0f;
}
float Time::deltaTime() { return World::Current()->time().deltaTime; }
float Time::unscaledDeltaTime() { return World::Current()->time().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return World::Current()->time().fixedDeltaTime; }
double Time::time() { return World::Current()->time().time; }
double Time::timeSinceLevelLoad() { return World::Current()->time().timeSinceLevelLoad; }
double Time::realtimeSinceStartup() { return World::Current()->time().realtimeSinceStartup; }
std::uint64_t Time::frameCount() { return World::Current()->time().frameCount; }

}  // namespace platform
