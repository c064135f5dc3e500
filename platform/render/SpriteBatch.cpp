/*
 * Turns each rectangle into six vertices and draws them in runs that share a texture. Init has to
 * succeed first; Add then appends vertices and extends or opens a batch, and Flush uploads the
 * whole array, draws the batches in order and empties the queue. Depth testing is off while
 * drawing, so call order alone decides what lies on top.
 */
#include "platform/render/SpriteBatch.h"
#include "platform/render/VertexAttributes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/render/RenderShaders.h"

namespace platform {

namespace {

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

SpriteBatch::~SpriteBatch() {
  if (vao) glDeleteVertexArrays(1, &vao);
  if (vertexBuffer) glDeleteBuffers(1, &vertexBuffer);
  if (whiteTexture) glDeleteTextures(1, &whiteTexture);
}

bool SpriteBatch::Init(std::string* error) {
  if (!program.Build("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment, error)) return false;
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vertexBuffer);
  // The vertex array records the attribute layout together with the buffer bound at each pointer
  // call, so Flush only has to bind vao. Locations, component counts and Vertex must change
  // together.
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, AttributeOffset(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, AttributeOffset(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, AttributeOffset(offsetof(Vertex, r)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, AttributeOffset(offsetof(Vertex, localX)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride, AttributeOffset(offsetof(Vertex, halfWidth)));
  glBindVertexArray(0);

  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture);
  glBindTexture(GL_TEXTURE_2D, whiteTexture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);

  const GLenum status = glGetError();
  if (status != GL_NO_ERROR) {
    if (error) *error = "sprite buffers: GL error " + std::to_string(status);
    return false;
  }
  return true;
}

void SpriteBatch::Add(float x, float y, float w, float h, glm::vec4 color, GLuint texture, float fillAmount,
                      float cornerRadius, float rotation) {
  // Writing !(w > 0) rather than w <= 0 also rejects NaN, for which every ordered comparison is
  // false.
  if (!Finite(x) || !Finite(y) || !(w > 0.0f) || !(h > 0.0f) || !Finite(w) || !Finite(h)) return;
  color = glm::clamp(color, glm::vec4(0.0f), glm::vec4(1.0f));
  if (!(color.w > 0.0f)) return;
  // A fill of 1.5 becomes 1, while NaN or infinity becomes 0 and the rectangle is dropped.
  const float fill = Finite(fillAmount) ? std::clamp(fillAmount, 0.0f, 1.0f) : 0.0f;
  if (fill <= 0.0f) return;
  // A 40 x 10 rectangle asking for radius 8 gets 5, half its shorter side.
  const float radius = Finite(cornerRadius) ? std::clamp(cornerRadius, 0.0f, 0.5f * std::min(w, h)) : 0.0f;
  if (texture == 0) texture = whiteTexture;

  const float cx = x + 0.5f * w;
  const float cy = y + 0.5f * h;
  // For x = 10, w = 200 and fill = 0.25 the right edge is 60 and u stops at 0.25, so the texture
  // is cut at the same share as the geometry.
  const float right = x + w * fill;
  // Corners: the geometry stops at the fill edge, the rounded outline stays the whole rectangle's.
  const float xs[4] = {x, right, right, x};
  const float ys[4] = {y, y, y + h, y + h};
  const float us[4] = {0.0f, fill, fill, 0.0f};
  // v is 1 along the bottom edge and 0 along the top, which puts the texture's first row at the
  // top.
  const float vs[4] = {1.0f, 1.0f, 0.0f, 0.0f};
  const int order[6] = {0, 1, 2, 2, 3, 0};

  // Only the last batch can grow: textures A, B, A make three batches, since merging the two A
  // runs would change the paint order.
  if (batches.empty() || batches.back().texture != texture) {
    batches.push_back({texture, static_cast<GLint>(vertices.size()), 0});
  }
  // Turned about the centre; the rounded outline is worked out in the rectangle's own frame.
  const float c = Finite(rotation) ? std::cos(rotation) : 1.0f;
  const float s = Finite(rotation) ? std::sin(rotation) : 0.0f;
  for (int i : order) {
    const float lx = xs[i] - cx, ly = ys[i] - cy;
    // The position is rotated but lx and ly are stored unrotated. A quarter turn moves the corner
    // offset (50, 10) to (-10, 50) on screen while its local coordinates stay (50, 10). The half
    // sizes use the full w and h, even for a partial fill.
    vertices.push_back({cx + lx * c - ly * s, cy + lx * s + ly * c, us[i], vs[i], color.x, color.y, color.z, color.w,
                        lx, ly, 0.5f * w, 0.5f * h, radius});
  }
  batches.back().count += 6;
}

void SpriteBatch::Clear() {
  vertices.clear();
  batches.clear();
}

void SpriteBatch::Flush(int screenWidth, int screenHeight) {
  if (vertices.empty()) return;
  const auto bytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex));
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  // The buffer size never shrinks. Passing null data below asks for new storage, so the driver
  // need not wait for draws still reading the old contents.
  vertexCapacity = std::max(vertexCapacity, bytes);
  glBufferData(GL_ARRAY_BUFFER, vertexCapacity, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // A source factor of GL_ONE expects colour already multiplied by alpha; straight-alpha output
  // would look too bright at translucent edges.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program.Use();
  glUniform2f(program.Uniform("uScreenSize"), static_cast<float>(std::max(screenWidth, 1)),
              static_cast<float>(std::max(screenHeight, 1)));
  glUniform1i(program.Uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao);
  for (const Batch& b : batches) {
    glBindTexture(GL_TEXTURE_2D, b.texture);
    glDrawArrays(GL_TRIANGLES, b.first, b.count);
  }
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  // Blending is switched off again, but depth testing and culling stay disabled, so later 3D
  // drawing has to enable what it needs.
  glDisable(GL_BLEND);
  Clear();
}

}  // namespace platform
