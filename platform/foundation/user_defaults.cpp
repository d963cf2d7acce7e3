#include "platform/foundation/user_defaults.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/foundation/log.h"
#include "platform/foundation/secure_file.h"

namespace platform {
namespace {

using nlohmann::json;

// The file holds one JSON object; each value is an object with a single member whose name says
// the type, so that Bool, integer and double, and bytes and text, come back as they went in.
constexpr const char* kFileName = "user_defaults.json";

std::string hexFromData(const Data& bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (std::uint8_t byte : bytes) {
    hex.push_back(digits[byte >> 4]);
    hex.push_back(digits[byte & 0x0f]);
  }
  return hex;
}

Data dataFromHex(const std::string& hex) {
  if (hex.size() % 2 != 0) throw std::invalid_argument("odd hex length");
  Data bytes(hex.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto [end, error] = std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, bytes[i], 16);
    if (error != std::errc() || end != hex.data() + 2 * i + 2) throw std::invalid_argument("bad hex");
  }
  return bytes;
}

// JSON has no infinities or NaN; those are kept as text.
json encodeReal(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  return value;
}

double decodeReal(const json& value) {
  if (value.is_number()) return value.get<double>();
  const auto& text = value.get_ref<const std::string&>();
  if (text == "nan") return std::numeric_limits<double>::quiet_NaN();
  if (text == "inf") return std::numeric_limits<double>::infinity();
  if (text == "-inf") return -std::numeric_limits<double>::infinity();
  throw std::invalid_argument("bad real");
}

json encode(const PropertyValue& value);

json encodeDictionary(const PropertyValue::Dictionary& dictionary) {
  json object = json::object();
  for (const auto& [key, member] : dictionary) object[key] = encode(member);
  return object;
}

json encode(const PropertyValue& value) {
  struct Encoder {
    json operator()(bool v) const { return {{"bool", v}}; }
    json operator()(std::int64_t v) const { return {{"integer", v}}; }
    json operator()(double v) const { return {{"real", encodeReal(v)}}; }
    json operator()(const std::string& v) const { return {{"text", v}}; }
    json operator()(const Data& v) const { return {{"data", hexFromData(v)}}; }
    json operator()(Date v) const { return {{"date", encodeReal(v.timeIntervalSince1970())}}; }
    json operator()(const PropertyValue::Array& v) const {
      json items = json::array();
      for (const auto& item : v) items.push_back(encode(item));
      return {{"array", std::move(items)}};
    }
    json operator()(const PropertyValue::Dictionary& v) const {
      return {{"dictionary", encodeDictionary(v)}};
    }
  };
  return std::visit(Encoder{}, value.storage());
}

// Far deeper than any preference, and shallow enough that decoding (which recurses) cannot
// exhaust the stack on a hostile file.
constexpr int kMaxNesting = 100;

PropertyValue decode(const json& tagged, int depth);

PropertyValue::Dictionary decodeDictionary(const json& object, int depth) {
  if (!object.is_object()) throw std::invalid_argument("not an object");
  PropertyValue::Dictionary dictionary;
  for (const auto& [key, member] : object.items()) dictionary.emplace(key, decode(member, depth + 1));
  return dictionary;
}

// Throws on anything this store did not write.
PropertyValue decode(const json& tagged, int depth) {
  if (depth > kMaxNesting) throw std::invalid_argument("nested too deeply");
  if (!tagged.is_object() || tagged.size() != 1) throw std::invalid_argument("untagged value");
  const auto member = tagged.begin();
  const std::string& tag = member.key();
  const json& value = member.value();
  if (tag == "bool") return value.get<bool>();
  if (tag == "integer") {
    if (!value.is_number_integer() ||
        (value.is_number_unsigned() &&
         value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))) {
      throw std::invalid_argument("bad integer");
    }
    return value.get<std::int64_t>();
  }
  if (tag == "real") return decodeReal(value);
  if (tag == "text") return value.get<std::string>();
  if (tag == "data") return dataFromHex(value.get_ref<const std::string&>());
  if (tag == "date") return Date(decodeReal(value));
  if (tag == "array") {
    if (!value.is_array()) throw std::invalid_argument("bad array");
    PropertyValue::Array array;
    for (const auto& item : value) array.push_back(decode(item, depth + 1));
    return array;
  }
  if (tag == "dictionary") return decodeDictionary(value, depth);
  throw std::invalid_argument("unknown tag");
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view trimLeadingBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  return text;
}

