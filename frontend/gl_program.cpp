/*
 * Builds a shader program from two sources and feeds its uniforms. Build must succeed before the
 * rest is useful, and Use must come before Set, because glUniform calls write to the program in
 * use.
 */
#include "frontend/gl_program.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/log.h"

namespace frontend {
namespace {
GLuint Compile(const char* name, GLenum kind, const char* src) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    engine::LogError(std::string("Shader ") + name + " did not compile: " + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* name, const char* vs, const char* fs) {
  GLuint v = Compile(name, GL_VERTEX_SHADER, vs);
  GLuint f = Compile(name, GL_FRAGMENT_SHADER, fs);
  // Both stages are compiled before this check, so one build logs the errors of both; whichever
  // stage did compile is freed here.
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Attached shaders are only marked for deletion and go when the program does.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    engine::LogError(std::string("Shader ") + name + " did not link: " + log);
    glDeleteProgram(p);
    return false;
  }
  // Stored only after a good link, so a failed first build leaves ok() false.
  id_ = p;
  return true;
}

GLint GlProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  GLint loc = glGetUniformLocation(id_, name);
  // A name the program lacks gives -1, which is cached as well; glUniform calls silently ignore
  // that location.
  uniforms_.emplace(name, loc);
  return loc;
}

void GlProgram::Set(const char* name, const engine::Mat4& m) {
  // No transpose: glm stores matrices by column, as OpenGL expects.
  glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace frontend
