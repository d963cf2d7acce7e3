#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/data.h"
#include "platform/foundation/property_value.h"

namespace platform {

// The app's preferences store: typed values by key, kept in a private file in the library folder
// and read back on the next start. Every change is saved at once.
class UserDefaults {
 public:
  // The one store. It reads its file on first use after start or after `resetStandard()`.
  static UserDefaults& standard();
  // Forgets what the standard store holds in memory, so that its next use reads the file again
  // from the current data root. For tests; references to `standard()` stay valid.
  static void resetStandard();

  void set(PropertyValue value, const std::string& key);
  void removeObject(const std::string& key);

  // The value as stored, of whatever type.
  std::optional<PropertyValue> object(const std::string& key);

  // The readers convert as the platform does. `boolForKey`: a Bool; a number is true when not
  // zero; a text is true when, after blanks, a sign and zeros, it starts with Y, y, T, t or a
  // digit 1-9 ("YES", "true", "1"); otherwise false.
  bool boolForKey(const std::string& key);
  // A number (a double truncated, a Bool as 0 or 1) or the leading decimal integer of a text;
  // otherwise 0.
  std::int64_t integerForKey(const std::string& key);
  // A number or the leading decimal number of a text; otherwise 0.
  double doubleForKey(const std::string& key);
  // A text, or the decimal text of a number (a Bool reads "1" or "0"); none for other types.
  std::optional<std::string> stringForKey(const std::string& key);
  std::optional<Data> dataForKey(const std::string& key);
  std::optional<PropertyValue::Array> arrayForKey(const std::string& key);
  std::optional<PropertyValue::Dictionary> dictionaryForKey(const std::string& key);

 private:
  UserDefaults() = default;
  const PropertyValue* find(const std::string& key);
  void loadIfNeeded();
  void save();

  std::mutex mutex_;
  bool loaded_ = false;
  std::filesystem::path file_;
  PropertyValue::Dictionary values_;
};

}  // namespace platform