bool boolFromText(std::string_view text) {
  text = trimLeadingBlanks(text);
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  while (!text.empty() && text.front() == '0') text.remove_prefix(1);
  if (text.empty()) return false;
  const char c = text.front();
  return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

// The leading decimal integer; saturates at the 64-bit limits.
std::int64_t integerFromText(std::string_view text) {
  text = trimLeadingBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::uint64_t magnitude = 0;
  const std::uint64_t limit = negative ? std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1
                                       : std::uint64_t(std::numeric_limits<std::int64_t>::max());
  for (; !text.empty() && text.front() >= '0' && text.front() <= '9'; text.remove_prefix(1)) {
    const auto digit = static_cast<std::uint64_t>(text.front() - '0');
    if (magnitude > (limit - digit) / 10) {
      magnitude = limit;
      break;
    }
    magnitude = magnitude * 10 + digit;
  }
  if (!negative) return static_cast<std::int64_t>(magnitude);
  return magnitude == 0 ? 0 : -static_cast<std::int64_t>(magnitude - 1) - 1;
}

double doubleFromText(std::string_view text) {
  text = trimLeadingBlanks(text);
  if (text.starts_with('+')) text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) {
    // Too large saturates to infinity; too small (a negative exponent) reads as zero.
    const std::string_view number(text.data(), static_cast<std::size_t>(end - text.data()));
    const auto exponent = number.find_first_of("eE");
    if (exponent != std::string_view::npos && number.substr(exponent + 1).starts_with('-')) return 0;
    return number.starts_with('-') ? -std::numeric_limits<double>::infinity()
                                   : std::numeric_limits<double>::infinity();
  }
  return error == std::errc() ? value : 0;
}

// Truncates towards zero, clamped to the integer range; NaN reads as 0.
std::int64_t integerFromReal(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
  if (value < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

std::string textFromReal(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, error == std::errc() ? end : buffer);
}

}  // namespace

UserDefaults& UserDefaults::standard() {
  static UserDefaults instance;
  return instance;
}

void UserDefaults::resetStandard() {
  auto& defaults = standard();
  std::lock_guard lock(defaults.mutex_);
  defaults.located_ = false;
  defaults.file_.reset();
  defaults.loaded_ = false;
  defaults.values_.clear();
  defaults.unsaved_.clear();
}

void UserDefaults::loadIfNeeded() {
  if (loaded_) return;
  if (!located_) {
    located_ = true;
    file_ = SecureFile::locate(kFileName);
  }
  if (!file_) {
    loaded_ = true;
    return;
  }
  PropertyValue::Dictionary stored;
  const auto outcome = SecureFile::load(*file_, [&stored](std::string_view bytes) {
    stored = decodeDictionary(json::parse(bytes), 0);
  });
  if (outcome == SecureFile::LoadOutcome::unreadable) return;
  loaded_ = true;
  // Changes made while the file could not be read go over what it holds.
  for (auto& [key, change] : unsaved_) {
    if (change) stored.insert_or_assign(key, *change);
    else stored.erase(key);
  }
  values_ = std::move(stored);
}

bool UserDefaults::saveUnsaved() {
  if (unsaved_.empty()) return true;
  if (!file_) return false;  // memory only, reported when the folder could not be made
  if (!loaded_) {
    // Writing now would replace the values the file still holds with the changes alone.
    Log::error("Changes to user defaults are not saved: their file cannot be read");
    return false;
  }
  if (!SecureFile::write(*file_, encodeDictionary(values_).dump())) {
    Log::error("Changes to user defaults are not saved; they are kept to be saved again");
    return false;
  }
  unsaved_.clear();
  return true;
}

