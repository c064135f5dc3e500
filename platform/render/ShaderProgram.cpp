/*
 * Compiles two shader stages, links them and keeps the program id only when linking succeeds.
 * Build passes each body through Compile, which puts VersionHeader in front, and reports a failure
 * with the given name, the step that failed and the text from InfoLog.
 */
#include "platform/render/ShaderProgram.h"

#include <vector>

namespace platform {

namespace {

const char* VersionHeader() {
  // GLSL wants #version ahead of any code, so the bodies must not carry their own. ES fragment
  // shaders have no default float precision, and ES defines none for these two sampler types, so
  // the extra lines are needed there.
  return epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2DArray;\nprecision mediump sampler2DShadow;\n";
}

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The reported length includes the terminating null, so 1 also means an empty log.
  if (length <= 1) return "(no log)";
  std::vector<char> log(static_cast<std::size_t>(length));
  if (isProgram) glGetProgramInfoLog(object, length, nullptr, log.data());
  else glGetShaderInfoLog(object, length, nullptr, log.data());
  return std::string(log.data());
}

GLuint Compile(GLenum stage, const char* body, std::string& log) {
  const GLuint shader = glCreateShader(stage);
  const char* sources[2] = {VersionHeader(), body};
  // GL joins both strings into one source; the null length array tells it that each is
  // null-terminated.
  glShaderSource(shader, 2, sources, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    log = InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program) glDeleteProgram(program);
}

bool ShaderProgram::Build(const char* name, const char* vertexBody, const char* fragmentBody, std::string* error) {
  std::string log;
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody, log);
  if (!vs) {
    if (error) *error = std::string(name) + " vertex shader: " + log;
    return false;
  }
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentBody, log);
  if (!fs) {
    glDeleteShader(vs);
    if (error) *error = std::string(name) + " fragment shader: " + log;
    return false;
  }
  program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // An attached shader is only marked for deletion here; GL frees it once the program no longer
  // holds it.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    if (error) *error = std::string(name) + " program: " + InfoLog(program, true);
    glDeleteProgram(program);
    // Back to 0 so the destructor does not delete the same id again.
    program = 0;
    return false;
  }
  return true;
}

}  // namespace platform
