#pragma once

#include <epoxy/gl.h>

namespace platform {

// A multisampled offscreen framebuffer for the 3D pass, resolved into the window's framebuffer
// before the 2D pass. Doing the antialiasing here rather than in the window's own framebuffer means
// edges are smooth in screenshots too, and on every driver that has multisampled renderbuffers.
class SceneTarget {
 public:
  SceneTarget() = default;
  ~SceneTarget();
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;

  // Binds the target for drawing at width x height, (re)allocating it on a size change; false (and the
  // window's framebuffer bound instead) when multisampling is unavailable or was found not to work.
  bool Begin(int width, int height);
  // Resolves the samples into the window's framebuffer and binds that for drawing. False when the
  // driver refused (this frame's 3D is lost); the target then stays off for later frames.
  bool Resolve();
  // Samples wanted per pixel: 2 or more multisample, 1 draws offscreen without multisampling, 0
  // draws straight into the window's framebuffer. Takes effect from the next Begin.
  void SetWantedSamples(int wanted);
  // Whether the 3D pass goes through this target.
  bool Active() const { return active; }

 private:
  void Release();

  GLuint framebuffer = 0;
  GLuint colour = 0;
  GLuint depth = 0;
  int width = 0;
  int height = 0;
  int samples = -1;  // -1: not asked yet; 0: unavailable
  int wantedSamples = 4;
  bool active = false;
};

}  // namespace platform
