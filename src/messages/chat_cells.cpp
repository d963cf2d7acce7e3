/*
 * Draws the chat's message bubbles and day headers, with the layout worked out by frame
 * arithmetic. A cell is built with the views both sides share, gets its side's colours in
 * awakeFromNib(), and is then filled by configure(), which leaves its decisions in mImageHeight,
 * textHeightConstraint and the hidden state of the icons. place() turns these into frames. Both
 * the layout pass and fittedHeight() go through it, so the measured row height and the drawn row
 * agree. Cells are reused, so configure() also has to undo what an earlier message left behind.
 */
#include "src/messages/chat_cells.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/characters.h"
#include "platform/foundation/locale.h"
#include "platform/graphics/bezier_path.h"
#include "platform/graphics/image_context.h"
#include "platform/graphics/shape_layer.h"
#include "platform/net/url_query.h"
#include "platform/ui/nib.h"
#include "platform/ui/packages/remote_image_loader.h"
#include "src/base/palette.h"
#include "src/base/screen_font.h"
#include "src/base/chat_documents.h"

namespace app {

using platform::CGFloat;
using platform::CGRect;
using platform::UIColor;

namespace {

constexpr CGFloat bubbleWidth = 250;
// Used both as the bubble's inner margin and as the gap under its contents: plain text gets 250 -
// 2 * 8 = 234 points of width.
constexpr CGFloat padding = 8;
constexpr CGFloat iconSide = 20;

// The small icons of the cells, drawn once: a sheet with a folded corner and a flag on its pole.
std::shared_ptr<platform::UIImage> drawnIcon(const std::function<void()>& draw) {
  // Scale 2 gives a bitmap of 40 by 40 pixels for 20 points, with a transparent ground. The image
  // must be taken before the context ends, and begin and end must stay paired.
  platform::UIGraphicsBeginImageContextWithOptions({iconSide, iconSide}, false, 2);
  draw();
  auto image = platform::UIGraphicsGetImageFromCurrentImageContext();
  platform::UIGraphicsEndImageContext();
  return image;
}

const std::shared_ptr<platform::UIImage>& attachmentIcon() {
  static const auto icon = drawnIcon([] {
    platform::UIBezierPath sheet;
    sheet.move({4, 1});
    sheet.addLine({12, 1});
    sheet.addLine({17, 6});
    sheet.addLine({17, 19});
    sheet.addLine({4, 19});
    sheet.close();
    // The path strokes in the context's current colour, so this has to come before stroke().
    if (auto* context = platform::UIGraphicsGetCurrentContext()) context->setStrokeColor(UIColor::darkGray());
    sheet.lineWidth = 2;
    sheet.stroke();
  });
  return icon;
}

const std::shared_ptr<platform::UIImage>& flagIcon() {
  static const auto icon = drawnIcon([] {
    platform::UIBezierPath pole = platform::UIBezierPath::rect(CGRect{3, 1, 2, 18});
    platform::UIBezierPath flag;
    flag.move({5, 2});
    flag.addLine({18, 6});
    flag.addLine({5, 11});
    flag.close();
    // The pole joins the flag's path, so a single fill paints both.
    flag.append(pole);
    if (auto* context = platform::UIGraphicsGetCurrentContext()) context->setFillColor(UIColor::red());
    flag.fill();
  });
  return icon;
}

bool holdsNonEmpty(const nlohmann::json& fields, const char* key) {
  const auto found = fields.find(key);
  // A missing key, null and "" count as empty; any other value, even false or 0, counts as filled.
  return found != fields.end() && !found->is_null() && !(found->is_string() && found->get<std::string>().empty());
}

// The first character, not the first byte: "É" of "Émile", "П" of "Петрова", a whole emoji.
std::string initial(const std::optional<std::string>& part) {
  // An absent part adds nothing, so a sender with only one name gets a single initial.
  if (!part || part->empty()) return "";
  return platform::Locale::current().uppercased(platform::firstCharacter(*part));
}

// The bubble's tail: a closed triangle drawn anew, as the lowest layer of the view, on every filling.
void drawTail(platform::UIView& view, std::initializer_list<platform::CGPoint> corners, const UIColor& color) {
  platform::UIBezierPath path;
  bool first = true;
  for (const auto& corner : corners) {
    if (first) {
      path.move(corner);
    } else {
      path.addLine(corner);
    }
    first = false;
  }
  // Joins the last corner to the first, so three corners need only two drawn lines.
  path.close();
  auto shape = std::make_shared<platform::CAShapeLayer>();
  shape->path = path.cgPath();
  shape->fillColor = color;
  view.layer()->insertSublayer(shape, 0);
}

std::shared_ptr<platform::UILabel> label(CGFloat size, const char* font = "Roboto-Regular") {
  // A provisional frame: place() sets the real one, or the constructor does for the initials.
  auto made = std::make_shared<platform::UILabel>(CGRect{0, 0, 100, 18});
  made->setFont(screenFont(font, size));
  return made;
}

}  // namespace

const UIColor& chatBubbleColorSent() {
  static const UIColor color(0.08, 0.49, 0.58, 1);
  return color;
}
const UIColor& chatTextColorSent() {
  static const UIColor color = UIColor::white();
  return color;
}
const UIColor& chatTextColorReceived() {
  static const UIColor color(0.11, 0.16, 0.29, 1);
  return color;
}

// Builds the view tree common to both sides. The side decides the circle's colour and the
// alignment of name and time here, and is kept for place(). The virtual steps must not be called
// from here, because the subclass part does not exist yet.
ChatMessageCell::ChatMessageCell(Style style, std::optional<std::string> reuseIdentifier, bool ownMessage)
    : platform::UITableViewCell(style, std::move(reuseIdentifier)),
      messageContainerView(std::make_shared<platform::UIView>()),
      textMessageLabel(label(16)),
      textMessageUser(label(13, "Roboto-Medium")),
      textTimeStamp(label(12)),
      mInitialsLabel(label(16, "Roboto-Bold")),
      mInitialsView(std::make_shared<platform::UIView>(CGRect{0, 0, 42, 42})),
      mPointingView(std::make_shared<platform::UIView>(CGRect{0, 0, 10, 20})),
      mImage(std::make_shared<platform::UIImageView>()),
      mAttachmentImage(std::make_shared<platform::UIImageView>(CGRect{0, 0, iconSide, iconSide})),
      mFlagImage(std::make_shared<platform::UIImageView>(CGRect{0, 0, 16, 16})),
      ownMessage_(ownMessage) {
  setFrame(CGRect{0, 0, 390, 80});
  // Zero means no limit on lines, so long text wraps and sizeThatFits() can report its full
  // height.
  textMessageLabel->setNumberOfLines(0);
  textTimeStamp->setTextColor(UIColor::gray());
  textMessageUser->setTextColor(appNavy());
  mInitialsLabel->setTextColor(UIColor::white());
  mInitialsLabel->setTextAlignment(platform::NSTextAlignment::center);
  mInitialsLabel->setFrame(mInitialsView->bounds());
  mInitialsView->setBackgroundColor(ownMessage ? chatBubbleColorSent() : appNavy());
  // Round from the start, whoever sent the message: a sender without a name keeps the circle.
  mInitialsView->layer()->cornerRadius = 21;
  mInitialsView->setClipsToBounds(true);
  mInitialsView->addSubview(mInitialsLabel);
  mImage->setContentMode(platform::UIViewContentMode::scaleAspectFill);
  mImage->setClipsToBounds(true);
  // Drawn in the bubble's text colour, so it shows on the dark sent bubble as on the white one.
  mAttachmentImage->setImage(attachmentIcon()->withRenderingMode(platform::UIImage::RenderingMode::alwaysTemplate));
  mAttachmentImage->setHidden(true);
  mFlagImage->setImage(flagIcon());
  mFlagImage->setHidden(true);
  textMessageUser->setTextAlignment(ownMessage ? platform::NSTextAlignment::right : platform::NSTextAlignment::left);
  textTimeStamp->setTextAlignment(ownMessage ? platform::NSTextAlignment::right : platform::NSTextAlignment::left);
  // These three are children of the bubble, so place() gives their frames in the bubble's
  // coordinates; the views added below use those of the content view.
  messageContainerView->addSubview(mImage);
  messageContainerView->addSubview(mAttachmentImage);
  messageContainerView->addSubview(textMessageLabel);
  for (const auto& view : std::initializer_list<std::shared_ptr<platform::UIView>>{
           mInitialsView, textMessageUser, mPointingView, messageContainerView, textTimeStamp, mFlagImage}) {
    contentView()->addSubview(view);
  }
}

// The order matters: the picture step and then the attachment step overwrite the text and the
// least text height set before them. Each optional part has a branch that clears it, because the
// cell may have shown another message.
void ChatMessageCell::configure(const nlohmann::json& fields, const std::string& time) {
  drawPointer();
  const auto text = textField(fields, "text");
  textMessageLabel->setText(shownText(text.value_or("")));
  textTimeStamp->setText(time);
  // Without this reset a message with no picture would keep the 200 points of an earlier one.
  mImageHeight = 0;
  mImage->setAccessibilityIdentifier(std::nullopt);
  // Only a first value, which later steps may change. For "Hi" with no picture or attachment the
  // left cell ends at 0, through noAttachment(), and the right cell stays at 25.
  if (!text || !text->empty()) textHeightConstraint = 25;
  if (fields.contains("firstName")) {
    const auto first = textField(fields, "firstName");
    const auto last = textField(fields, "lastName");
    textMessageUser->setText(first.value_or("") + " " + last.value_or(""));
    // "Émile" and "Петрова" give "ÉП".
    mInitialsLabel->setText(initial(first) + initial(last));
  } else {
    textMessageUser->setText("");
    mInitialsLabel->setText("");
  }
  if (holdsNonEmpty(fields, "imgPath")) {
    mImageHeight = 200;
    // The callback holds the view weakly, so it does not keep the view of a discarded cell alive.
    std::weak_ptr<platform::UIImageView> shown = mImage;
    platform::RemoteImageLoader::shared().setImage(
        mImage, textField(fields, "imgPath"), nullptr, [shown](std::shared_ptr<platform::UIImage> image, auto) {
          // Named once it shows the photograph, so a script can wait for the picture itself.
          if (auto view = shown.lock(); view && image) view->setAccessibilityIdentifier("chatPhoto");
        });
    // A caption under a picture takes just the height it needs, with no minimum.
    textHeightConstraint = 0;
  } else {
    // A reused cell drops the picture it loaded for an earlier message, and any load still under way.
    platform::RemoteImageLoader::shared().setImage(mImage, std::nullopt);
  }
  if (holdsNonEmpty(fields, "attachmentName")) {
    mAttachmentImage->setHidden(false);
    // Stored percent-escaped; the participant reads the file's own name.
    const auto name = textField(fields, "attachmentName").value_or("");
    // The file's name replaces any text of the message. "lab%20report.pdf" reads "lab report.pdf";
    // a name that cannot be decoded is shown as stored.
    textMessageLabel->setText(platform::removingPercentEncoding(name).value_or(name));
    textHeightConstraint = 25;
  } else {
    mAttachmentImage->setHidden(true);
    noAttachment();
  }
  const auto flag = fields.find("isFlagged");
  // Only a missing key or the boolean false hides the flag; a value of another type shows it.
  if (flag != fields.end() && !(flag->is_boolean() && !flag->get<bool>())) {
    // In its own red, whatever tint an unflagged message left on a reused cell: white on the pale
    // screen under the bubble would not read.
    mFlagImage->setImage(flagIcon());
    mFlagImage->setHidden(false);
  } else {
    mFlagImage->setHidden(true);
    noFlag();
  }
  // The frames still fit the previous content until the layout pass calls place().
  setNeedsLayout();
}

// Stacks picture, text and time from the top down, with y as the next free position inside the
// bubble. One line of text 25 high gives a bubble of 8 + 25 + 8 = 41, a time line at 24 + 41 + 2 =
// 67 and a row of 67 + 16 + 8 = 91.
CGFloat ChatMessageCell::place() {
  // A cell measured before it has a width is laid out as if it were 390 wide.
  const CGFloat width = bounds().width() > 0 ? bounds().width() : 390;
  // At width 390 the own bubble starts at 390 - 62 - 250 = 78 and its circle at 338; a received
  // bubble starts at 62, with its circle at 10.
  const CGFloat bubbleX = ownMessage_ ? width - 62 - bubbleWidth : 62;
  mInitialsView->setFrame(CGRect{ownMessage_ ? width - 52 : 10, 8, 42, 42});
  textMessageUser->setFrame(CGRect{bubbleX, 4, bubbleWidth, 18});
  CGFloat y = padding;
  mImage->setFrame(CGRect{padding, y, bubbleWidth - 2 * padding, mImageHeight});
  // With a picture the text starts at 8 + 200 + 8 = 216.
  if (mImageHeight > 0) y += mImageHeight + padding;
  const bool attachment = !mAttachmentImage->isHidden();
  // Beside the icon the text starts at 8 + 20 + 4 = 32 and is 250 - 32 - 8 = 210 wide.
  const CGFloat textX = attachment ? padding + iconSide + 4 : padding;
  const CGFloat textWidth = bubbleWidth - textX - padding;
  const std::string shown = textMessageLabel->text().value_or("");
  // The right cell's shownText() appends a line break, so an empty own message holds "\n". Line
  // breaks alone must count as no text, or a picture would get a blank strip under it.
  const bool hasText = shown.find_first_not_of('\n') != std::string::npos;
  const CGFloat fitted = hasText ? textMessageLabel->sizeThatFits({textWidth, 10000}).height : 0;
  const CGFloat textHeight = hasText ? std::max(textHeightConstraint, fitted) : 0;
  // Centres the icon on the text: a height of 25 puts it 2.5 lower. The lower bound of 0 keeps it
  // from rising above the text's top when the text is shorter than the icon.
  mAttachmentImage->setFrame(
      CGRect{padding, y + std::max<CGFloat>(0, (textHeight - iconSide) / 2), iconSide, iconSide});
  textMessageLabel->setFrame(CGRect{textX, y, textWidth, textHeight});
  y += textHeight > 0 ? textHeight + padding : 0;
  // A message with nothing to show still gets a bubble 32 high.
  const CGFloat bubbleHeight = std::max<CGFloat>(y, 2 * padding + 16);
  messageContainerView->setFrame(CGRect{bubbleX, 24, bubbleWidth, bubbleHeight});
  // The tail fills the 10 points between bubble and circle: 328 to 338 on the own side at width
  // 390, 52 to 62 on the other.
  mPointingView->setFrame(CGRect{ownMessage_ ? bubbleX + bubbleWidth : bubbleX - 10, 24, 10, 20});
  const CGFloat timeTop = 24 + bubbleHeight + 2;
  // The time is 24 narrower than the bubble, and its alignment keeps it clear of the flag, which
  // sits at the opposite end of the line.
  textTimeStamp->setFrame(CGRect{bubbleX, timeTop, bubbleWidth - 24, 16});
  mFlagImage->setFrame(CGRect{ownMessage_ ? bubbleX : bubbleX + bubbleWidth - 16, timeTop, 16, 16});
  return std::max<CGFloat>(timeTop + 16 + padding, 58);
}

// Measuring also moves the views. Call it after configure() and once the cell has its final width,
// since the text wraps by it.
CGFloat ChatMessageCell::fittedHeight() { return place(); }

void ChatMessageCell::layoutSubviews() {
  platform::UITableViewCell::layoutSubviews();
  place();
}

LeftViewCell::LeftViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : ChatMessageCell(style, std::move(reuseIdentifier), false) {}

// The bubble's colours are set here and not in the constructor, so a cell needs this call before
// it is shown.
void LeftViewCell::awakeFromNib() {
  ChatMessageCell::awakeFromNib();
  messageContainerView->layer()->cornerRadius = 5;
  messageContainerView->setClipsToBounds(true);
  messageContainerView->setBackgroundColor(UIColor::white());
  textMessageLabel->setTextColor(chatTextColorReceived());
  // The icon is a template image, so it is painted in this tint.
  mAttachmentImage->setTintColor(chatTextColorReceived());
  contentView()->setBackgroundColor(UIColor::clear());
  setBackgroundColor(UIColor::clear());
}

void LeftViewCell::drawPointer() {
  // The constructor gives this view the same 10 by 20 size as place(), so the width is right even
  // before the first layout.
  const CGFloat w = mPointingView->bounds().width();
  // The upright edge lies at the right, against the bubble, and the tip points left to the circle.
  drawTail(*mPointingView, {{0, 0}, {w, 20}, {w, 0}}, UIColor::white());
}

void LeftViewCell::noFlag() { mFlagImage->setTintColor(UIColor::black()); }

RightViewCell::RightViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : ChatMessageCell(style, std::move(reuseIdentifier), true) {}

void RightViewCell::awakeFromNib() {
  ChatMessageCell::awakeFromNib();
  messageContainerView->setBackgroundColor(chatBubbleColorSent());
  textMessageLabel->setTextColor(chatTextColorSent());
  mAttachmentImage->setTintColor(chatTextColorSent());
  messageContainerView->layer()->cornerRadius = 5;
  messageContainerView->setClipsToBounds(true);
  contentView()->setBackgroundColor(UIColor::clear());
  setBackgroundColor(UIColor::clear());
}

void RightViewCell::drawPointer() {
  const CGFloat w = mPointingView->bounds().width();
  // Mirrors the left cell's tail: the upright edge is at x = 0, against the bubble, and the tip
  // points right.
  drawTail(*mPointingView, {{0, 0}, {w, 0}, {0, 20}}, chatBubbleColorSent());
}

void RightViewCell::noFlag() {
  if (auto image = mFlagImage->image()) {
    // The flag is already hidden here. configure() puts the red image back before it shows the
    // flag again, which undoes this template copy.
    mFlagImage->setImage(image->withRenderingMode(platform::UIImage::RenderingMode::alwaysTemplate));
  }
  mFlagImage->setTintColor(UIColor::white());
}

ChatHeaderView::ChatHeaderView(std::optional<std::string> reuseIdentifier)
    : platform::UITableViewHeaderFooterView(std::move(reuseIdentifier)),
      mBgView(std::make_shared<platform::UIView>(CGRect{0, 0, 390, 30})),
      mHeaderDateLabel(std::make_shared<platform::UILabel>(CGRect{145, 2, 100, 26})) {
  setFrame(CGRect{0, 0, 390, 30});
  mHeaderDateLabel->setFont(screenFont("Roboto-Medium", 13));
  mHeaderDateLabel->setTextAlignment(platform::NSTextAlignment::center);
  mHeaderDateLabel->setTextColor(appNavy());
  mHeaderDateLabel->setBackgroundColor(UIColor::white());
  mBgView->addSubview(mHeaderDateLabel);
  contentView()->addSubview(mBgView);
}

// Has to run before a table loads these views by name. The factories only construct them; the
// cells' colours follow in awakeFromNib().
void registerChatCellNibs() {
  platform::UINib::registerNib(LeftViewCell::reuseIdentifier, [](platform::UIResponder*) {
    return std::make_shared<LeftViewCell>(platform::UITableViewCell::Style::defaultStyle, std::nullopt);
  });
  platform::UINib::registerNib(RightViewCell::reuseIdentifier, [](platform::UIResponder*) {
    return std::make_shared<RightViewCell>(platform::UITableViewCell::Style::defaultStyle, std::nullopt);
  });
  platform::UINib::registerNib(ChatHeaderView::reuseIdentifier,
                               [](platform::UIResponder*) { return std::make_shared<ChatHeaderView>(std::nullopt); });
}

}  // namespace app
