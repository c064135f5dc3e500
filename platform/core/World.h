#pragma once
// The world: every live object and component, the frame, the clocks, delayed calls, routines and
// scene loading. One world is current at a time; handles and the engine's static helpers use it.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/AssetRefs.h"
#include "platform/core/Collision.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

namespace platform {

class ContentLibrary;
class ObjectPool;
class TypeRegistry;
struct OperationInfo;

class World {
 public:
  explicit World(const TypeRegistry& registry);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The world that handles and static helpers (Time, SceneManager, FindWithTag, ...) use.
  static World* Current();
  void MakeCurrent();
  /// An inert world never calls component callbacks: content validation builds scenes in one.
  void SetInert(bool inert) { inert_ = inert; }
  bool Inert() const { return inert_; }

  const TypeRegistry& Registry() const { return registry_; }
  void SetContent(const ContentLibrary* content);
  const ContentLibrary* Content() const { return content_; }

  // ---- objects
  /// Creates an empty active root object in the active scene.
  GameObject* CreateObject(std::string name);
  /// Destroys the object (and its children) at the end of this frame, or after `delay` seconds of game time.
  void Destroy(GameObject* object, float delay = 0.0f);
  /// Destroys a component at the end of this frame.
  void Destroy(Component* component);
  /// Destroys now; only for tools and tests (game code uses Destroy).
  void DestroyImmediate(GameObject* object);
  void DontDestroyOnLoad(GameObject* object);
  GameObject* Resolve(SlotHandle object) const;
  Component* ResolveComponent(SlotHandle component) const;
  /// Copies a template at a position and rotation into the active scene; nullptr if it does not exist.
  GameObject* Instantiate(const std::string& templateName, Vec3 position, Quat rotation);
  /// Keeps `count` more copies of a template ready for this scene than are in use, so that copying it
  /// later makes nothing new (copies of reusable templates come from a pool; see ObjectPool).
  void ReserveCopies(const std::string& templateName, std::size_t count);
  const ObjectPool& Pool() const { return *pool_; }
  /// Makes room in the world's lists for `copies` more objects like `object` (with its children) being
  /// woken or shown, so that doing so later grows none of them; false while the frame list of one of
  /// their component types does not exist yet (it is made when the first of them starts: ask again).
  bool ReserveRoomFor(const GameObject& object, std::size_t copies);

  // ---- queries
  /// The first active object with this tag, or nullptr. Served from the tag index.
  GameObject* FindWithTag(std::string_view tag) const;
  /// Appends the active objects with this tag to `out` (cleared first).
  void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  std::size_t CountWithTag(std::string_view tag) const;
  /// The first component of the type (or derived) on an active object (any object with includeInactive):
  /// the active scene's objects first, then those that survive scene loads.
  Component* FindObjectOfType(const TypeInfo& type, bool includeInactive = false) const;
  void FindObjectsOfType(const TypeInfo& type, std::vector<Component*>& out, bool includeInactive = false) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    return static_cast<T*>(FindObjectOfType(*TypeTag<T>::info, includeInactive));
  }
  /// Root objects in creation order (active scene and persistent ones).
  void RootObjects(std::vector<GameObject*>& out) const;

  // ---- the frame
  /// Runs one frame of `realSeconds` real time (capped at maximumDeltaTime).
  void Frame(double realSeconds);
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  /// Called at the start of each frame with the real seconds elapsed (ad networks, audio, input).
  void AddFrameHook(std::function<void(double)> hook) { frameHooks_.push_back(std::move(hook)); }
  /// Steps the physics world by one fixed step and delivers its events (installed by the physics module).
  void SetPhysicsStep(std::function<void(float)> step) { physicsStep_ = std::move(step); }
  /// Draws the frame after the GUI passes (installed by a windowed run).
  void SetRenderPass(std::function<void()> render) { renderPass_ = std::move(render); }
  /// Runs before the end-of-frame work and after everything else (scripts use it to watch the frame).
  void AddEndOfFrameHook(std::function<void()> hook) { endHooks_.push_back(std::move(hook)); }

