#include "platform/graphics/text_shaping.h"

#include <hb.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "platform/foundation/characters.h"
#include "platform/graphics/font_face.h"
#include "platform/graphics/utf8.h"

namespace platform {

namespace {

// Characters that only join, vary or steer others and need no glyph of a face (Unicode's default
// ignorables, and the controls): a face is not passed over for lacking them.
bool needsNoGlyph(char32_t scalar) {
  return scalar < 0x20 || scalar == 0x7F || scalar == 0xAD || scalar == 0x34F || scalar == 0x61C ||
         (scalar >= 0x115F && scalar <= 0x1160) || (scalar >= 0x17B4 && scalar <= 0x17B5) ||
         (scalar >= 0x180B && scalar <= 0x180F) || (scalar >= 0x200B && scalar <= 0x200F) ||
         (scalar >= 0x202A && scalar <= 0x202E) || (scalar >= 0x2060 && scalar <= 0x206F) || scalar == 0x3164 ||
         (scalar >= 0xFE00 && scalar <= 0xFE0F) || scalar == 0xFEFF || scalar == 0xFFA0 ||
         (scalar >= 0xFFF0 && scalar <= 0xFFF8) || (scalar >= 0x1BCA0 && scalar <= 0x1BCA3) ||
         (scalar >= 0x1D173 && scalar <= 0x1D17A) || (scalar >= 0xE0000 && scalar <= 0xE0FFF);
}

constexpr char32_t kEmojiPresentation = 0xFE0F;

bool hasAll(const FontFace& face, std::u32string_view character) {
  for (char32_t scalar : character) {
    if (!needsNoGlyph(scalar) && !face.covers(scalar)) return false;
  }
  return true;
}

// The face that draws one character: the line's own when it has all of it, else the first
// fallback that has. A character asking to be an emoji tries the fallbacks (the colour emoji
// first) before the line's face. Where none has all of it, the first that has its base draws it,
// and the line's own face where none has that either (its missing-glyph box).
const FontFace& faceFor(const FontFace& lineFace, std::string_view bytes) {
  const bool ascii = bytes.size() == 1 && static_cast<unsigned char>(bytes[0]) < 0x80;
  if (ascii && lineFace.covers(static_cast<char32_t>(bytes[0]))) return lineFace;
  const std::u32string character = decodeUtf8(bytes);
  const auto& fallbacks = FontFace::fallbacks();
  const bool asksForEmoji = character.find(kEmojiPresentation) != std::u32string::npos;
  if (!asksForEmoji && hasAll(lineFace, character)) return lineFace;
  for (const auto& fallback : fallbacks) {
    if (fallback.get() != &lineFace && hasAll(*fallback, character)) return *fallback;
  }
  if (asksForEmoji && hasAll(lineFace, character)) return lineFace;
  const char32_t base = character.front();
  if (lineFace.covers(base)) return lineFace;
  for (const auto& fallback : fallbacks) {
    if (fallback->covers(base)) return *fallback;
  }
  return lineFace;
}

struct BufferDeleter {
  void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};

// One buffer per thread, cleared between runs, so that shaping allocates only when a run is
// longer than any before.
hb_buffer_t* threadBuffer() {
  thread_local std::unique_ptr<hb_buffer_t, BufferDeleter> buffer(hb_buffer_create());
  return buffer.get();
}

// Shapes the characters [first, last] of the text, all drawn from `face`, after the pen has
// reached `line.advance`; appends their glyphs and where each character ends. With `overreach`,
// the character after `last` is shaped too and its glyphs left out, so that a pair the face kerns
// across the end of a chunk (a space and a T) moves the pen as it does in the whole line.
void shapeRun(const FontFace& lineFace, const FontFace& face, std::string_view text,
              const std::vector<std::size_t>& ends, std::size_t first, std::size_t last, bool overreach,
              ShapedLine& line) {
  const std::size_t from = first == 0 ? 0 : ends[first - 1];
  const std::size_t to = ends[last];
  const std::size_t shapedTo = overreach ? ends[last + 1] : to;
  hb_buffer_t* buffer = threadBuffer();
  hb_buffer_clear_contents(buffer);
  // The whole text goes in as context, so that shaping across a change of face sees its neighbours.
  hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), static_cast<unsigned>(from),
                     static_cast<int>(shapedTo - from));
  hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
  hb_buffer_guess_segment_properties(buffer);
  hb_buffer_set_flags(buffer, static_cast<hb_buffer_flags_t>((from == 0 ? HB_BUFFER_FLAG_BOT : 0) |
                                                             (shapedTo == text.size() ? HB_BUFFER_FLAG_EOT : 0)));
  hb_shape(static_cast<hb_font_t*>(face.harfBuzzFont()), buffer, nullptr, 0);

  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  // Drawn at the line's size: the fallback's units in the line face's.
  const double scale = lineFace.metrics().unitsPerEm / face.metrics().unitsPerEm;
  double& pen = line.advance;
  std::size_t character = first;
  for (unsigned i = 0; i < count && infos[i].cluster < to; ++i) {
    // A character ends where the first glyph of a later one starts; a glyph made of several
    // characters (a ligature) counts wholly to the first, so a cut inside it never measures short.
    while (character <= last && ends[character] <= infos[i].cluster) {
      line.characters.push_back({ends[character++], pen});
    }
    double x = pen + positions[i].x_offset * scale;
    double advance = positions[i].x_advance * scale;
    hb_glyph_extents_t ink{};
    if (line.glyphs.empty() && advance == 0 &&
        hb_font_get_glyph_extents(static_cast<hb_font_t*>(face.harfBuzzFont()), infos[i].codepoint, &ink)) {
      // A mark that opens the line has no letter to sit on, and the face no dotted circle to give
      // it one: it stands on a space of its own width rather than before the line's start.
      const double left = x + ink.x_bearing * scale;
      if (left < 0) {
        pen -= left;
        x -= left;
      }
      advance = std::max(0.0, x + (ink.x_bearing + ink.width) * scale - pen);
    }
    line.glyphs.push_back({infos[i].codepoint, x, positions[i].y_offset * scale, &face});
    pen += advance;
  }
  while (character <= last) line.characters.push_back({ends[character++], pen});
}

