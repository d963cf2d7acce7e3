/*
 * Holds a colour as four floating-point components and offers the named colours as compile-time
 * constants built from them. Components are stored as given, with no clamping on construction;
 * only the text form clamps them. Changing the alpha makes a new colour and leaves the old one as
 * it was.
 */
#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics/geometry.h"

namespace platform {

// An sRGB colour with alpha, components 0...1. A value: screens copy colours freely and compare
// them; "no colour" is spelt std::optional<UIColor>.
class UIColor {
 public:
  // Gives opaque black, since alpha_ starts at 1: equal to black(), not to clear().
  constexpr UIColor() = default;
  constexpr UIColor(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
      : red_(red), green_(green), blue_(blue), alpha_(alpha) {}
  // A grey of the given level; the overload without arguments is plain opaque white.
  static constexpr UIColor white(CGFloat level, CGFloat alpha) {
    return UIColor(level, level, level, alpha);
  }
  // 0xRRGGBB.
  static constexpr UIColor fromRGB(std::uint32_t rgb, CGFloat alpha = 1) {
    // Each byte is shifted down, masked and divided by 255: 0xFF9500 gives 1, 149 / 255 (about
    // 0.584) and 0. Bits above the lowest 24 are masked away, so alpha comes from the argument
    // alone.
    return UIColor(((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                   alpha);
  }

  static constexpr UIColor black() { return white(0, 1); }
  static constexpr UIColor darkGray() { return white(1.0 / 3, 1); }
  static constexpr UIColor lightGray() { return white(2.0 / 3, 1); }
  static constexpr UIColor white() { return white(1, 1); }
  static constexpr UIColor gray() { return white(0.5, 1); }
  static constexpr UIColor red() { return {1, 0, 0, 1}; }
  static constexpr UIColor green() { return {0, 1, 0, 1}; }
  static constexpr UIColor blue() { return {0, 0, 1, 1}; }
  static constexpr UIColor cyan() { return {0, 1, 1, 1}; }
  static constexpr UIColor yellow() { return {1, 1, 0, 1}; }
  static constexpr UIColor magenta() { return {1, 0, 1, 1}; }
  static constexpr UIColor orange() { return {1, 0.5, 0, 1}; }
  static constexpr UIColor purple() { return {0.5, 0, 0.5, 1}; }
  static constexpr UIColor brown() { return {0.6, 0.4, 0.2, 1}; }
  // Transparent black: giving it an alpha of 1 makes it black, not white.
  static constexpr UIColor clear() { return {0, 0, 0, 0}; }
  // The light-appearance system colours.
  static constexpr UIColor systemBlue() { return fromRGB(0x007AFF); }
  static constexpr UIColor systemGreen() { return fromRGB(0x34C759); }
  static constexpr UIColor systemRed() { return fromRGB(0xFF3B30); }
  static constexpr UIColor systemOrange() { return fromRGB(0xFF9500); }
  static constexpr UIColor systemYellow() { return fromRGB(0xFFCC00); }
  static constexpr UIColor systemGray() { return fromRGB(0x8E8E93); }
  static constexpr UIColor systemGray2() { return fromRGB(0xAEAEB2); }
  static constexpr UIColor systemGray3() { return fromRGB(0xC7C7CC); }
  static constexpr UIColor systemGray4() { return fromRGB(0xD1D1D6); }
  static constexpr UIColor systemGray5() { return fromRGB(0xE5E5EA); }
  static constexpr UIColor systemGray6() { return fromRGB(0xF2F2F7); }
  static constexpr UIColor systemBackground() { return white(); }
  static constexpr UIColor label() { return black(); }
  // This and the next two share one dark base and differ in alpha, so what they look like depends
  // on what lies beneath. Over white, the red here comes out as 0.6 * 60 / 255 + 0.4, about 0.54.
  static constexpr UIColor secondaryLabel() { return UIColor(60 / 255.0, 60 / 255.0, 67 / 255.0, 0.6); }
  static constexpr UIColor placeholderText() { return UIColor(60 / 255.0, 60 / 255.0, 67 / 255.0, 0.3); }
  static constexpr UIColor separator() { return UIColor(60 / 255.0, 60 / 255.0, 67 / 255.0, 0.29); }

  constexpr CGFloat redComponent() const { return red_; }
  constexpr CGFloat greenComponent() const { return green_; }
  constexpr CGFloat blueComponent() const { return blue_; }
  constexpr CGFloat alphaComponent() const { return alpha_; }
  // Replaces the alpha and does not multiply it: separator() with 0.5 has alpha 0.5, not 0.145.
  constexpr UIColor withAlphaComponent(CGFloat alpha) const { return {red_, green_, blue_, alpha}; }
  // "#RRGGBBAA", for logs and test messages.
  std::string description() const;

  // Compares the components exactly: 0.5 and 128 / 255 differ, though both are described as 80.
  constexpr bool operator==(const UIColor&) const = default;

 private:
  CGFloat red_ = 0, green_ = 0, blue_ = 0, alpha_ = 1;
};

}  // namespace platform