  // ---- scenes
  /// Loads a scene by build index at the end of this frame; an unknown index is logged and ignored.
  void LoadScene(int buildIndex);
  /// Loads a scene at once (the first scene of a run, tests).
  bool LoadSceneNow(int buildIndex);
  /// Loads a scene from JSON text at once (tests); errors go to `errors`.
  bool LoadSceneFromText(const std::string& json, const std::string& label, std::vector<std::string>* errors);
  int ActiveSceneIndex() const { return activeBuildIndex_; }
  int ActiveSceneSerial() const { return activeSceneSerial_; }
  bool SceneLoadPending() const { return pendingScene_ >= 0; }

  // ---- delayed calls and routines
  bool ScheduleInvoke(Component* target, std::string_view operation, float seconds);
  void CancelInvokes(Component* target);
  /// Starts a routine owned by `owner` and runs it to its first wait; refused on an inactive object.
  void StartRoutine(Component* owner, Routine routine);
  /// Ends every routine the component started (also from inside one of them).
  void StopRoutines(Component* owner);
  std::size_t PendingInvokes() const { return delayed_.size(); }

  // ---- events from the physics module
  void SendTriggerEnter(GameObject& object, Collider& other);
  void SendTriggerExit(GameObject& object, Collider& other);
  void SendCollisionEnter(GameObject& object, const Collision& collision);
  void SendCollisionExit(GameObject& object, const Collision& collision);

  // ---- used by GameObject and Component
  void UpdateActivation(GameObject& object);
  void SetComponentEnabled(Component& component, bool enabled);
  Component* AddComponentTo(GameObject& object, const TypeInfo& type);
  void Reparent(GameObject& child, GameObject* parent);
  void RetagObject(GameObject& object, std::string_view tag);
  /// Queues an object whose transform, layer or physics components changed for the next physics step.
  void QueuePhysicsChange(GameObject& object);

  // ---- used by the physics module
  /// Marks `object` and its ancestors as holding a collider in a physics world: from now on their
  /// changes are queued.
  void WatchPhysics(GameObject& object);
  /// Hands over the live objects queued since the last call (each once) and empties the queue.
  void TakePhysicsChanges(std::vector<GameObject*>& out);
  GameObject* CreateObjectInScene(std::string name, int sceneSerial);

 private:
  friend class ObjectPool;
  struct ObjectSlot {
    std::unique_ptr<GameObject> object;
    std::uint32_t generation = 0;
  };
  struct ComponentSlot {
    Component* component = nullptr;
    std::uint32_t generation = 0;
  };
  // One callback's list: a bucket per component type, in the order the types first joined, each
  // holding its components in the order they were enabled. A bucket runs in one loop with the callback
  // called directly. Buckets are held by pointer so that a run survives new buckets being added.
  struct CallBucket {
    CallbackRun run = nullptr;
    std::vector<Component*> entries;  // null where a component left; compacted after the run
    bool dirty = false;
  };
  struct CallList {
    std::vector<std::unique_ptr<CallBucket>> buckets;
    std::vector<std::int32_t> bucketOfType;  // by TypeInfo::id, -1 for none yet
    bool dirty = false;
  };
  struct Delayed {
    double due;
    std::uint64_t seq;
    ComponentRef target;
    const OperationInfo* op;  // null for a delayed destroy
    ObjectRef destroyTarget;
  };
  struct RoutineEntry {
    Routine::Handle handle;
    Component* owner;
    std::uint64_t suspendedFrame;
    bool running;  // its code is on the stack now: a stop must not free its frame yet
    bool stopped;  // ended or stopped; the entry goes at the next compaction
  };
  // Tag lookups take a string_view without building a string.
  struct TagHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  void Activate(Component& c);
  void Deactivate(Component& c);
  void AddToLists(Component& c);
  void RemoveFromLists(Component& c);
  void RunList(CallbackList which);
  void CompactList(CallbackList which);
  void RunStarts();
  void RunDelayed();
  void RunRoutines();
  void ResumeRoutine(std::size_t index);
  void CompactRoutines();
  void EndOfFrame();
  void DestroyNow(GameObject* object);
  void DestroySubtree(GameObject* object);
  void FinishDestroyed();
  void AddRoot(GameObject& o);
  void RemoveRoot(GameObject& o);
  void AddTagged(GameObject& o);
  void RemoveTagged(GameObject& o);
  void CollectSubtree(GameObject* object, std::vector<GameObject*>& out);
  void UnloadSceneObjects();
  int TagId(std::string_view tag);
  void IndexComponent(Component* c);
  void UnindexComponent(Component* c);
  static std::uint32_t NextGeneration();
  // A pooled copy takes slots as a new object does, and a prototype gives back the ones it was built with.
  void AttachObject(std::unique_ptr<GameObject> object, int sceneSerial);
  void AttachComponent(Component& c);
  std::unique_ptr<GameObject> DetachDormant(GameObject& object);
  // Room in the world's lists for `copies` more objects shaped like `prototype`, so that taking them
  // later grows none of them; false while a callback list of its types has not been made yet.
  bool ReserveRoom(const GameObject& prototype, std::size_t copies);

