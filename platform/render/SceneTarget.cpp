/*
 * Owns an offscreen framebuffer that Begin allocates when first needed or resized, and that
 * Resolve copies into framebuffer 0. The value of samples steers the calls: -1 makes the next
 * Begin query the driver, 0 sends drawing to the window, and a positive count uses the target. A
 * failure in Begin or Resolve stores 0, which lasts until SetWantedSamples receives a different
 * number.
 */
#include "platform/render/SceneTarget.h"

#include <algorithm>

namespace platform {

SceneTarget::~SceneTarget() { Release(); }

void SceneTarget::Release() {
  if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
  if (colour) glDeleteRenderbuffers(1, &colour);
  if (depth) glDeleteRenderbuffers(1, &depth);
  framebuffer = colour = depth = 0;
  width = height = 0;
}

void SceneTarget::SetWantedSamples(int wanted) {
  if (wanted == wantedSamples) return;
  wantedSamples = wanted;
  Release();
  // Forces a fresh driver query, so a target switched off by an earlier failure gets another try.
  samples = -1;
}

bool SceneTarget::Begin(int w, int h) {
  active = false;
  if (samples < 0) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // One sample still draws offscreen and copies across: on software drivers that is cheaper than
    // drawing into the window's own buffer.
    const int most = std::min(wantedSamples, static_cast<int>(maxSamples));
    // With 4 wanted and a driver limit of 2 this gives 2; a limit of 1 gives 0. Asking for exactly
    // 1 bypasses the limit.
    samples = wantedSamples == 1 ? 1 : (most >= 2 ? most : 0);
  }
  if (samples == 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }
  if (w != width || h != height || !framebuffer) {
    Release();
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    // A storage count of 0 means an ordinary single-sampled renderbuffer. Colour and depth must
    // share the count, or the framebuffer is incomplete.
    const int storage = samples >= 2 ? samples : 0;
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, storage, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, storage, GL_DEPTH_COMPONENT24, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Release();
      samples = 0;
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return false;
    }
    width = w;
    height = h;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  active = true;
  return true;
}

bool SceneTarget::Resolve() {
  if (!active) return true;
  // Drains errors left by earlier GL calls, so the check below reflects the copy alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Only colour is copied; depth from the 3D pass does not reach the window.
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  active = false;
  if (glGetError() != GL_NO_ERROR) {
    // The window's framebuffer does not take our samples (format or sample count): draw straight
    // into it from the next frame on.
    Release();
    samples = 0;
    return false;
  }
  return true;
}

}  // namespace platform
