#pragma once

#include <string>
#include <utility>

namespace platform {

// A unit of a physical quantity, convertible to the other units of that quantity through the
// quantity's base unit (kilograms for mass, metres for length).
class Dimension {
 public:
  enum class Quantity { mass, length };

  Quantity quantity() const { return quantity_; }
  // "kg", "lb", "cm", "m", "in", "ft".
  const std::string& symbol() const { return symbol_; }
  // How many base units one of this unit is.
  double coefficient() const { return coefficient_; }

  bool operator==(const Dimension&) const = default;

 private:
  friend struct UnitMass;
  friend struct UnitLength;
  Dimension(Quantity quantity, std::string symbol, double coefficient)
      : quantity_(quantity), symbol_(std::move(symbol)), coefficient_(coefficient) {}

  Quantity quantity_;
  std::string symbol_;
  double coefficient_;
};

struct UnitMass {
  static Dimension kilograms() { return {Dimension::Quantity::mass, "kg", 1.0}; }
  static Dimension pounds() { return {Dimension::Quantity::mass, "lb", 0.45359237}; }
};

struct UnitLength {
  static Dimension meters() { return {Dimension::Quantity::length, "m", 1.0}; }
  static Dimension centimeters() { return {Dimension::Quantity::length, "cm", 0.01}; }
  static Dimension inches() { return {Dimension::Quantity::length, "in", 0.0254}; }
  static Dimension feet() { return {Dimension::Quantity::length, "ft", 0.3048}; }
};

}  // namespace platform
