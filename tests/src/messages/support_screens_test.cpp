/*
 * Drives the ticket list and the ticket form as a user would and checks what they show, what they
 * send and under which request header. A test scripts the back end's reply for a path first, then
 * taps, waits for the screen's reply and reads the views and the recorded requests. The list is
 * pushed over the root, and the form is looked up on top of the same navigation stack. The global
 * isFromSideMenu is shared with the screens, so the tests that need it set it before opening the
 * list.
 */
#include <gmock/gmock.h>

#include "platform/media/camera_feed.h"
#include "platform/security/base64.h"
#include "platform/ui/rendering/text_drawing.h"
#include "src/base/navigation_flags.h"
#include "src/messages/create_ticket_view_controller.h"
#include "src/messages/support_view_controller.h"
#include "tests/src/messages/messages_screen_test.h"

namespace app {
namespace {

using testing_support::ScriptedReply;

// The second record has neither description, attachment nor ticketId, so a count of two rows also
// shows that a ticket with missing keys is still listed.
constexpr const char* twoTickets = R"({"data":[
  {"title":"Camera does not open","description":"It stays black","attachment":"suggestionTicket/7/t1.jpg","ticketId":1},
  {"title":"No description"}]})";

class SupportScreensTest : public MessagesScreenTest {
 protected:
  // The list's reply must be scripted before this call, because the wait for it is part of opening
  // the list.
  std::shared_ptr<SupportViewController> openList() {
    auto list = pushOverRoot<SupportViewController>("Support", "SupportViewController");
    awaitReply(*list);
    return list;
  }
  // Gives null when the top controller is of another type, so callers assert the result before
  // they use it. The lookup is made anew on each call and follows the stack as it changes.
  std::shared_ptr<CreateTicketViewController> topForm() const {
    return std::dynamic_pointer_cast<CreateTicketViewController>(navigation->topViewController());
  }
  // A failed ASSERT leaves only this helper: the failure is recorded with the query, settle is
  // skipped and the calling test goes on.
  void tap(const std::string& query) {
    ASSERT_TRUE(driver.tap(query)) << query;
    settle();
  }
};

TEST_F(SupportScreensTest, TheListShowsTheTicketsAndOpensOneReadOnlyWithItsAttachment) {
  backEnd.reply("GET", "suggestionTicket/getAllSuggestionTicket", ScriptedReply(200, twoTickets));
  // A real JPEG of 32 by 24 pixels is encoded here because the form has to decode the bytes into
  // an image further down.
  const auto jpeg = platform::UIImage::withCGImage(platform::generatedCameraFrame(32, 24))->jpegData(0.9);
  backEnd.reply("GET", "suggestionTicket/getTicketAttachment",
                ScriptedReply(200, std::string(jpeg.begin(), jpeg.end())).typed("image/jpeg"));
  isFromSideMenu = true;
  auto list = openList();
  EXPECT_EQ(backEnd.requests().front().query.find("userId")->second, "7");
  ASSERT_EQ(list->tableView->numberOfRows(0), 2);
  EXPECT_TRUE(list->noDataFoundLbl->isHidden());
  EXPECT_TRUE(showsText("It stays black"));

  // Row 0 is the ticket with an attachment path, which is why the form makes a request of its own
  // that can be awaited.
  list->tableView->simulateTapRow({0, 0});
  settle();
  auto form = topForm();
  ASSERT_TRUE(form);
  awaitReply(*form);
  EXPECT_EQ(form->titleHeadingLbl->text(), "Camera does not open");
  EXPECT_FALSE(form->titleField->isEnabled());
  EXPECT_FALSE(form->descriptionField->isEditable);
  EXPECT_TRUE(form->newTicketBn->isHidden());
  // The attachment request is the latest one by now, and its imagePath is the ticket's attachment
  // value unchanged.
  EXPECT_EQ(backEnd.requests().back().query.find("imagePath")->second, "suggestionTicket/7/t1.jpg");
  // Polled on the main loop instead of read once, so the check also holds when the image is set
  // some turns after the reply.
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return form->attachmentsImgView->image() != nullptr; }));
  EXPECT_FALSE(driver.isVisible(*form->uploadAttachmentBtn));
  EXPECT_LE(form->attachmentsImgView->frame().minY(), form->uploadLbl->frame().maxY() + 10)
      << "the photograph takes the place of the hidden button";

  tap("#backBtn");
  awaitReply(*list);
  // The three are the first list load, the attachment and the second list load.
  EXPECT_EQ(backEnd.requests().size(), 3u) << "the list loads again when it reappears";
}