  const TypeRegistry& registry_;
  const ContentLibrary* content_ = nullptr;
  bool inert_ = false;
  TimeState time_;
  double physicsAccumulator_ = 0.0;

  std::vector<ObjectSlot> objects_;
  std::vector<std::uint32_t> freeObjects_;
  std::vector<ComponentSlot> components_;
  std::vector<std::uint32_t> freeComponents_;
  // Root objects in creation order; a root that leaves leaves a gap (each object knows its slot),
  // and the gaps are closed once they are half the list.
  std::vector<GameObject*> roots_;
  std::size_t rootGaps_ = 0;

  std::array<CallList, static_cast<int>(CallbackList::Count)> lists_;
  std::vector<ComponentRef> startQueue_;
  std::vector<ComponentRef> startBatch_;
  std::vector<Delayed> delayed_;  // a min-heap on (due, seq)
  std::uint64_t delayedSeq_ = 0;
  std::vector<RoutineEntry> routines_;
  bool routinesDirty_ = false;
  std::vector<ObjectRef> pendingDestroy_;
  std::vector<ObjectRef> destroyBatch_;
  std::vector<ComponentRef> pendingComponentDestroy_;
  std::vector<ComponentRef> componentDestroyBatch_;

  std::unordered_map<std::string, int, TagHash, std::equal_to<>> tagIds_;
  // Objects by tag id, in the order they took the tag, with gaps as in roots_.
  std::vector<std::vector<GameObject*>> byTag_;
  std::vector<std::size_t> tagGaps_;
  std::vector<std::vector<Component*>> byType_;
  // Objects destroyed are freed, and the type index swept of their components in one pass per type,
  // when the outermost destruction ends (a scene unload is one): a long unload stays linear.
  int destroyDepth_ = 0;
  std::vector<std::unique_ptr<GameObject>> destroyed_;
  // Scratch lists of the objects of a destruction, one per nesting level (a callback may destroy more).
  std::deque<std::vector<GameObject*>> subtrees_;
  std::size_t subtreeDepth_ = 0;
  std::vector<std::uint32_t> typesToSweep_;
  std::vector<char> typeNeedsSweep_;

  std::vector<std::function<void(double)>> frameHooks_;
  std::vector<std::function<void()>> endHooks_;
  std::function<void(float)> physicsStep_;
  std::vector<SlotHandle> physicsChanges_;
  std::function<void()> renderPass_;

  std::unique_ptr<ObjectPool> pool_;

  int activeBuildIndex_ = -1;
  int activeSceneSerial_ = 1;
  int nextSceneSerial_ = 2;
  int pendingScene_ = -1;
};

/// The engine's helpers for game code, acting on the current world.
GameObject* Instantiate(const TemplateRef& templ, Vec3 position, Quat rotation);
void ReserveCopies(const TemplateRef& templ, std::size_t count);
void Destroy(GameObject* object, float delay = 0.0f);
void DontDestroyOnLoad(GameObject* object);
GameObject* FindWithTag(std::string_view tag);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return World::Current()->FindObjectOfType<T>(includeInactive);
}

class SceneManager {
 public:
  /// Loads the scene with this build index at the end of the frame.
  static void LoadScene(int buildIndex);
  static int ActiveSceneIndex();
};

}  // namespace platform
