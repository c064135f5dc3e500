#pragma once

#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "platform/render/ShaderProgram.h"

namespace platform {

// The renderer's 2D pass: rectangles (plain, textured, partly filled, rounded) collected in call order
// and drawn in as few draws as texture changes allow, with premultiplied alpha blending.
// Buffers keep their capacity, so steady frames do not allocate.
class SpriteBatch {
 public:
  SpriteBatch() = default;
  ~SpriteBatch();
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;

  // Builds the program, buffers and the white texture used for untextured rectangles.
  bool Init(std::string* error);
  // Queues a rectangle in pixels from the bottom-left; texture 0 means plain colour. The texture's
  // first row is the rectangle's top. fillAmount 0..1 keeps that share from the left. `rotation` turns
  // the rectangle counter-clockwise about its centre, in radians.
  void Add(float x, float y, float w, float h, glm::vec4 color, GLuint texture, float fillAmount, float cornerRadius,
           float rotation = 0.0f);
  // Draws and forgets everything queued over a framebuffer of the given size.
  void Flush(int screenWidth, int screenHeight);
  // Drops everything queued without drawing.
  void Clear();

 private:
  struct Vertex {
    float x, y;
    float u, v;
    float r, g, b, a;
    float localX, localY;
    float halfWidth, halfHeight, radius;
  };
  struct Batch {
    GLuint texture;
    GLint first;
    GLsizei count;
  };

  ShaderProgram program;
  GLuint vao = 0;
  GLuint vertexBuffer = 0;
  GLsizeiptr vertexCapacity = 0;
  GLuint whiteTexture = 0;
  std::vector<Vertex> vertices;
  std::vector<Batch> batches;
};

}  // namespace platform
