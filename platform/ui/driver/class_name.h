#pragma once

#include <string>
#include <typeinfo>

namespace platform {

std::string demangledClassName(const char* mangled);

// The most derived class of an object, without its namespace ("DetailViewController"), as the
// driver and the console host name screens and views.
template <class T>
std::string className(const T& object) {
  return demangledClassName(typeid(object).name());
}

}  // namespace platform