void UserDefaults::change(const std::string& key, std::optional<PropertyValue> value) {
  if (value) values_.insert_or_assign(key, *value);
  else values_.erase(key);
  unsaved_.insert_or_assign(key, std::move(value));
  saveUnsaved();
}

bool UserDefaults::synchronize() {
  std::lock_guard lock(mutex_);
  loadIfNeeded();
  return saveUnsaved();
}

const PropertyValue* UserDefaults::find(const std::string& key) {
  loadIfNeeded();
  const auto found = values_.find(key);
  return found == values_.end() ? nullptr : &found->second;
}

void UserDefaults::set(PropertyValue value, const std::string& key) {
  std::lock_guard lock(mutex_);
  loadIfNeeded();
  change(key, std::move(value));
}

void UserDefaults::removeObject(const std::string& key) {
  std::lock_guard lock(mutex_);
  loadIfNeeded();
  // While the file is unread, it may hold the key.
  if (!loaded_ || values_.contains(key)) change(key, std::nullopt);
}

std::optional<PropertyValue> UserDefaults::object(const std::string& key) {
  std::lock_guard lock(mutex_);
  const PropertyValue* value = find(key);
  return value ? std::optional(*value) : std::nullopt;
}

bool UserDefaults::boolForKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  const PropertyValue* value = find(key);
  if (!value) return false;
  if (const auto* b = value->as<bool>()) return *b;
  if (const auto* i = value->as<std::int64_t>()) return *i != 0;
  if (const auto* d = value->as<double>()) return *d != 0;
  if (const auto* s = value->as<std::string>()) return boolFromText(*s);
  return false;
}

std::int64_t UserDefaults::integerForKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  const PropertyValue* value = find(key);
  if (!value) return 0;
  if (const auto* i = value->as<std::int64_t>()) return *i;
  if (const auto* b = value->as<bool>()) return *b ? 1 : 0;
  if (const auto* d = value->as<double>()) return integerFromReal(*d);
  if (const auto* s = value->as<std::string>()) return integerFromText(*s);
  return 0;
}

double UserDefaults::doubleForKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  const PropertyValue* value = find(key);
  if (!value) return 0;
  if (const auto* d = value->as<double>()) return *d;
  if (const auto* i = value->as<std::int64_t>()) return static_cast<double>(*i);
  if (const auto* b = value->as<bool>()) return *b ? 1 : 0;
  if (const auto* s = value->as<std::string>()) return doubleFromText(*s);
  return 0;
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  const PropertyValue* value = find(key);
  if (!value) return std::nullopt;
  if (const auto* s = value->as<std::string>()) return *s;
  if (const auto* i = value->as<std::int64_t>()) return std::to_string(*i);
  if (const auto* d = value->as<double>()) return textFromReal(*d);
  if (const auto* b = value->as<bool>()) return *b ? "1" : "0";
  return std::nullopt;
}

std::optional<Data> UserDefaults::dataForKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  const PropertyValue* value = find(key);
  const auto* bytes = value ? value->as<Data>() : nullptr;
  return bytes ? std::optional(*bytes) : std::nullopt;
}

std::optional<PropertyValue::Array> UserDefaults::arrayForKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  const PropertyValue* value = find(key);
  const auto* array = value ? value->as<PropertyValue::Array>() : nullptr;
  return array ? std::optional(*array) : std::nullopt;
}

std::optional<PropertyValue::Dictionary> UserDefaults::dictionaryForKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  const PropertyValue* value = find(key);
  const auto* dictionary = value ? value->as<PropertyValue::Dictionary>() : nullptr;
  return dictionary ? std::optional(*dictionary) : std::nullopt;
}

}  // namespace platform
