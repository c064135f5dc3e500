#include "platform/core/SceneLoader.h"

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
  static void SetEnabledRaw(Component& c, bool e) { c.enabled_ = e; }
};

namespace {

class Builder final : public LoadContext {
 public:
  Builder(World& world, const ContentLibrary& content, std::string label, std::vector<std::string>* errors)
      : world_(world), content_(content), label_(std::move(label)), errors_(errors) {}

  GameObject* ResolveObject(const std::string& id) override {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
  }
  bool TemplateExists(const std::string& name) const override { return content_.HasTemplate(name); }
  bool ClipExists(const std::string& name) const override { return content_.HasClip(name); }
  bool TextureExists(const std::string& name) const override { return content_.HasTexture(name); }
  bool ModelExists(const std::string& path) const override { return content_.HasModel(path); }

  // Pass 1: objects and components, inactive so that nothing wakes before its fields are set.
  GameObject* Create(const nlohmann::json& j, const std::string& place, GameObject* parent) {
    if (!j.is_object()) {
      Error(place, "expected an object, found " + detail::JsonKind(j));
      return nullptr;
    }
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
    pending_.push_back(Pending{o, &j, place});
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      const std::string at = place + "/" + key;
      const nlohmann::json& v = it.value();
      if (key == "id") {
        if (!v.is_string()) {
          Error(at, "expected a string, found " + detail::JsonKind(v));
        } else if (!ids_.emplace(v.get<std::string>(), o).second) {
          Error(at, "the id \"" + v.get<std::string>() + "\" is used twice in this file");
        }
      } else if (key == "name") {
      } else if (key == "tag") {
        if (v.is_string()) o->SetTag(v.get<std::string>());
        else Error(at, "expected a string, found " + detail::JsonKind(v));
      } else if (key == "layer") {
        if (v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() < 32)
          o->SetLayer(static_cast<int>(v.get<long long>()));
        else Error(at, "expected a layer number from 0 to 31");
      } else if (key == "active") {
        if (v.is_boolean()) activeFlags_[o] = v.get<bool>();
        else Error(at, "expected true or false, found " + detail::JsonKind(v));
      } else if (key == "position") {
        Load(o->transform().localPosition, v, at);
      } else if (key == "rotation") {
        Load(o->transform().localRotation, v, at);
      } else if (key == "scale") {
        Load(o->transform().localScale, v, at);
      } else if (key == "components") {
        CreateComponents(*o, v, at);
      } else if (key == "children") {
        if (!v.is_array()) {
          Error(at, "expected an array of objects, found " + detail::JsonKind(v));
          continue;
        }
        for (std::size_t i = 0; i < v.size(); ++i) Create(v[i], at + "/" + std::to_string(i), o);
      } else {
        Error(at, "unknown key \"" + key +
                      "\" (an object has id, name, tag, layer, active, position, rotation, scale, components, children)");
      }
    }
    return o;
  }

  // Pass 2: field values, now that every object of the file exists and can be referenced.
  void LoadFields() {
    for (const ComponentPending& p : components_) {
      for (auto it = p.json->begin(); it != p.json->end(); ++it) {
        const std::string& key = it.key();
        if (key == "type") continue;
        const std::string at = p.place + "/" + key;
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
    }
  }

  // Pass 3: the objects take their active flags and wake, parents first.
  void Activate(const std::vector<GameObject*>& roots) {
    for (const Pending& p : pending_) {
      auto it = activeFlags_.find(p.object);
      SetActiveSelfRaw(*p.object, it == activeFlags_.end() ? true : it->second);
    }
    for (GameObject* root : roots) world_.UpdateActivation(*root);
  }

  bool Ok() const { return ok_; }
  void Error(const std::string& place, const std::string& message) {
    ok_ = false;
    if (errors_) errors_->push_back(label_ + ": " + (place.empty() ? "/" : place) + ": " + message);
  }

 private:
  struct Pending {
    GameObject* object;
    const nlohmann::json* json;
    std::string place;
  };
  struct ComponentPending {
    Component* component;
    const nlohmann::json* json;
    std::string place;
  };

  template <class T>
  void Load(T& value, const nlohmann::json& j, const std::string& at) {
    if (auto err = FieldTraits<T>::Load(value, j, *this)) Error(at + err->path, err->message);
  }

  void CreateComponents(GameObject& o, const nlohmann::json& list, const std::string& at) {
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
      components_.push_back(ComponentPending{made, &c, place});
    }
  }

  static void SetInactiveForBuild(GameObject& o) { SceneLoaderAccess::SetInactive(o); }
  static void SetActiveSelfRaw(GameObject& o, bool active) { SceneLoaderAccess::SetActiveSelf(o, active); }

  World& world_;
  const ContentLibrary& content_;
  std::string label_;
  std::vector<std::string>* errors_;
  std::map<std::string, GameObject*> ids_;
  std::map<GameObject*, bool> activeFlags_;
  std::vector<Pending> pending_;
  std::vector<ComponentPending> components_;
  bool ok_ = true;
};

}  // namespace

bool SceneLoader::InstantiateScene(World& world, const ContentLibrary& content, const std::string& label,
                                   const nlohmann::json& doc, std::vector<std::string>* errors) {
  Builder b(world, content, label, errors);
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
      for (std::size_t i = 0; i < it->size(); ++i)
        if (GameObject* o = b.Create((*it)[i], "/objects/" + std::to_string(i), nullptr)) roots.push_back(o);
    } else if (it.key() != "comment" && it.key() != "name") {
      b.Error("/" + it.key(), "unknown key \"" + it.key() + "\" (a scene file has name, comment and objects)");
    }
  }
  b.LoadFields();
  b.Activate(roots);
  return b.Ok();
}

GameObject* SceneLoader::InstantiateTemplate(World& world, const ContentLibrary& content, const std::string& name,
                                             const nlohmann::json& doc, Vec3 position, Quat rotation) {
  std::vector<std::string> errors;
  Builder b(world, content, content.TemplateFile(name), &errors);
  GameObject* root = nullptr;
  if (doc.is_object() && doc.contains("object")) {
    root = b.Create(doc["object"], "/object", nullptr);
  } else {
    b.Error("", "a template file holds an object with an \"object\" entry");
  }
  if (root != nullptr) {
    root->transform().localPosition = position;
    root->transform().localRotation = rotation;
  }
  b.LoadFields();
  if (root != nullptr) b.Activate({root});
  for (const std::string& e : errors) Log::Warning(e);
  return root;
}

}  // namespace platform
