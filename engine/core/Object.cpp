/*
 * Gives each object an id and a shared LifeBlock, through which handles learn of its death.
 * MarkDestroyed fills that block for later error messages, then cancels the coroutines bound to
 * the object.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace eng {
namespace {
int g_nextId = 1;
}

Object::Object(std::string name)
    : life_(std::make_shared<detail::LifeBlock>()), id_(g_nextId++), name_(std::move(name)) {}

// Delegates, so the copy gets its own id and LifeBlock, and handles to the original do not follow
// it.
Object::Object(const Object& other) : Object(other.name_) {}

Object::~Object() {
  if (life_->alive) MarkDestroyed();
}

std::string Object::TypeName() const {
  int status = 0;
  const char* mangled = typeid(*this).name();
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string full = status == 0 && demangled ? demangled : mangled;
  // The demangler allocates with malloc, so the caller frees the result.
  std::free(demangled);
  auto pos = full.rfind("::");
  return pos == std::string::npos ? full : full.substr(pos + 2);
}

void Object::MarkDestroyed() {
  if (!life_->alive) return;
  life_->name = name_;
  life_->typeName = TypeName();
  // Cleared before the cancellation, so code run by it already sees the handles as dead.
  life_->alive = false;
  detail::CancelBoundFrames(*life_);
}

namespace detail {
void ThrowMissing(const LifeBlock* life) {
  if (!life) throw MissingReference("The reference was never assigned.");
  throw MissingReference("The " + life->typeName + " \"" + life->name +
                         "\" has been destroyed but is still being accessed.");
}
}  // namespace detail

}  // namespace eng
