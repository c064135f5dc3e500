#include "platform/core/SceneLoader.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/ContentLibrary.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace platform {

// The loader sets a few flags directly while objects are being built.
struct SceneLoaderAccess {
  static void SetInactive(GameObject& o) { o.activeInHierarchy_ = false; }
  static void SetActiveSelf(GameObject& o, bool a) { o.activeSelf_ = a; }
  // Writes the flag alone, without going through the world as Component::SetEnabled does. That
  // fits the build phase, when the owner is still inactive.
  static void SetEnabledRaw(Component& c, bool e) { c.enabled_ = e; }
};

namespace {

// Objects nest at most this deep through "children".
constexpr int kMaxChildDepth = 32;
// Template copies nest at most this deep (a template that copies itself stops here).
constexpr int kMaxCopyDepth = 8;

class Builder final : public LoadContext {
 public:
  Builder(World& world, const ContentLibrary& content, std::string label, std::vector<std::string>* errors)
      : world_(world), content_(content), label_(std::move(label)), errors_(errors) {}

  GameObject* ResolveObject(const std::string& id) override {
    const auto& ids = scopes_[resolveScope_];
    auto it = ids.find(id);
    return it == ids.end() ? nullptr : it->second;
  }
  bool TemplateExists(const std::string& name) const override { return content_.HasTemplate(name); }
  bool ClipExists(const std::string& name) const override { return content_.HasClip(name); }
  bool TextureExists(const std::string& name) const override { return content_.HasTexture(name); }
  bool ModelExists(const std::string& path) const override { return content_.HasModel(path); }

  // Pass 1: objects and components, inactive so that nothing wakes before its fields are set.
  // Children wait on a list rather than the call stack, so a deep chain cannot exhaust it; each
  // object keeps only its own step of its place ("/children/2"), and whole places are put together
  // only for messages.
  GameObject* Create(const nlohmann::json& root, std::string step, GameObject* parent) {
    GameObject* made = nullptr;
    todo_.push_back(Todo{&root, -1, std::move(step), 0, 0, 0});
    while (!todo_.empty()) {
      Todo t = std::move(todo_.back());
      todo_.pop_back();
      scope_ = t.scope;
      copies_ = t.copies;
      GameObject* o = CreateOne(*t.json, t.parent, std::move(t.step), t.depth,
                                t.parent < 0 ? parent : pending_[static_cast<std::size_t>(t.parent)].object);
      if (t.parent < 0) made = o;
    }
    return made;
  }

  GameObject* CreateOne(const nlohmann::json& j, int parentIndex, std::string step, int depth, GameObject* parent) {
    const std::string place = PlaceOf(parentIndex) + step;
    if (!j.is_object()) {
      Error(place, "expected an object, found " + detail::JsonKind(j));
      return nullptr;
    }
    if (j.contains("template")) return CreateCopy(j, parentIndex, std::move(step), depth, parent);
    std::string name = "GameObject";
    if (auto it = j.find("name"); it != j.end()) {
      if (it->is_string()) name = it->get<std::string>();
      else Error(place + "/name", "expected a string, found " + detail::JsonKind(*it));
    } else if (auto id = j.find("id"); id != j.end() && id->is_string()) {
      name = id->get<std::string>();
    }
    GameObject* o = world_.CreateObjectInScene(name, world_.ActiveSceneSerial());
    SetInactiveForBuild(*o);
    if (parent != nullptr) world_.Reparent(*o, parent);
    const int self = static_cast<int>(pending_.size());
    pending_.push_back(Pending{o, parentIndex, std::move(step)});
    const std::size_t firstChild = todo_.size();
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      if (key == "name") continue;  // taken above, before the object was made
      if (!LoadObjectKey(*o, self, key, it.value(), place + "/" + key, depth, todo_))
        Error(place + "/" + key,
              "unknown key \"" + key +
                  "\" (an object has id, name, tag, layer, active, position, rotation, scale, components, children, "
                  "template)");
    }
    // Taken from the back of the list: the first child comes first.
    std::reverse(todo_.begin() + static_cast<std::ptrdiff_t>(firstChild), todo_.end());
    return o;
  }

