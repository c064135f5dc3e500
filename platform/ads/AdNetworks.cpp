/*
 * Holds two process-wide pointers, null until Set is called. They are not owned here, so the
 * networks must outlive their use.
 */
#include "platform/ads/AdNetworks.h"

namespace platform::ads {

namespace {
PrimaryAdNetwork* gPrimary = nullptr;
FallbackAdNetwork* gFallback = nullptr;
}  // namespace

void AdNetworks::Set(PrimaryAdNetwork* primary, FallbackAdNetwork* fallback) {
  gPrimary = primary;
  gFallback = fallback;
}
PrimaryAdNetwork* AdNetworks::Primary() { return gPrimary; }
FallbackAdNetwork* AdNetworks::Fallback() { return gFallback; }

}  // namespace platform::ads
