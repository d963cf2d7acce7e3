#include "platform/ui/driver/class_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace platform {

std::string demangledClassName(const char* mangled) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                  std::free);
  std::string name = status == 0 && readable ? readable.get() : mangled;
  // Drop namespaces but keep template arguments whole.
  const auto templateStart = name.find('<');
  const auto lastScope = name.rfind("::", templateStart);
  return lastScope == std::string::npos ? name : name.substr(lastScope + 2);
}

}  // namespace platform
