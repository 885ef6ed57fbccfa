#pragma once
// A linked OpenGL shader program with uniform lookup by name (cached).
#include <string>
#include <unordered_map>

#include <epoxy/gl.h>

#include "engine/math.h"

namespace frontend {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; on failure logs the driver's message and returns false.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
  void Use() const { glUseProgram(id_); }
  GLint Uniform(const char* name);
  void Set(const char* name, float v) { glUniform1f(Uniform(name), v); }
  void Set(const char* name, int v) { glUniform1i(Uniform(name), v); }
  void Set(const char* name, engine::Vec2 v) { glUniform2f(Uniform(name), v.x, v.y); }
  void Set(const char* name, engine::Vec3 v) { glUniform3f(Uniform(name), v.x, v.y, v.z); }
  void Set(const char* name, engine::Vec4 v) { glUniform4f(Uniform(name), v.x, v.y, v.z, v.w); }
  void Set(const char* name, const engine::Mat4& m);
  bool ok() const { return id_ != 0; }

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace frontend
