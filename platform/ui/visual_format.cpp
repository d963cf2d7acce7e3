// NSLayoutConstraint::constraints: the visual format language, parsed into constraints.

#include <cctype>
#include <stdexcept>
#include <utility>

#include "platform/ui/layout_constraint.h"
#include "platform/ui/view.h"

namespace platform {

namespace {

using Attribute = NSLayoutConstraint::Attribute;
using Relation = NSLayoutConstraint::Relation;
using Constraints = std::vector<std::shared_ptr<NSLayoutConstraint>>;

// The phone's standard gaps: between siblings, and between a view and its superview's edge.
constexpr CGFloat siblingSpacing = 8;
constexpr CGFloat superviewSpacing = 20;

// One predicate: a relation to a constant or (for sizes) to another view, with a priority.
struct Predicate {
  Relation relation = Relation::equal;
  CGFloat constant = 0;
  std::shared_ptr<UIView> view;
  float priority = 1000;
};

// The connection between two neighbours.
struct Gap {
  bool written = false;
  bool standard = false;
  std::vector<Predicate> given;

  std::vector<Predicate> predicates(CGFloat standardSpacing) const {
    if (standard) return {Predicate{Relation::equal, standardSpacing, nullptr, 1000}};
    if (!written) return {Predicate{}};
    return given;
  }
};

class Parser {
 public:
  Parser(std::string_view format, std::uint32_t options, const std::map<std::string, CGFloat>& metrics,
         const std::map<std::string, std::shared_ptr<UIView>>& views)
      : format_(format), options_(options), metrics_(metrics), views_(views) {}

  Constraints parse() {
    bool vertical = false;
    if (format_.starts_with("H:")) {
      pos_ = 2;
    } else if (format_.starts_with("V:")) {
      vertical = true;
      pos_ = 2;
    }
    const Attribute leading = vertical ? Attribute::top : Attribute::leading;
    const Attribute trailing = vertical ? Attribute::bottom : Attribute::trailing;
    const Attribute size = vertical ? Attribute::height : Attribute::width;

    const bool fromSuperview = accept('|');
    Gap gap = fromSuperview ? connection() : Gap{};
    std::shared_ptr<UIView> previous;
    while (peek() == '[') {
      auto [view, sizes] = viewSpec();
      for (const auto& predicate : sizes) {
        const Attribute toAttribute = predicate.view ? size : Attribute::notAnAttribute;
        add(view, size, predicate.relation, predicate.view, toAttribute, predicate.constant,
            predicate.priority);
      }
      if (previous == nullptr && fromSuperview) {
        for (const auto& predicate : gap.predicates(superviewSpacing)) {
          add(view, leading, predicate.relation, superviewOf(view), leading, predicate.constant,
              predicate.priority);
        }
      } else if (previous != nullptr) {
        for (const auto& predicate : gap.predicates(siblingSpacing)) {
          add(view, leading, predicate.relation, previous, trailing, predicate.constant,
              predicate.priority);
        }
        align(previous, view);
      }
      previous = view;
      gap = connection();
      if (peek() != '[' && peek() != '|' && gap.written) fail("a view after a connection");
    }
    if (previous == nullptr) fail("a view");
    if (accept('|')) {
      for (const auto& predicate : gap.predicates(superviewSpacing)) {
        add(superviewOf(previous), trailing, predicate.relation, previous, trailing,
            predicate.constant, predicate.priority);
      }
    } else if (gap.written) {
      fail("'|' or a view");
    }
    if (pos_ != format_.size()) fail("the end of the format");
    return std::move(result_);
  }

 private:
  char peek() const { return pos_ < format_.size() ? format_[pos_] : '\0'; }
  bool accept(char c) {
    if (peek() != c) return false;
    ++pos_;
    return true;
  }
  [[noreturn]] void fail(const std::string& expected) const {
    throw std::invalid_argument("Unable to parse constraint format: expected " + expected +
                                " at " + std::to_string(pos_) + " in \"" + std::string(format_) + "\"");
  }

  // "" (touching), "-" (the standard gap, which depends on the neighbour), "-N-" or "-(...)-".
  Gap connection() {
    if (!accept('-')) return {};
    if (peek() == '[' || peek() == '|') return {true, true, {}};
    std::vector<Predicate> predicates =
        peek() == '(' ? predicateList(false) : std::vector<Predicate>{simplePredicate()};
    if (!accept('-')) fail("'-'");
    return {true, false, std::move(predicates)};
  }

  Predicate simplePredicate() {
    Predicate predicate;
    predicate.constant = constant();
    return predicate;
  }