  // Pass 2: field values, now that every object of the file exists and can be referenced.
  void LoadFields() {
    for (const ComponentPending& p : components_) {
      resolveScope_ = p.scope;
      for (auto it = p.json->begin(); it != p.json->end(); ++it) {
        const std::string& key = it.key();
        if (key == "type") continue;
        const std::string at = PlaceOf(p.owner) + "/components/" + std::to_string(p.index) + "/" + key;
        if (key == "enabled") {
          if (it->is_boolean()) SceneLoaderAccess::SetEnabledRaw(*p.component, it->get<bool>());
          else Error(at, "expected true or false, found " + detail::JsonKind(*it));
          continue;
        }
        const FieldInfo* f = p.component->Type().FindField(key);
        if (f == nullptr) {
          Error(at, "unknown field \"" + key + "\" of " + p.component->Type().name);
          continue;
        }
        if (auto err = f->ops->load(f->address(p.component), *it, *this))
          Error(at + err->path, err->message + " (" + p.component->Type().name + "." + key + " is " + f->ops->typeName + ")");
      }
      if (p.component->Type().check != nullptr)
        if (auto err = p.component->Type().check(p.component))
          Error(PlaceOf(p.owner) + "/components/" + std::to_string(p.index) + err->path,
                err->message + " (" + p.component->Type().name + ")");
    }
  }

  // Pass 3: the objects take their active flags and wake, parents first.
  void Activate(const std::vector<GameObject*>& roots, bool wake = true) {
    for (const Pending& p : pending_) {
      auto it = activeFlags_.find(p.object);
      SetActiveSelfRaw(*p.object, it == activeFlags_.end() ? true : it->second);
    }
    if (wake)
      for (GameObject* root : roots) world_.UpdateActivation(*root);
  }

  bool Ok() const { return ok_; }
  // Clears the result even when the caller passed no error list. An empty place is shown as "/",
  // so a message reads like "LABEL: /objects/0/tag: expected a string, found ...".
  void Error(const std::string& place, const std::string& message) {
    ok_ = false;
    if (errors_) errors_->push_back(label_ + ": " + (place.empty() ? "/" : place) + ": " + message);
  }

 private:
  struct Pending {
    GameObject* object;
    int parent;        // index in pending_, -1 for a root
    std::string step;  // this object's own step of its place
  };
  struct ComponentPending {
    Component* component;
    const nlohmann::json* json;
    int owner;  // index in pending_
    std::size_t index;
    std::size_t scope;  // where its references resolve (see scopes_)
  };
  struct Todo {
    const nlohmann::json* json;
    int parent;
    std::string step;
    int depth;
    std::size_t scope;
    int copies;  // template copies this object is inside
  };

  // Reads one key that plain objects and template copies share into the object at pending index self;
  // children wait in `children`. False for a key neither of them has.
  bool LoadObjectKey(GameObject& o, int self, const std::string& key, const nlohmann::json& v, const std::string& at,
                     int depth, std::vector<Todo>& children) {
    if (key == "id") {
      if (!v.is_string()) Error(at, "expected a string, found " + detail::JsonKind(v));
      else if (!scopes_[scope_].emplace(v.get<std::string>(), &o).second)
        Error(at, "the id \"" + v.get<std::string>() + "\" is used twice in this file");
    } else if (key == "tag") {
      if (v.is_string()) o.SetTag(v.get<std::string>());
      else Error(at, "expected a string, found " + detail::JsonKind(v));
    } else if (key == "layer") {
      if (v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() < 32)
        o.SetLayer(static_cast<int>(v.get<long long>()));
      else Error(at, "expected a layer number from 0 to 31");
    } else if (key == "active") {
      if (v.is_boolean()) activeFlags_[&o] = v.get<bool>();
      else Error(at, "expected true or false, found " + detail::JsonKind(v));
    } else if (key == "position") {
      Vec3 value = o.transform().LocalPosition();
      Load(value, v, at);
      o.transform().SetLocalPosition(value);
    } else if (key == "rotation") {
      Quat value = o.transform().LocalRotation();
      Load(value, v, at);
      o.transform().SetLocalRotation(value);
    } else if (key == "scale") {
      Vec3 value = o.transform().LocalScale();
      Load(value, v, at);
      o.transform().SetLocalScale(value);
    } else if (key == "components") {
      CreateComponents(o, self, v, at);
    } else if (key == "children") {
      if (!v.is_array()) {
        Error(at, "expected an array of objects, found " + detail::JsonKind(v));
      } else if (depth >= kMaxChildDepth && !v.empty()) {
        Error(at, "objects nest deeper than " + std::to_string(kMaxChildDepth) + " levels of children");
      } else {
        for (std::size_t i = 0; i < v.size(); ++i)
          children.push_back(Todo{&v[i], self, "/children/" + std::to_string(i), depth + 1, scope_, copies_});
      }
    } else {
      return false;
    }
    return true;
  }

