// Support tickets with a photograph, walked through the program's screens against the study
// server: the new-ticket form hides the tab bar and a full-screen camera or photo library opens over
// it; back on the ticket list the bar shows again and "Raise a ticket" sits above it, whether the
// form was left with Back or with a sent ticket.
#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

#include "platform/foundation/data.h"
#include "platform/graphics/image.h"
#include "tests/e2e/participant_walk.h"
#include "tests/support/pixel_probe.h"

namespace e2e {
namespace {

using testing::HasSubstr;

class SupportTicketWalkTest : public ParticipantWalkTest {
 protected:
  static constexpr const char* email = "kim@example.org";
  static constexpr const char* password = "Secret#56";

  // How much of a strip across the middle of where "Raise a ticket" belongs, just above the tab
  // bar, shows the button's cyan in the step's picture (0 to 1).
  double buttonAboveTheTabBar(const std::string& step) const {
    std::ifstream file(picture(step), std::ios::binary);
    const platform::Data bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const auto image = platform::UIImage::fromData(bytes);
    if (!image) return 0;
    // The picture's points, whatever scale it was drawn at.
    const double points = image->size().width / 390;
    // The bar covers the bottom 83 points of the screen; the button stands 16 above it, 52 high.
    const double middle = image->size().height / points - 83 - 16 - 26;
    const platform::CGRect strip{90 * points, (middle - 4) * points, 30 * points, 8 * points};
    const int cyan = testing_support::pixelsNear(*image, strip, {0, 160, 194, 255}, 12);
    const double all = strip.width() * strip.height() * image->scale() * image->scale();
    return cyan / all;
  }
};

TEST_F(SupportTicketWalkTest, TheListsButtonSitsAboveTheTabBarAfterAFormWithAPhotograph) {
  enrolThroughTheServer(email, password);
  std::vector<std::string> script = firstStart(email, password);
  for (const std::string& line : std::vector<std::string>{
           "tap #sideMenuBtn", "wait-for Settings", "tap Settings", "wait-for Support", "tap Support",
           "wait-for Raise a ticket", snapshot("support-1-list"),
           // A photograph from the camera, then Back without sending.
           "tap Raise a ticket", "wait-for #titleField", "type #titleField Camera photograph",
           "tap #uploadAttachmentBtn", "alert Camera", "wait-for Take Picture", "tap Take Picture",
           "wait-for Use Photo", "tap Use Photo", "wait-for Change the photograph", "tap #backBtn",
           "wait-for Raise a ticket", snapshot("support-2-list-after-back"),
           // A photograph from the library, sent.
           "tap Raise a ticket", "wait-for #titleField", "type #titleField Reminder came twice",
           "type #descriptionField Two reminders arrived this morning.", "tap #uploadAttachmentBtn",
           "alert Gallery", "wait-for #photoLibraryGrid", "tap #libraryPhoto2", "wait-for Change the photograph",
           "tap Submit", "wait-for we have received your ticket", "alert OK", "wait-for Reminder came twice",
           snapshot("support-3-list-after-submit")}) {
    script.push_back(line);
  }
  ASSERT_EQ(walk(lines(script)), 0) << output;

  for (const char* step : {"support-1-list", "support-2-list-after-back", "support-3-list-after-submit"}) {
    EXPECT_THAT(printedAt(step), HasSubstr("[Calendar]")) << step;
    EXPECT_GT(buttonAboveTheTabBar(step), 0.9) << step << ": \"Raise a ticket\" lies under the tab bar";
  }
  EXPECT_THAT(printedAt("support-3-list-after-submit"), HasSubstr("Two reminders arrived this morning."));
  const auto tickets = storedRecords("ticket");
  ASSERT_EQ(tickets.size(), 1u) << "Back sent nothing";
  EXPECT_EQ(tickets[0].value("title", ""), "Reminder came twice");
  // The server files a JPEG it was sent under a name of its own that ends as such.
  EXPECT_THAT(tickets[0].value("attachment", ""), testing::EndsWith(".jpg"))
      << "the library's photograph went with the ticket";
}

}  // namespace
}  // namespace e2e
