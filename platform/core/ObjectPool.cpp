#include "platform/core/ObjectPool.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/ContentLibrary.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/World.h"

namespace platform {

namespace {

// True when a field's value refers to an object: such a reference would have to follow the copy, so
// a template holding one is built fresh each time.
bool RefersToObject(const FieldOps& ops, const void* value) {
  if (ops.object != nullptr && ops.object(value) != nullptr) return true;
  if (ops.element != nullptr && ops.size != nullptr && ops.at != nullptr)
    for (std::size_t i = 0, n = ops.size(value); i < n; ++i)
      if (RefersToObject(*ops.element, ops.at(value, i))) return true;
  if (ops.record != nullptr)
    for (const FieldInfo& f : ops.record->fields)
      if (RefersToObject(*f.ops, f.address(const_cast<void*>(value)))) return true;
  return false;
}

bool Reusable(const GameObject& prototype) {
  if (prototype.transform().ChildCount() != 0) return false;
  for (const auto& c : prototype.Components()) {
    const TypeInfo& type = c->Type();
    if (type.reuse == nullptr) return false;
    for (const FieldInfo& f : type.fields)
      if (RefersToObject(*f.ops, f.address(c.get()))) return false;
  }
  return true;
}

}  // namespace

std::size_t CopiesAtOnce(float lifeTime, float interval) {
  constexpr float kMost = 64.0f;
  if (!(lifeTime > 0.0f)) return 1;
  const float copies = interval > 0.0f ? std::ceil(lifeTime / interval) : kMost;
  return static_cast<std::size_t>(std::clamp(copies, 1.0f, kMost));
}

ObjectPool::ObjectPool(World& world) : world_(world) {}
ObjectPool::~ObjectPool() = default;

void ObjectPool::Clear() {
  // Entries stay where they are (copies in use know theirs by place) but hold nothing.
  for (auto& e : entries_) {
    e->doc = nullptr;
    e->prototype.reset();
    e->ready.clear();
    e->wanted = 0;
  }
}

void ObjectPool::NewScene() {
  for (auto& e : entries_) e->wanted = 0;
}

const ObjectPool::Entry* ObjectPool::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : entries_[static_cast<std::size_t>(it->second)].get();
}

std::size_t ObjectPool::Ready(std::string_view name) const {
  const Entry* e = Find(name);
  return e != nullptr ? e->ready.size() : 0;
}

std::size_t ObjectPool::Made(std::string_view name) const {
  const Entry* e = Find(name);
  return e != nullptr ? e->made : 0;
}

ObjectPool::Entry* ObjectPool::EntryFor(const std::string& name, const nlohmann::json& doc) {
  auto it = byName_.find(std::string_view(name));
  if (it != byName_.end()) {
    Entry& e = *entries_[static_cast<std::size_t>(it->second)];
    if (e.doc == &doc) return &e;
    // The same name for another text: what was made from the old one cannot serve.
    e.prototype.reset();
    e.ready.clear();
    e.doc = &doc;
    BuildPrototype(e, name);
    return &e;
  }
  const auto index = static_cast<std::int32_t>(entries_.size());
  entries_.push_back(std::make_unique<Entry>());
  byName_.emplace(name, index);
  Entry& e = *entries_.back();
  e.index = index;
  e.doc = &doc;
  BuildPrototype(e, name);
  return &e;
}

void ObjectPool::BuildPrototype(Entry& entry, const std::string& name) {
  // Built by the loader like any copy, but never woken, then taken out of the world's tables: it only
  // holds the values a fresh copy starts with.
  std::vector<std::string> errors;
  GameObject* built = SceneLoader::BuildDormant(world_, *world_.Content(), name, *entry.doc, &errors);
  if (built == nullptr) return;
  if (!errors.empty() || !Reusable(*built)) {
    // A fresh copy each time, with the loader's messages each time, as before.
    world_.DestroyImmediate(built);
    return;
  }
  entry.prototype = world_.DetachDormant(*built);
}

