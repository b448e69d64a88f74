#pragma once
// An OpenGL shader program made from vertex and fragment sources, with its uniforms by name.
#include <epoxy/gl.h>

#include <map>
#include <stdexcept>
#include <string>

namespace eng {

class GlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class GlProgram {
 public:
  // Throws GlError with the compiler's or linker's log, naming the program.
  GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void Use() const { glUseProgram(program_); }
  // -1 when the program has no such uniform (the driver may drop unused ones).
  GLint Uniform(const char* name);

 private:
  std::string name_;
  GLuint program_ = 0;
  std::map<std::string, GLint> uniforms_;
};

}  // namespace eng
