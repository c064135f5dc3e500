/*
 * Keeps one function pointer per event for the whole program and forwards each report to it;
 * installing a handler replaces the earlier one, and the kit calls in without knowing who listens.
 */
#include "platform/kits/ThirdPersonHooks.h"

namespace platform {

namespace {
ThirdPersonHooks::PromptHandler gPrompt = nullptr;
ThirdPersonHooks::HealthZeroHandler gHealthZero = nullptr;
}  // namespace

void ThirdPersonHooks::InstallPromptHandler(PromptHandler handler) { gPrompt = handler; }

void ThirdPersonHooks::InstallHealthZeroHandler(HealthZeroHandler handler) { gHealthZero = handler; }

void ThirdPersonHooks::SetActionPrompt(const std::string& text, bool offered) {
  if (gPrompt != nullptr) gPrompt(text, offered);
}

void ThirdPersonHooks::OnPlayerHealthZero() {
  if (gHealthZero != nullptr) gHealthZero();
}

}  // namespace platform