std::unique_ptr<GameObject> ObjectPool::NewCopy(Entry& entry) {
  std::unique_ptr<GameObject> copy(new GameObject());
  copy->world_ = &world_;
  for (const auto& p : entry.prototype->components_) {
    std::unique_ptr<Component> c = p->type_->create();
    c->owner_ = copy.get();
    c->type_ = p->type_;
    copy->components_.push_back(std::move(c));
  }
  ++entry.made;
  return copy;
}

void ObjectPool::Refill(Entry& entry) {
  while (entry.ready.size() + entry.live < entry.wanted) entry.ready.push_back(NewCopy(entry));
  MakeRoom(entry);
}

void ObjectPool::MakeRoom(Entry& entry) {
  // Once for each size of the pool (and again until the frame lists of its types exist), so that the
  // world's own lists do not grow when copies are taken.
  if (entry.room == entry.made && entry.roomComplete) return;
  entry.roomComplete = world_.ReserveRoom(*entry.prototype, entry.made);
  entry.room = entry.made;
}

void ObjectPool::Reserve(const std::string& name, const nlohmann::json& doc, std::size_t count) {
  Entry* e = EntryFor(name, doc);
  if (e == nullptr || e->prototype == nullptr) return;
  e->wanted += count;
  Refill(*e);
}

GameObject* ObjectPool::Take(const std::string& name, const nlohmann::json& doc, Vec3 position, Quat rotation) {
  Entry* e = EntryFor(name, doc);
  if (e == nullptr || e->prototype == nullptr) return nullptr;
  std::unique_ptr<GameObject> made;
  if (e->ready.empty()) {
    made = NewCopy(*e);  // exhausted: the pool grows by one
  } else {
    made = std::move(e->ready.back());
    e->ready.pop_back();
  }
  const GameObject& proto = *e->prototype;
  GameObject* o = made.get();
  o->pool_ = e->index;
  // The object as the loader leaves a fresh copy: the template's name, tag, layer, active flag and
  // scale, at the pose asked for, without parent or children, and not yet woken.
  o->name_ = proto.name_;
  o->tag_ = proto.tag_;
  o->tagId_ = proto.tagId_;
  o->layer_ = proto.layer_;
  o->activeSelf_ = proto.activeSelf_;
  o->activeInHierarchy_ = false;
  o->destroyPending_ = false;
  o->rootSlot_ = GameObject::kNoSlot;
  o->tagSlot_ = GameObject::kNoSlot;
  o->transform_.parent_ = ObjectRef{};
  o->transform_.children_.clear();
  o->transform_.localPosition_ = position;
  o->transform_.localRotation_ = rotation;
  o->transform_.localScale_ = proto.transform_.localScale_;
  o->physicsWatched_ = false;  // until a collider of it joins the physics world again
  o->physicsQueued_ = false;
  world_.AttachObject(std::move(made), world_.ActiveSceneSerial());
  ++e->live;
  // Its components as fresh ones: the prototype's values, new handles, no callback run yet.
  for (std::size_t i = 0; i < o->components_.size(); ++i) {
    Component& c = *o->components_[i];
    const Component& p = *proto.components_[i];
    p.type_->reuse(&c, &p);
    c.ResetBookkeeping(p.enabled_);
    world_.AttachComponent(c);
  }
  world_.UpdateActivation(*o);
  MakeRoom(*e);
  return o;
}

void ObjectPool::GiveBack(std::unique_ptr<GameObject>& object) {
  GameObject& o = *object;
  const auto index = static_cast<std::size_t>(o.pool_);
  o.pool_ = -1;
  if (index >= entries_.size()) return;
  Entry& e = *entries_[index];
  if (e.live > 0) --e.live;
  if (e.prototype == nullptr) return;
  // Something added or removed since it was taken: it is no longer the template's shape.
  if (!o.transform_.children_.empty() || o.components_.size() != e.prototype->components_.size()) return;
  for (std::size_t i = 0; i < o.components_.size(); ++i)
    if (o.components_[i]->type_ != e.prototype->components_[i]->type_) return;
  e.ready.push_back(std::move(object));
}

}  // namespace platform