  // An object that copies a template: { "template": NAME, "id", "name", "tag", "layer", "active",
  // "position", "rotation", "scale", "components", "children" }. The copy is the template's object
  // with the keys given here set over it; components and children given here are added to the
  // template's own. The ids inside the template are its own: they resolve among themselves, so a
  // file may hold any number of copies, and the copy's "id" is the one the rest of the file sees.
  GameObject* CreateCopy(const nlohmann::json& j, int parentIndex, std::string step, int depth, GameObject* parent) {
    const std::string place = PlaceOf(parentIndex) + step;
    const nlohmann::json& nameJson = j["template"];
    if (!nameJson.is_string()) {
      Error(place + "/template", "expected a template name, found " + detail::JsonKind(nameJson));
      return nullptr;
    }
    const std::string name = nameJson.get<std::string>();
    const nlohmann::json* doc = content_.Template(name);
    if (doc == nullptr) {
      Error(place + "/template", "no template named \"" + name + "\"");
      return nullptr;
    }
    const auto object = doc->is_object() ? doc->find("object") : doc->end();
    if (!doc->is_object() || object == doc->end()) {
      Error(place + "/template", "the template \"" + name + "\" holds no \"object\" entry");
      return nullptr;
    }
    if (copies_ >= kMaxCopyDepth) {
      Error(place + "/template", "templates copy one another more than " + std::to_string(kMaxCopyDepth) +
                                     " deep (does \"" + name + "\" copy itself?)");
      return nullptr;
    }
    // The template's object, in a scope of its own; its children wait on the list with that scope.
    const std::size_t outer = scope_;
    const int outerCopies = copies_;
    scopes_.emplace_back();
    scope_ = scopes_.size() - 1;
    copies_ = outerCopies + 1;
    const std::size_t firstChild = todo_.size();
    GameObject* o = CreateOne(*object, parentIndex, step + "/template(" + name + ")", depth, parent);
    scope_ = outer;
    copies_ = outerCopies;
    if (o == nullptr) return nullptr;
    // Children wait on the list, so the template's object is the last one made.
    const int index = static_cast<int>(pending_.size()) - 1;
    std::vector<Todo> extra;
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      const std::string at = place + "/" + key;
      const nlohmann::json& v = it.value();
      if (key == "template") continue;
      if (key == "name") {
        if (v.is_string()) o->SetName(v.get<std::string>());
        else Error(at, "expected a string, found " + detail::JsonKind(v));
      } else if (!LoadObjectKey(*o, index, key, v, at, depth, extra)) {
        Error(at, "unknown key \"" + key +
                      "\" (a template copy has template, id, name, tag, layer, active, position, rotation, scale, "
                      "components, children)");
      } else if (key == "id" && v.is_string() && !j.contains("name")) {
        o->SetName(v.get<std::string>());
      }
    }
    // The copy's own children come after the template's: deeper in the list, first one last.
    std::reverse(extra.begin(), extra.end());
    todo_.insert(todo_.begin() + static_cast<std::ptrdiff_t>(firstChild), extra.begin(), extra.end());
    return o;
  }

  std::string PlaceOf(int index) const {
    std::vector<const std::string*> steps;
    for (int i = index; i >= 0; i = pending_[static_cast<std::size_t>(i)].parent)
      steps.push_back(&pending_[static_cast<std::size_t>(i)].step);
    std::string place;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) place += **it;
    return place;
  }

  template <class T>
  void Load(T& value, const nlohmann::json& j, const std::string& at) {
    // For the transform values, which refer to no other object and can therefore be read during
    // pass 1.
    if (auto err = FieldTraits<T>::Load(value, j, *this)) Error(at + err->path, err->message);
  }

  void CreateComponents(GameObject& o, int owner, const nlohmann::json& list, const std::string& at) {
    if (!list.is_array()) {
      Error(at, "expected an array of components, found " + detail::JsonKind(list));
      return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
      const nlohmann::json& c = list[i];
      const std::string place = at + "/" + std::to_string(i);
      if (!c.is_object()) {
        Error(place, "expected a component object, found " + detail::JsonKind(c));
        continue;
      }
      auto type = c.find("type");
      if (type == c.end() || !type->is_string()) {
        Error(place, "a component needs a \"type\" string");
        continue;
      }
      const TypeInfo* info = world_.Registry().Find(type->get<std::string>());
      if (info == nullptr) {
        Error(place + "/type", "unknown component type \"" + type->get<std::string>() + "\"");
        continue;
      }
      Component* made = o.AddComponent(*info);
      components_.push_back(ComponentPending{made, &c, owner, i, scope_});
    }
  }

  static void SetInactiveForBuild(GameObject& o) { SceneLoaderAccess::SetInactive(o); }
  static void SetActiveSelfRaw(GameObject& o, bool active) { SceneLoaderAccess::SetActiveSelf(o, active); }

  World& world_;
  const ContentLibrary& content_;
  std::string label_;
  std::vector<std::string>* errors_;
  // Object ids by scope: the file's own (0), then one per template copy.
  std::vector<std::map<std::string, GameObject*>> scopes_{1};
  std::size_t scope_ = 0;
  std::size_t resolveScope_ = 0;
  int copies_ = 0;
  std::map<GameObject*, bool> activeFlags_;
  std::vector<Pending> pending_;
  std::vector<ComponentPending> components_;
  std::vector<Todo> todo_;
  bool ok_ = true;
};

}  // namespace

