#pragma once
// The simple (namespace-free) name of a type, as the engine names objects' types.
#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

template <class T>
std::string SimpleTypeName() {
  int status = 0;
  const char* mangled = typeid(T).name();
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string full = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  auto pos = full.rfind("::");
  return pos == std::string::npos ? full : full.substr(pos + 2);
}
