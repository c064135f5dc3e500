/*
 * Fills the registry it is handed with component types. Engine groups go in through their own
 * Register functions, and the game's classes follow, mostly with one Register call each that ties
 * a C++ class to a string name. The function keeps no state of its own: its results go into the
 * registry passed by reference. The benchmark's Scene makes this call behind a static flag, so
 * there it runs once per process, before the World is constructed.
 */
#include "game/GameTypes.h"

#include "game/ads/AdsManager.h"
#include "game/hazards/HazardTypes.h"
#include "game/missions/ArmyGamePlay.h"
#include "game/missions/Bullet.h"
#include "game/missions/EnemyDisplayManager.h"
#include "game/missions/Spawner.h"
#include "game/missions/WeaponLauncher1.h"
#include "game/missions/script.h"
#include "game/ads/HideAdIcons.h"
#include "game/navigation/BackgroundMainMusicPlayer.h"
#include "game/navigation/LevelController.h"
#include "game/navigation/LoadSplash.h"
#include "game/navigation/MenuController.h"
#include "game/navigation/SettingsPanel.h"
#include "game/play/ArmyGlobal.h"
#include "game/play/UIController.h"
#include "game/play/UiControllerHelp.h"
#include "game/play/Script_Holder.h"
#include "game/play/GP1Controller.h"
#include "game/play/EndLevelTigger.h"
#include "game/play/FailCheck.h"
#include "game/play/Game_Manager.h"
#include "game/play/Count_Score.h"
#include "game/hazards/Damages.h"
#include "game/hazards/Explosion1.h"
#include "game/progress/PlayerPrefManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/kits/KitTypes.h"
#include "platform/kits/Health.h"
#include "platform/physics/PhysicsComponentTypes.h"
#include "platform/presentation/PresentationTypes.h"
#include "game/diagnostics/fpsDisplay.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/UiTypes.h"

namespace game {

// The compiler checks the class in the angle brackets but not the string beside it, so a mistyped
// name still builds.
void RegisterGameTypes(platform::TypeRegistry& registry) {
  platform::RegisterPhysicsTypes(registry);
  platform::RegisterUiTypes(registry);
  platform::RegisterAudioTypes(registry);
  platform::RegisterKitTypes(registry);
  // The weapon kit's health plays its death sound, and the kits library does not link the audio one.
  registry.Register<platform::Health>("Health");
  platform::RegisterPresentationTypes(registry);
  registry.Register<PlayerPrefManager>("PlayerPrefManager");
  registry.Register<LevelController>("LevelController");
  registry.Register<LoadSplash>("LoadSplash");
  registry.Register<MenuController>("MenuController");
  registry.Register<SettingsPanel>("SettingsPanel");
  registry.Register<BackgroundMainMusicPlayer>("BackgroundMainMusicPlayer");
  registry.Register<AdsManager>("AdsManager");
  registry.Register<HideAdIcons>("HideAdIcons");
  // Declared in HideAdIcons.h beside HideAdIcons, so it has no include of its own.
  registry.Register<ShowHideBanner>("ShowHideBanner");
  registry.Register<ArmyGlobal>("ArmyGlobal");
  registry.Register<UIController>("UIController");
  registry.Register<UiControllerHelp>("UiControllerHelp");
  registry.Register<Script_Holder>("Script_Holder");
  registry.Register<GP1Controller>("GP1Controller");
  // The string repeats the class's spelling letter for letter, as the other lines do; changing one
  // alone would make the two differ.
  registry.Register<EndLevelTigger>("EndLevelTigger");
  registry.Register<FailCheck>("FailCheck");
  registry.Register<Game_Manager>("Game_Manager");
  registry.Register<Count_Score>("Count_Score");
  registry.Register<Damages>("Damages");
  registry.Register<Explosion1>("Explosion1");
  registry.Register<fpsDisplay>("fpsDisplay");
  // Damages and Explosion1 also have their headers under hazards but get their own lines above, so
  // look in both places for a hazard's registration.
  RegisterHazardTypes(registry);
  registry.Register<ArmyGamePlay>("ArmyGamePlay");
  registry.Register<WeaponLauncher1>("WeaponLauncher1");
  registry.Register<Bullet>("Bullet");
  registry.Register<Spawner>("Spawner");
  registry.Register<EnemyDisplayManager>("EnemyDisplayManager");
  registry.Register<script>("script");
}

}  // namespace game