TEST_F(SupportScreensTest, AFiledTicketShowsItsLongTitleWholeAndItsHeadingCut) {
  const std::string title = "The reminder for the weekly itch survey arrives twice every Monday morning and again at noon";
  // The title is spliced into the JSON without escaping, so it must contain no quotation mark or
  // backslash.
  backEnd.reply("GET", "suggestionTicket/getAllSuggestionTicket",
                ScriptedReply(200, R"({"data":[{"title":")" + title + R"(","description":"Both at 8:00"}]})"));
  isFromSideMenu = true;
  auto list = openList();
  list->tableView->simulateTapRow({0, 0});
  settle();
  auto form = topForm();
  ASSERT_TRUE(form);

  // The field keeps the title, disabled, and a text view shows all of it, tall enough for every
  // line, with the description below it.
  EXPECT_EQ(form->titleField->text(), title);
  EXPECT_FALSE(form->titleField->isEnabled());
  auto shown = form->readOnlyTitleView;
  ASSERT_TRUE(driver.isVisible(*shown));
  EXPECT_EQ(shown->text(), title);
  EXPECT_FALSE(shown->isEditable);
  const platform::CGRect box = shown->frame();
  // Asks the view what height its text needs at the width it was given; a smaller frame would cut
  // off the last lines.
  EXPECT_GE(box.height(), shown->sizeThatFits({box.width(), 0}).height);
  EXPECT_GT(box.height(), form->titleField->frame().height()) << "more than one line";
  // With the next check this fixes the order from top to bottom: title box, description label,
  // description view, none overlapping the one before.
  EXPECT_GE(form->descriptionLbl->frame().minY(), box.maxY());
  EXPECT_GE(form->descView->frame().minY(), form->descriptionLbl->frame().maxY());

  // The heading shows as much as two lines hold and says with an ellipsis that more follows.
  const auto heading = platform::labelLayout(*form->titleHeadingLbl, form->titleHeadingLbl->bounds());
  // An ASSERT, because the next line takes the last of these lines and would have nothing to read
  // in an empty layout.
  ASSERT_EQ(heading.lines.size(), 2u);
  // The ellipsis is the single character U+2026, not three full stops.
  EXPECT_TRUE(heading.lines.back().fragments.back().text.ends_with("\u2026"));

  // A new ticket keeps the one-line field.
  tap("#backBtn");
  // Going back makes the list load again, and that reply has to be in before the next tap.
  awaitReply(*list);
  tap("#addEventBtn");
  ASSERT_TRUE(topForm());
  EXPECT_TRUE(driver.isVisible(*topForm()->titleField));
  EXPECT_FALSE(driver.isVisible(*topForm()->readOnlyTitleView));
}

TEST_F(SupportScreensTest, AnEmptyListShowsItsLabelAndFailuresTheirAlert) {
  struct Case {
    ScriptedReply reply;
    const char* alert;
  };
  // The second case reports its failure inside the body of a 200 reply, so the status alone does
  // not tell success from failure. The third cuts a good reply short.
  const Case cases[] = {
      {ScriptedReply(200, R"({"data":[]})"), "(no alert)"},
      {ScriptedReply(200, R"({"error":{"code":401,"message":"Token expired"}})"), "Please login again"},
      {ScriptedReply(200, twoTickets).droppedAfter(10), "Please check network connection"},
  };
  for (const auto& c : cases) {
    backEnd.reply("GET", "suggestionTicket/getAllSuggestionTicket", c.reply);
    auto list = openList();
    // An alert without a title yields an empty string, which differs from "(no alert)", so it
    // cannot pass for the absence of an alert.
    EXPECT_EQ(driver.currentAlert() ? driver.alert()->title.value_or("") : "(no alert)", c.alert);
    if (!driver.currentAlert()) {
      EXPECT_FALSE(list->noDataFoundLbl->isHidden());
      EXPECT_TRUE(list->tableView->isHidden());
    } else {
      // An alert left standing would be found again by the next round's check.
      dismissAlert();
    }
  }
}

