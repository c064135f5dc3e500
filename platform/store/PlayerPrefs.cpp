/*
 * Forwards static calls to one shared store pointer, which is borrowed: nothing here deletes it,
 * so it must be cleared or replaced before that store is destroyed.
 */
#include "platform/store/PlayerPrefs.h"

#include "platform/log/Log.h"
#include "platform/store/ProgressStore.h"

namespace platform {

namespace {
ProgressStore* gStore = nullptr;
// Stays true even when SetStore changes the store, so the warning is logged once per run.
bool gWarned = false;

bool Ready() {
  if (gStore != nullptr) return true;
  if (!gWarned) {
    gWarned = true;
    Log::Warning("PlayerPrefs: no progress store is open; values are not kept");
  }
  return false;
}
}  // namespace

void PlayerPrefs::SetStore(ProgressStore* store) { gStore = store; }
ProgressStore* PlayerPrefs::Store() { return gStore; }
std::int32_t PlayerPrefs::GetInt(std::string_view key) { return Ready() ? gStore->GetInt(key) : 0; }
void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
  if (Ready()) gStore->SetInt(key, value);
}
bool PlayerPrefs::HasKey(std::string_view key) { return Ready() && gStore->HasKey(key); }

}  // namespace platform