  std::vector<Predicate> predicateList(bool allowViews) {
    if (!accept('(')) fail("'('");
    std::vector<Predicate> predicates;
    do {
      Predicate predicate;
      if (format_.substr(pos_).starts_with("==")) {
        pos_ += 2;
      } else if (format_.substr(pos_).starts_with(">=")) {
        pos_ += 2;
        predicate.relation = Relation::greaterThanOrEqual;
      } else if (format_.substr(pos_).starts_with("<=")) {
        pos_ += 2;
        predicate.relation = Relation::lessThanOrEqual;
      }
      const std::string word = name();
      if (!word.empty() && views_.contains(word) && !metrics_.contains(word)) {
        if (!allowViews) fail("a constant");
        predicate.view = views_.at(word);
      } else {
        predicate.constant = word.empty() ? number() : metric(word);
      }
      if (accept('@')) predicate.priority = static_cast<float>(constant());
      predicates.push_back(predicate);
    } while (accept(','));
    if (!accept(')')) fail("')'");
    return predicates;
  }

  std::pair<std::shared_ptr<UIView>, std::vector<Predicate>> viewSpec() {
    accept('[');
    const std::string viewName = name();
    auto found = views_.find(viewName);
    if (viewName.empty() || found == views_.end() || found->second == nullptr) fail("a known view name");
    std::vector<Predicate> sizes = peek() == '(' ? predicateList(true) : std::vector<Predicate>{};
    if (!accept(']')) fail("']'");
    return {found->second, std::move(sizes)};
  }

  CGFloat constant() {
    const std::string word = name();
    return word.empty() ? number() : metric(word);
  }

  CGFloat metric(const std::string& word) const {
    auto found = metrics_.find(word);
    if (found == metrics_.end()) fail("a known metric");
    return found->second;
  }

  CGFloat number() {
    const std::size_t start = pos_;
    if (peek() == '-' || peek() == '+') ++pos_;
    while (std::isdigit(static_cast<unsigned char>(peek())) || peek() == '.') ++pos_;
    if (pos_ == start) fail("a number");
    try {
      return std::stod(std::string(format_.substr(start, pos_ - start)));
    } catch (const std::logic_error&) {
      fail("a number");
    }
  }

  // A C identifier, or the empty text when none starts here.
  std::string name() {
    const std::size_t start = pos_;
    if (!std::isalpha(static_cast<unsigned char>(peek())) && peek() != '_') return {};
    while (std::isalnum(static_cast<unsigned char>(peek())) || peek() == '_') ++pos_;
    return std::string(format_.substr(start, pos_ - start));
  }

  std::shared_ptr<UIView> superviewOf(const std::shared_ptr<UIView>& view) const {
    auto superview = view->superview();
    if (superview == nullptr) {
      throw std::invalid_argument("Unable to interpret '|' character, because the related view "
                                  "doesn't have a superview");
    }
    return superview;
  }

  void align(const std::shared_ptr<UIView>& previous, const std::shared_ptr<UIView>& view) {
    static constexpr std::pair<std::uint32_t, Attribute> alignments[] = {
        {NSLayoutFormatAlignAllLeft, Attribute::left},
        {NSLayoutFormatAlignAllRight, Attribute::right},
        {NSLayoutFormatAlignAllTop, Attribute::top},
        {NSLayoutFormatAlignAllBottom, Attribute::bottom},
        {NSLayoutFormatAlignAllLeading, Attribute::leading},
        {NSLayoutFormatAlignAllTrailing, Attribute::trailing},
        {NSLayoutFormatAlignAllCenterX, Attribute::centerX},
        {NSLayoutFormatAlignAllCenterY, Attribute::centerY},
    };
    for (const auto& [bit, attribute] : alignments) {
      if (options_ & bit) add(previous, attribute, Relation::equal, view, attribute, 0, 1000);
    }
  }

  void add(const std::shared_ptr<UIView>& item, Attribute attribute, Relation relation,
           const std::shared_ptr<UIView>& toItem, Attribute toAttribute, CGFloat constant,
           float priority) {
    auto constraint = NSLayoutConstraint::make(item, attribute, relation, toItem, toAttribute, 1, constant);
    constraint->priority = priority;
    result_.push_back(std::move(constraint));
  }

  std::string_view format_;
  std::uint32_t options_;
  const std::map<std::string, CGFloat>& metrics_;
  const std::map<std::string, std::shared_ptr<UIView>>& views_;
  std::size_t pos_ = 0;
  Constraints result_;
};

}  // namespace

std::vector<std::shared_ptr<NSLayoutConstraint>> NSLayoutConstraint::constraints(
    std::string_view visualFormat, std::uint32_t options, const std::map<std::string, CGFloat>& metrics,
    const std::map<std::string, std::shared_ptr<UIView>>& views) {
  return Parser(visualFormat, options, metrics, views).parse();
}

}  // namespace platform
