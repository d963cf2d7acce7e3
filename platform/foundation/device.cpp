/*
 * Keeps one process-wide Device behind a mutex and hands out copies of it. Empty identifiers stay
 * empty in the store and are resolved afresh on each read, so a later change of the environment
 * still shows.
 */
#include "platform/foundation/device.h"

#include <unicode/timezone.h>

#include <cstdlib>
#include <memory>
#include <mutex>

#include "platform/foundation/icu_bridge.h"

namespace platform {
namespace {

std::mutex& deviceMutex() {
  static std::mutex mutex;
  return mutex;
}

Device& storedDevice() {
  static Device device;
  return device;
}

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// "en_GB.UTF-8" -> "en_GB"; the C locale and an unset language count as a US phone.
std::string hostLocaleIdentifier() {
  if (auto chosen = environment("VELM_LOCALE"); !chosen.empty()) return chosen;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string value = environment(name);
    // Cuts the encoding and modifier: "de_DE@euro" gives "de_DE". Without either, find_first_of
    // answers npos and the whole value stays.
    value = value.substr(0, value.find_first_of(".@"));
    if (value.empty()) continue;
    // Ends the search instead of trying the next name: LC_ALL=C with LANG=de_DE gives "en_US".
    if (value == "C" || value == "POSIX") break;
    return value;
  }
  return "en_US";
}

std::string hostTimeZoneIdentifier() {
  if (auto chosen = environment("VELM_TIME_ZONE"); !chosen.empty()) return chosen;
  std::unique_ptr<icu::TimeZone> host(icu::TimeZone::detectHostTimeZone());
  icu::UnicodeString id;
  return host ? icu_bridge::toUtf8(host->getID(id)) : "GMT";
}

}  // namespace

Device Device::current() {
  std::lock_guard lock(deviceMutex());
  Device device = storedDevice();
  if (device.localeIdentifier.empty()) device.localeIdentifier = hostLocaleIdentifier();
  if (device.timeZoneIdentifier.empty()) device.timeZoneIdentifier = hostTimeZoneIdentifier();
  return device;
}

void Device::set(Device device) {
  std::lock_guard lock(deviceMutex());
  storedDevice() = std::move(device);
}

// Takes no lock itself, since set() locks the same non-recursive mutex.
void Device::reset() { set(Device{}); }

}  // namespace platform
