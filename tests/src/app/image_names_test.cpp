// Every image name the app asks for, in its sources and in the instructions list, names exactly
// one picture of the bundle, and no two pictures of the bundle share a name: the bundle finds an
// image by name alone, whatever its folder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "platform/foundation/bundle.h"
#include "src/photographs/instruction_list.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// A picture's name: its file name without the scale suffix and the extension.
std::string imageName(const fs::path& file) {
  static const std::regex scaled("@[23]x$");
  return std::regex_replace(file.stem().string(), scaled, "");
}

// Picture name to the files that carry it; scale variants of one picture sit side by side.
std::map<std::string, std::set<fs::path>> bundleImages() {
  std::map<std::string, std::set<fs::path>> images;
  static const std::set<std::string> extensions = {".png", ".jpg", ".jpeg", ".gif"};
  for (const auto& entry : fs::recursive_directory_iterator(platform::Bundle::main().resourcePath())) {
    if (!entry.is_regular_file() || !extensions.contains(entry.path().extension().string())) continue;
    images[imageName(entry.path())].insert(entry.path().parent_path() / imageName(entry.path()));
  }
  return images;
}

// The source with its comments blanked, string literals kept.
std::string withoutComments(const std::string& source) {
  std::string out;
  for (std::size_t i = 0; i < source.size(); ++i) {
    if (source.compare(i, 3, "'\"'") == 0) {
      i += 2;
    } else if (source[i] == '"') {
      const std::size_t start = i;
      for (++i; i < source.size() && source[i] != '"' && source[i] != '\n'; ++i) {
        if (source[i] == '\\') ++i;
      }
      out += source.substr(start, i - start + 1);
    } else if (source.compare(i, 2, "//") == 0) {
      i = std::min(source.find('\n', i), source.size()) - 1;
    } else if (source.compare(i, 2, "/*") == 0) {
      i = std::min(source.find("*/", i + 2), source.size() - 2) + 1;
    } else {
      out += source[i];
    }
  }
  return out;
}

std::vector<std::string> literalsIn(const std::string& text) {
  static const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator(); ++it) {
    found.push_back((*it)[1]);
  }
  return found;
}

// The text between the parenthesis opened at `open` and the one that closes it.
std::string argumentsAt(const std::string& text, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')' && --depth == 0) return text.substr(open + 1, i - open - 1);
  }
  return {};
}

// The text with what nested calls are given left out: their literals are no image names.
std::string outsideNestedCalls(const std::string& text) {
  std::string out;
  int depth = 0;
  for (char c : text) {
    if (c == ')') --depth;
    if (depth == 0) out += c;
    if (c == '(') ++depth;
  }
  return out;
}