TEST_F(SupportScreensTest, ANewTicketIsCheckedSentAndConfirmed) {
  backEnd.reply("GET", "suggestionTicket/getAllSuggestionTicket", ScriptedReply(200, R"({"data":[]})"));
  isFromSideMenu = true;
  auto list = openList();
  tap("#addEventBtn");
  auto form = topForm();
  ASSERT_TRUE(form);
  EXPECT_EQ(form->titleHeadingLbl->text(), "New Ticket");

  // Both fields are empty here and the title is reported first; with the title filled in, the same
  // button reports the description.
  tap("#newTicketBn");
  EXPECT_EQ(alertTitle(), "Please enter Title");
  dismissAlert();
  ASSERT_TRUE(driver.type("#titleField", "App freezes"));
  tap("#newTicketBn");
  EXPECT_EQ(alertTitle(), "Please enter Description");
  dismissAlert();
  ASSERT_TRUE(driver.type("#descriptionField", "On the photo step"));

  tap("#uploadAttachmentBtn");
  EXPECT_EQ(alertTitle(), "Select Option");
  ASSERT_TRUE(driver.tapAlertButton("Gallery"));
  settle();
  auto picker = std::dynamic_pointer_cast<platform::UIImagePickerController>(form->presentedViewController());
  ASSERT_TRUE(picker);
  picker->simulatePickFromLibrary();
  settle();
  EXPECT_FALSE(form->attachmentsImgView->isHidden());
  EXPECT_FALSE(form->selBodyImg.empty());
  EXPECT_TRUE(driver.isVisible(*form->uploadAttachmentBtn));
  EXPECT_EQ(form->uploadAttachmentBtn->currentTitle(), changePhotographTitle) << "never an empty button";
  EXPECT_GE(form->attachmentsImgView->frame().minY(), form->uploadAttachmentBtn->frame().maxY());

  // A refusal also arrives as a 200 reply: isSuccess is false and responseMessage becomes the
  // alert's title.
  backEnd.reply("POST", "suggestionTicket/saveSuggestionTicket",
                ScriptedReply(200, R"({"data":{"isSuccess":false,"responseMessage":"One open ticket at a time"}})"));
  tap("#newTicketBn");
  awaitReply(*form);
  EXPECT_EQ(alertTitle(), "One open ticket at a time");
  dismissAlert();
  const auto sent = backEnd.requests().back();
  ASSERT_TRUE(sent.json);
  EXPECT_EQ((*sent.json)["title"], "App freezes");
  EXPECT_EQ((*sent.json)["description"], "On the photo step");
  EXPECT_EQ((*sent.json)["attachment"], form->selBodyImg);
  // Decodes the sent text back to bytes and the bytes to an image, which proves that the
  // attachment is a complete picture in base64 and not just some text.
  EXPECT_TRUE(platform::UIImage::fromData(*platform::base64Decode((*sent.json)["attachment"].get<std::string>())));

  backEnd.reply("POST", "suggestionTicket/saveSuggestionTicket",
                ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})"));
  // Nothing is typed again, so this Submit passes the field checks only because the form kept its
  // input after the refusal.
  tap("#newTicketBn");
  awaitReply(*form);
  // On success the alert has the app's own text, not the "Saved" of the reply.
  EXPECT_EQ(alertTitle(),
            "Thank you, we have received your ticket. We aim to provide a response within 7 business days.");
  dismissAlert();
  EXPECT_EQ(navigation->topViewController(), list);
  EXPECT_FALSE(isFromSideMenu);
}

// A ticket Submitted again after its reply was lost carries the key of the first Submit, so the back
// end files it once, a photograph picked from the library meanwhile too; the app never sends it
// again by itself. The form left while the ticket is in doubt, the same ticket on a form opened anew
// goes under that key too; the ticket after an accepted one is another under a key of its own.
TEST_F(SupportScreensTest, ATicketKeepsItsKeyWhileInDoubtAndTheTicketAfterAnAcceptedOneTakesAnother) {
  backEnd.reply("GET", "suggestionTicket/getAllSuggestionTicket", ScriptedReply(200, R"({"data":[]})"));
  auto list = openList();
  // Needs the list to be on top, and waits for it first because it loads again whenever it
  // reappears. Afterwards an accepted ticket has led back to the list, while a lost reply leaves
  // the form open.
  const auto submitNewTicket = [&](ScriptedReply reply) {
    awaitReply(*list);
    tap("#addEventBtn");
    auto form = topForm();
    ASSERT_TRUE(form);
    ASSERT_TRUE(driver.type("#titleField", "App freezes"));
    ASSERT_TRUE(driver.type("#descriptionField", "On the photo step"));
    backEnd.reply("POST", "suggestionTicket/saveSuggestionTicket", std::move(reply));
    tap("#newTicketBn");
    awaitReply(*form);
    dismissAlert();
  };
  const ScriptedReply saved(200, R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})");
  submitNewTicket(ScriptedReply().closedWithoutReply());
  tap("#uploadAttachmentBtn");
  ASSERT_TRUE(driver.tapAlertButton("Gallery"));
  settle();
  auto picker = std::dynamic_pointer_cast<platform::UIImagePickerController>(topForm()->presentedViewController());
  ASSERT_TRUE(picker);
  picker->simulatePickFromLibrary();
  settle();
  // The reply scripted for the first Submit still stands, so this one goes unanswered too and the
  // form stays open for the back button.
  tap("#newTicketBn");
  awaitReply(*topForm());
  dismissAlert();
  tap("#backBtn");
  // Same title and description but no photograph this time, and the key is still expected to be
  // the first one.
  submitNewTicket(saved);
  submitNewTicket(saved);

  std::vector<std::string> keys;
  for (const auto& request : backEnd.requests()) {
    // A POST without the header is recorded as an empty string, so it still counts and then fails
    // the length check below.
    if (request.method == "POST") keys.push_back(request.headers.value("Idempotency-Key").value_or(""));
  }
  ASSERT_EQ(keys.size(), 4u) << "each Submit sent once";
  // Without this check, four missing headers would satisfy the equalities that follow.
  EXPECT_EQ(keys[0].size(), 32u);
  EXPECT_EQ(keys[1], keys[0]) << "Submit again on the form, back from the library";
  EXPECT_EQ(keys[2], keys[0]) << "the same ticket on a form opened anew after leaving the first";
  // The text is the same as in the ticket before, so the acceptance in between is what must bring
  // the new key.
  EXPECT_NE(keys[3], keys[2]) << "the ticket after an accepted one";
}

}  // namespace
}  // namespace app