bool SceneLoader::InstantiateScene(World& world, const ContentLibrary& content, const std::string& label,
                                   const nlohmann::json& doc, std::vector<std::string>* errors) {
  Builder b(world, content, label, errors);
  // The only problem that stops the load outright; nothing has been created at this point.
  if (!doc.is_object()) {
    b.Error("", "a scene file holds an object with an \"objects\" array");
    return false;
  }
  std::vector<GameObject*> roots;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() == "objects") {
      if (!it->is_array()) {
        b.Error("/objects", "expected an array of objects, found " + detail::JsonKind(*it));
        continue;
      }
      // Entries that could not be built return null and are left out of the roots. Their index is
      // still used in places.
      for (std::size_t i = 0; i < it->size(); ++i)
        if (GameObject* o = b.Create((*it)[i], "/objects/" + std::to_string(i), nullptr)) roots.push_back(o);
    } else if (it.key() != "comment" && it.key() != "name") {
      b.Error("/" + it.key(), "unknown key \"" + it.key() + "\" (a scene file has name, comment and objects)");
    }
  }
  // Runs even after errors. A false result therefore does not mean an empty scene: the objects
  // that were built stay in the world and are awake.
  b.LoadFields();
  b.Activate(roots);
  return b.Ok();
}

GameObject* SceneLoader::InstantiateTemplate(World& world, const ContentLibrary& content, const std::string& name,
                                             const nlohmann::json& doc, Vec3 position, Quat rotation) {
  std::vector<std::string> errors;
  GameObject* root = BuildTemplate(world, content, content.TemplateFile(name), doc, &errors, &position, &rotation);
  for (const std::string& e : errors) Log::Warning(e);
  return root;
}

GameObject* SceneLoader::BuildDormant(World& world, const ContentLibrary& content, const std::string& name,
                                      const nlohmann::json& doc, std::vector<std::string>* errors) {
  return BuildTemplate(world, content, content.TemplateFile(name), doc, errors, nullptr, nullptr, false);
}

bool SceneLoader::CheckTemplate(World& world, const ContentLibrary& content, const std::string& label,
                                const nlohmann::json& doc, std::vector<std::string>* errors) {
  const std::size_t before = errors != nullptr ? errors->size() : 0;
  BuildTemplate(world, content, label, doc, errors, nullptr, nullptr);
  return errors == nullptr || errors->size() == before;
}

GameObject* SceneLoader::BuildTemplate(World& world, const ContentLibrary& content, const std::string& label,
                                       const nlohmann::json& doc, std::vector<std::string>* errors,
                                       const Vec3* position, const Quat* rotation, bool wake) {
  Builder b(world, content, label, errors);
  GameObject* root = nullptr;
  const auto object = doc.is_object() ? doc.find("object") : doc.end();
  if (doc.is_object() && object != doc.end()) {
    root = b.Create(*object, "/object", nullptr);
  } else {
    b.Error("", "a template file holds an object with an \"object\" entry");
  }
  if (root != nullptr && position != nullptr) root->transform().SetLocalPosition(*position);
  if (root != nullptr && rotation != nullptr) root->transform().SetLocalRotation(*rotation);
  b.LoadFields();
  if (root != nullptr) b.Activate({root}, wake);
  return root;
}

}  // namespace platform