// The call's top-level arguments.
std::vector<std::string> splitArguments(const std::string& arguments) {
  std::vector<std::string> parts(1);
  int depth = 0;
  for (char c : arguments) {
    if (c == '(' || c == '{' || c == '[') ++depth;
    if (c == ')' || c == '}' || c == ']') --depth;
    if (c == ',' && depth == 0) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

struct Use {
  std::string name;
  std::string where;
};

// The names a source asks for: the literals given to `UIImage::named` (not the suffixes it joins
// on), the literal lists of image tables and of loops that load each entry, the names icon
// functions return, and the image arguments of the helpers that load an image by name.
void collectNames(const std::string& source, const std::string& where, std::vector<Use>& uses) {
  auto add = [&](const std::string& name) {
    if (!name.empty() && name.front() != '-') uses.push_back({name, where});
  };
  for (std::size_t at = source.find("UIImage::named("); at != std::string::npos;
       at = source.find("UIImage::named(", at + 1)) {
    for (const auto& name : literalsIn(outsideNestedCalls(argumentsAt(source, at + 14)))) add(name);
  }
  // Brace lists of literals alone, `{"a", "b"}`: kept when the name before them speaks of
  // images, or when a loop right after loads each entry.
  static const std::regex imageWord("img|image|icon", std::regex::icase);
  for (std::size_t open = source.find('{'); open != std::string::npos; open = source.find('{', open + 1)) {
    const std::size_t close = source.find('}', open);
    if (close == std::string::npos) break;
    const std::string inside = source.substr(open + 1, close - open - 1);
    if (inside.find('"') == std::string::npos || inside.find_first_of(";(){") != std::string::npos) continue;
    const auto literals = literalsIn(inside);
    if (literals.empty()) continue;
    std::string rest = inside;
    for (const auto& literal : literals) rest.erase(rest.find('"' + literal + '"'), literal.size() + 2);
    if (rest.find_first_not_of(" \n\t,") != std::string::npos) continue;
    std::size_t end = open;
    while (end > 0 && (std::isspace(static_cast<unsigned char>(source[end - 1])) || source[end - 1] == '=')) --end;
    std::size_t begin = end;
    while (begin > 0 && (std::isalnum(static_cast<unsigned char>(source[begin - 1])) || source[begin - 1] == '_')) --begin;
    const std::string name = source.substr(begin, end - begin);
    const bool loadsEach = name.empty() && source.substr(close, 200).find("UIImage::named(") != std::string::npos;
    if (std::regex_search(name, imageWord) || loadsEach) {
      for (const auto& literal : literals) add(literal);
    }
  }
  // Functions named for icons: the names they return. Matched line by line, which keeps the
  // expression fast.
  static const std::regex iconFunction(R"re(\w*[Ii]con\w*\s*\([^)]*\)\s*(?:const\s*)?\{)re");
  static const std::regex returned(R"re(return\s+"([^"\n]+)")re");
  std::size_t lineStart = 0;
  while (lineStart < source.size()) {
    const std::size_t lineEnd = std::min(source.find('\n', lineStart), source.size());
    const std::string line = source.substr(lineStart, lineEnd - lineStart);
    if (line.find("con") != std::string::npos && std::regex_search(line, iconFunction)) {
      const std::string body = source.substr(lineStart, 400);
      for (auto r = std::sregex_iterator(body.begin(), body.end(), returned); r != std::sregex_iterator(); ++r) {
        add((*r)[1]);
      }
    }
    lineStart = lineEnd + 1;
  }
  const struct {
    const char* call;
    std::size_t argument;
    std::vector<std::string> suffixes;
  } loaders[] = {{"tab(", 2, {"", "-active"}}, {"makeSignInField(", 3, {""}}};
  for (const auto& loader : loaders) {
    for (std::size_t at = source.find(loader.call); at != std::string::npos; at = source.find(loader.call, at + 1)) {
      if (at > 0 && (std::isalnum(static_cast<unsigned char>(source[at - 1])) || source[at - 1] == '_')) continue;
      const auto arguments = splitArguments(argumentsAt(source, at + std::string(loader.call).size() - 1));
      if (arguments.size() <= loader.argument) continue;
      for (const auto& name : literalsIn(arguments[loader.argument])) {
        for (const auto& suffix : loader.suffixes) add(name + suffix);
      }
    }
  }
}

// The pictures the instructions list names: each topic's image and the steps shown as images.
void collectInstructionNames(const nlohmann::json& value, std::vector<Use>& uses) {
  if (value.is_array()) {
    for (const auto& item : value) collectInstructionNames(item, uses);
    return;
  }
  if (!value.is_object()) return;
  if (auto image = value.find("Image"); image != value.end() && image->is_string()) {
    uses.push_back({*image, "InstructionsSetupData.plist"});
  }
  if (value.value("Type", "") == "image" && value.contains("Text") && value["Text"].is_string()) {
    uses.push_back({value["Text"], "InstructionsSetupData.plist"});
  }
  for (const auto& [key, member] : value.items()) collectInstructionNames(member, uses);
}

std::vector<Use> namesTheAppAsksFor() {
  const fs::path sources = platform::Bundle::main().resourcePath().parent_path() / "src";
  std::vector<Use> uses;
  for (const auto& entry : fs::recursive_directory_iterator(sources)) {
    const auto extension = entry.path().extension();
    if (extension != ".cpp" && extension != ".h") continue;
    std::ifstream file(entry.path());
    std::stringstream text;
    text << file.rdbuf();
    collectNames(withoutComments(text.str()), fs::relative(entry.path(), sources).string(), uses);
  }
  const auto instructions = loadInstructionList();
  EXPECT_TRUE(instructions);
  if (instructions) collectInstructionNames(*instructions, uses);
  return uses;
}

TEST(ImageNamesTest, EveryNameTheAppAsksForIsOnePictureOfTheBundle) {
  const auto images = bundleImages();
  const auto uses = namesTheAppAsksFor();
  EXPECT_GT(uses.size(), 80u) << "the scan finds the app's names";
  for (const Use& use : uses) {
    const auto found = images.find(use.name);
    EXPECT_NE(found, images.end()) << "\"" << use.name << "\" in " << use.where << " names no picture";
  }
  for (const auto& [name, files] : images) {
    EXPECT_EQ(files.size(), 1u) << "\"" << name << "\" names " << files.size() << " pictures: "
                                << testing::PrintToString(files);
  }
}

TEST(ImageNamesTest, TheScanFindsNamesInEveryFormTheAppWritesThem) {
  std::vector<Use> uses;
  collectNames(withoutComments(R"(
    view->setImage(UIImage::named(on ? "flash-on" : "flash-off"));
    cell->setImage(UIImage::named(textMember(item, "Text").value_or("")));
    tabs.push_back(tab(home, "Home", "home"));  // UIImage::named("in-comment")
    /* UIImage::named("in-block") */
    static constexpr std::array<const char*, 2> titleImgArr = {"first", "second"};
    const std::vector<std::string> titles{"Not", "Images"};
    for (const char* name : {"looped"}) images.push_back(UIImage::named(name));
    const char* Timer::iconName(int p) { if (p) return "timer-on"; return "timer-off"; }
    auto field = makeSignInField(CGRect{0, 0, 1, 1}, "emailField", "Email", "email-icon");
    auto joined = UIImage::named(image + "-active");)"),
               "sample.cpp", uses);
  std::vector<std::string> names;
  for (const Use& use : uses) names.push_back(use.name);
  EXPECT_THAT(names, testing::UnorderedElementsAre("flash-on", "flash-off", "home", "home-active", "first", "second",
                                                   "looped", "timer-on", "timer-off", "email-icon"));
}

}  // namespace
}  // namespace app
