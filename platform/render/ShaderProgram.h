#pragma once

#include <string>

#include <epoxy/gl.h>

namespace platform {

// A linked GL program built from GLSL bodies that work in both GLSL 3.30 core and GLSL ES 3.00; the
// matching #version line (and ES precision) is put in front. Needs a current GL context.
class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; false with the driver's log in *error when either stage fails.
  bool Build(const char* name, const char* vertexBody, const char* fragmentBody, std::string* error);
  // Binds the program for drawing.
  void Use() const { glUseProgram(program); }
  // Location of a uniform, -1 when the program has none by that name (GL ignores -1).
  GLint Uniform(const char* name) const { return glGetUniformLocation(program, name); }

 private:
  GLuint program = 0;
};

}  // namespace platform