// Whether a chunk begun at `from` may end at `end`: it is long enough, and a word starts there
// after a space, where no letters join (a kerned pair across it is kept by `shapeRun`).
bool chunkEndsAt(std::string_view text, std::size_t from, std::size_t end, std::size_t chunkBytes) {
  return end - from >= chunkBytes && text[end - 1] == ' ' && text[end] != ' ';
}

std::size_t bytesOf(const std::string& key, const ShapedLine& line) {
  return key.size() + sizeof(ShapedLine) + line.glyphs.capacity() * sizeof(ShapedLine::Glyph) +
         line.characters.capacity() * sizeof(ShapedLine::CharacterEnd);
}

}  // namespace

ShapedLine shapeLine(const FontFace& face, std::string_view text, std::size_t chunkBytes) {
  ShapedLine line;
  if (text.empty()) return line;
  const std::vector<std::size_t> ends = characterEnds(text);
  std::vector<const FontFace*> faces;
  faces.reserve(ends.size());
  std::size_t start = 0;
  for (std::size_t end : ends) {
    faces.push_back(&faceFor(face, text.substr(start, end - start)));
    start = end;
  }
  line.characters.reserve(ends.size());
  line.glyphs.reserve(ends.size());
  for (std::size_t first = 0; first < ends.size();) {
    const std::size_t from = first == 0 ? 0 : ends[first - 1];
    std::size_t last = first;
    while (last + 1 < ends.size() && faces[last + 1] == faces[first] &&
           !chunkEndsAt(text, from, ends[last], chunkBytes)) {
      ++last;
    }
    const bool chunkEnds = last + 1 < ends.size() && faces[last + 1] == faces[first];
    shapeRun(face, *faces[first], text, ends, first, last, chunkEnds, line);
    first = last + 1;
  }
  return line;
}

ShapedLineCache::ShapedLineCache(std::size_t budgetBytes) : budget_(budgetBytes) {}

std::shared_ptr<const ShapedLine> ShapedLineCache::line(const FontFace& face, std::string_view text) {
  std::string key(sizeof(std::uint64_t), '\0');
  const std::uint64_t serial = face.serial();
  std::memcpy(key.data(), &serial, sizeof serial);
  key.append(text);
  {
    std::lock_guard lock(mutex_);
    if (auto found = entries_.find(key); found != entries_.end()) {
      uses_.splice(uses_.begin(), uses_, found->second.use);
      return found->second.line;
    }
    ++shaped_;
  }
  // Shaped outside the lock: other threads measure meanwhile.
  auto line = std::make_shared<const ShapedLine>(shapeLine(face, text));
  const std::size_t bytes = bytesOf(key, *line);
  std::lock_guard lock(mutex_);
  if (bytes > budget_) return line;
  auto [entry, added] = entries_.try_emplace(std::move(key));
  if (!added) return entry->second.line;  // another thread shaped it too
  uses_.push_front(&entry->first);
  entry->second = {line, bytes, uses_.begin()};
  held_ += bytes;
  while (held_ > budget_) {
    auto oldest = entries_.find(*uses_.back());
    held_ -= oldest->second.bytes;
    uses_.pop_back();
    entries_.erase(oldest);
  }
  return line;
}

std::size_t ShapedLineCache::linesShaped() const {
  std::lock_guard lock(mutex_);
  return shaped_;
}

std::size_t ShapedLineCache::bytesHeld() const {
  std::lock_guard lock(mutex_);
  return held_;
}

ShapedLineCache& ShapedLineCache::shared() {
  // Enough for the longest titles a screen shows and every label of a few screens; never
  // destroyed, so a drawing thread still running at exit finds it.
  static auto* cache = new ShapedLineCache(16u << 20);
  return *cache;
}

}  // namespace platform
