/*
 * Runs a chat screen: it builds the views, gets a chat user signed in, listens to the message
 * store and shows the messages by day. Each snapshot replaces the held documents, is regrouped
 * into the timeline and reloads the table. Drawing the rows gathers the ids of messages without a
 * read mark, which are written back once the reload completes. The table callbacks look messages
 * up in the timeline, so an index path means something only against the timeline now held.
 * Appearing starts the listening, and disappearing removes the listener.
 */
#include "src/messages/chat_view_controller.h"

#include "platform/foundation/log.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/application_notifications.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/nib.h"
#include "platform/ui/storyboard.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/base/styling_layout.h"
#include "src/components/custom_web_view_controller.h"
#include "src/base/chat_badge.h"
#include "src/app/participant_header.h"
#include "src/messages/chat_availability.h"
#include "src/messages/chat_cells.h"
#include "src/base/chat_documents.h"
#include "src/base/chat_message_store.h"
#include "src/components/table_view_extensions.h"
#include "src/base/hex_color.h"
#include "src/base/screen_routing.h"
#include "src/network/chat_sign_in.h"
#include "src/base/session_store.h"
#include "src/components/screen_request.h"
#include "src/messages/notification_texts.h"

namespace app {

using platform::CGFloat;
using platform::CGRect;
using platform::Log;
using platform::UIColor;

namespace {

// The height the first layout is drawn for; placeComposer later works from the safe area's bottom
// instead.
constexpr CGFloat screenHeight = 844;
constexpr CGFloat tableTop = 170;
// The space above and below the text input, so an input 44 high makes a bar of 44 + 2 * 10 = 64.
constexpr CGFloat composerPadding = 10;

}  // namespace

// Lays the screen out for a width of 390 before any real bounds are known. With the 64-high bar at
// the bottom the table gets 844 - 170 - 64 = 610, the same sum placeComposer does later with the
// real bottom edge.
void ChatViewController::loadView() {
  auto top = makeHeaderScreen("Chat with the study team");
  setView(top.root);
  navMenuBtn = top.sideMenuBtn;
  notificationBtn = top.notificationBtn;
  imageShadowView = top.header.imageShadowView;
  userImageView = top.header.userImageView;
  usernameLbl = top.header.usernameLbl;
  welcomeLbl = top.header.welcomeLbl;
  mChatTableView = std::make_shared<platform::UITableView>(CGRect{0, tableTop, 390, screenHeight - tableTop - 64});
  mChatTableView->setAccessibilityIdentifier("mChatTableView");
  mChatMessageView = std::make_shared<platform::UIView>(CGRect{0, screenHeight - 64, 390, 64});
  mChatMessageView->setBackgroundColor(UIColor::white());
  imageBtn = makeButton(CGRect{6, 12, 52, 40}, "Photo", "imageBtn");
  attachmentBtn = makeButton(CGRect{60, 12, 40, 40}, "File", "attachmentBtn");
  chatTextView = platform::GrowingTextView::make(CGRect{104, composerPadding, 210, 44});
  chatTextView->textView()->setAccessibilityIdentifier("chatTextView");
  chatTextView->setPlaceholder("Type a message");
  chatTextView->setFont(screenFont("Roboto-Regular", 16));
  mChatSendButton = makeButton(CGRect{318, 12, 66, 40}, "Send", "mChatSendButton");
  for (const auto& button : {imageBtn, attachmentBtn, mChatSendButton}) {
    button->setTitleColor(appNavy(), platform::UIControlStateNormal);
    mChatMessageView->addSubview(button);
  }
  mChatMessageView->addSubview(chatTextView);
  chatStatusLbl = makeLabel(CGRect{24, tableTop + 40, 342, 72}, "", "chatStatusLbl");
  chatStatusLbl->setTextAlignment(platform::NSTextAlignment::center);
  chatStatusLbl->setFont(screenFont("Roboto-Regular", 16));
  chatStatusLbl->setTextColor(appNavy());
  chatRetryBtn = makeButton(CGRect{145, tableTop + 124, 100, 40}, "Retry", "chatRetryBtn");
  chatRetryBtn->setBackgroundColor(appCyan());
  top.root->addSubview(mChatTableView);
  // Added after the table so that the words and Retry lie over it.
  top.root->addSubview(chatStatusLbl);
  top.root->addSubview(chatRetryBtn);
  top.root->addSubview(mChatMessageView);
  // Hides both until a failed token request gives them words.
  showChatStatus(std::nullopt);
}

void ChatViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  readStartUpValue();
  chatTextView->setDelegate(sharedAs<ChatViewController>());
  // The observer and the gesture keep their closures for as long as they live, so these hold the
  // screen weakly; a strong pointer in the gesture's closure would keep the screen alive through
  // its own table.
  std::weak_ptr<ChatViewController> weak = sharedAs<ChatViewController>();
  observeBackground_ = platform::NotificationCenter::defaultCenter().addObserver(
      platform::UIApplicationDidEnterBackgroundNotification, nullptr, [weak](const platform::Notification&) {
        auto self = weak.lock();
        if (!self) return;
        Log::info("App moved to background!");
        self->hideKeyboard();
      });
  configureView();
  longPress_ = std::make_shared<platform::UILongPressGestureRecognizer>();
  // A press has to last a full second, which keeps flagging apart from the tap that didSelectRowAt
  // handles.
  longPress_->minimumPressDuration = 1.0;
  longPress_->delegate = sharedAs<ChatViewController>();
  longPress_->addTarget(this, [weak](platform::UIGestureRecognizer& recognizer) {
    if (auto self = weak.lock()) self->handleLongPress(recognizer);
  });
  mChatTableView->addGestureRecognizer(longPress_);
  auto self = sharedAs<ChatViewController>();
  navMenuBtn->addTarget(self, &ChatViewController::openSideMenu, platform::UIControlEventTouchUpInside);
  notificationBtn->addTarget(self, &ChatViewController::openNotifications, platform::UIControlEventTouchUpInside);
  imageBtn->addTarget(self, &ChatViewController::imageAction, platform::UIControlEventTouchUpInside);
  attachmentBtn->addTarget(self, &ChatViewController::attachmentAction, platform::UIControlEventTouchUpInside);
  mChatSendButton->addTarget(self, &ChatViewController::sendAction, platform::UIControlEventTouchUpInside);
  chatRetryBtn->addTarget(self, &ChatViewController::retryChatSignIn, platform::UIControlEventTouchUpInside);
}

// Sets isShown_ before anything can sign in, because the sign-in's callback starts the listener
// only when it is set. Passing on the bar's present height keeps a composer that grew with its
// text at that size when the screen comes back.
void ChatViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  isShown_ = true;
  hideLoader(view());
  configureView();
  placeComposer(mChatMessageView->frame().height());
  signInIfNeeded();
}

void ChatViewController::hideKeyboard() { view()->endEditing(true); }

void ChatViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  isShown_ = false;
  hideKeyboard();
  // Stops the snapshots but keeps the documents and the timeline, so the messages already shown
  // are still there when the screen returns, before a new snapshot arrives.
  if (listener) listener->remove();
}

void ChatViewController::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  hideKeyboard();
  if (listener) listener->remove();
}

// The realtime database's start-up record belongs to another user; only that it was read is
// logged, never its value.
void ChatViewController::readStartUpValue() {
  ref = platform::Database::database().reference();
  // A single read, not a subscription, so there is nothing to remove when the screen goes.
  ref->child("user_1").observeSingleEvent([](const nlohmann::json& value) {
    if (value.is_object()) Log::info("Chat: the start-up record was read");
  });
}

// Runs at load and again on each appearance, so it may only set things, not add them: a subview or
// a button target added here would pile up with every visit.
void ChatViewController::configureView() {
  // The cells first: the table must be able to dequeue them whatever the header finds.
  mChatTableView->rowHeight = platform::UITableView::automaticDimension;
  mChatTableView->setBackgroundColor(colorFromHexString("F6F8FB"));
  mChatTableView->setTableFooterView(std::make_shared<platform::UIView>());
  mChatTableView->separatorStyle = platform::UITableView::SeparatorStyle::none;
  mChatTableView->registerNib(platform::UINib::named(RightViewCell::reuseIdentifier), RightViewCell::reuseIdentifier);
  mChatTableView->registerNib(platform::UINib::named(LeftViewCell::reuseIdentifier), LeftViewCell::reuseIdentifier);
  // Without its nib the factory gives null, so viewForHeaderInSection has to allow for a missing
  // header.
  mChatTableView->registerHeaderFooter(ChatHeaderView::reuseIdentifier, [](const std::string&) {
    auto nib = platform::UINib::named(ChatHeaderView::reuseIdentifier);
    return nib ? nib->instantiate<platform::UITableViewHeaderFooterView>() : nullptr;
  });
  auto self = sharedAs<ChatViewController>();
  // The controller has many bases; the casts pick the one each setter takes.
  mChatTableView->setDataSource(std::static_pointer_cast<platform::UITableViewDataSource>(self));
  mChatTableView->setDelegate(std::static_pointer_cast<platform::UITableViewDelegate>(self));
  chatTextView->setDelegate(self);
  applyParticipantHeader(ParticipantHeader{imageShadowView, userImageView, usernameLbl, welcomeLbl}, 20);
}

// A chat user who is already signed in needs no token, so the listener starts straight away.
// Otherwise withChatUser gets no next action, since its own sign-in callback starts the listener.
void ChatViewController::signInIfNeeded() {
  if (ChatMessageStore::chatUser()) {
    showChatStatus(std::nullopt);
    return listenForMessages();
  }
  withChatUser(nullptr);
}

// `next` may be null when only the sign-in is wanted. The check for a chat user comes first on
// every pass, so the alert's Retry, which calls this again with the same `next`, runs it at once
// if a sign-in succeeded in the meantime.
void ChatViewController::withChatUser(std::function<void(ChatViewController&)> next) {
  if (ChatMessageStore::chatUser()) {
    if (next) next(*this);
    return;
  }
  const std::string session = SessionStore::accessToken();
  if (session.empty()) {
    Log::info("Chat: nobody is signed in; the chat stays signed out");
    return;
  }
  requestForScreen<ChatViewController, ChatTokenModel>(
      sharedAs<ChatViewController>(), chatTokenStart(), &decodeChatToken,
      [session, next](ChatViewController& screen, const ChatTokenModel& reply) {
        std::weak_ptr<ChatViewController> weak = screen.sharedAs<ChatViewController>();
        // The session read before the request goes along with the token, not whatever is stored
        // when the reply comes, so the two belong to the same asking.
        signInWithChatToken(session, reply.data.chatToken, [weak, next] {
          auto self = weak.lock();
          if (!self) return;
          self->showChatStatus(std::nullopt);
          // Only a shown screen listens; a sign-in that ends after the screen left starts nothing.
          if (self->isShown_) self->listenForMessages();
          if (next) next(*self);
        });
      },
      // The typed text stays in the input; Retry, the next appearance, Send, Photo or File asks again.
      [next](ChatViewController& screen, const RequestFailure& failure) {
        const std::string words = chatUnavailableWords(failure);
        screen.showChatStatus(words);
        // signInIfNeeded and retryChatSignIn pass no `next`, so for them the words over the
        // timeline are all that appears.
        if (!next) return;
        std::weak_ptr<ChatViewController> weak = screen.sharedAs<ChatViewController>();
        showAlertWithTwoActions(words, "", "OK", nullptr, "Retry", [weak, next] {
          if (auto self = weak.lock()) self->withChatUser(next);
        });
      });
}

void ChatViewController::retryChatSignIn() { withChatUser(nullptr); }

// The optional decides what is visible, not the text in it: words that are present but empty would
// still show Retry.
void ChatViewController::showChatStatus(const std::optional<std::string>& words) {
  chatStatusLbl->setText(words.value_or(""));
  chatStatusLbl->setHidden(!words);
  chatRetryBtn->setHidden(!words);
}

void ChatViewController::listenForMessages() {
  std::weak_ptr<ChatViewController> weak = sharedAs<ChatViewController>();
  // Drops the earlier registration first, so that repeated appearances leave one listener feeding
  // the table rather than several.
  if (listener) listener->remove();
  listener = ChatMessageStore::listen(
      [weak](const std::optional<platform::QuerySnapshot>& snapshot, const std::optional<std::string>& error) {
        auto self = weak.lock();
        if (!self) return;
        // A call without a snapshot leaves the table as it is.
        if (!snapshot) {
          Log::info("Chat: the listener brought no snapshot: " + error.value_or("no reason"));
          return;
        }
        // A snapshot carries the whole result, not just the changes, so it replaces the documents
        // and the sections are built anew from it.
        self->documents = snapshot->documents;
        self->groupMessagesByDay();
      });
}

// Groups into a local value and moves it in only when it has a day, so a grouping with none leaves
// the timeline and the table as they are. The read marks wait for the reload to complete because
// cellForRowAt fills documentIdsArray while the rows are drawn; marking earlier would miss the
// messages just shown.
void ChatViewController::groupMessagesByDay() {
  if (!documents) return;
  auto grouped = ChatTimeline::group(*documents);
  if (grouped.empty()) return;
  timeline = std::move(grouped);
  std::weak_ptr<ChatViewController> weak = sharedAs<ChatViewController>();
  reloadDataWithCompletion(*mChatTableView, [weak] {
    if (auto self = weak.lock()) self->markMessagesRead();
  });
  scrollToBottomAfterDelay();
}

void ChatViewController::scrollToBottomAfterDelay() {
  std::weak_ptr<platform::UITableView> table = mChatTableView;
  // Scrolls 0.2 seconds later on the main loop rather than in the middle of the reload. The screen
  // may be gone by then, hence the weak pointer to the table.
  platform::RunLoop::main().postAfter(0.2, [table] {
    if (auto alive = table.lock()) scrollToBottom(alive);
  });
}

void ChatViewController::markMessagesRead() {
  if (documentIdsArray.empty()) return;
  // The batch works from a copy, since drawing more rows can add to documentIdsArray before the
  // answer arrives.
  const std::vector<std::string> committing = documentIdsArray;
  std::weak_ptr<ChatViewController> weak = sharedAs<ChatViewController>();
  ChatMessageStore::markRead(committing, [weak, committing](bool committed) {
    auto self = weak.lock();
    if (!self || !committed) return;
    // Written ids go; ids gathered while the batch was on its way wait for the next one.
    auto& ids = self->documentIdsArray;
    // Each committed id takes out one entry, so repeats from a row drawn twice go as well: with
    // {a, a} committed and {a, a, b} gathered, {b} is left. After a failed write nothing is
    // erased, and the ids go with the next batch.
    for (const auto& id : committing) {
      if (auto found = std::find(ids.begin(), ids.end(), id); found != ids.end()) ids.erase(found);
    }
    auto tabs = self->tabBarController();
    // The badge changes only after the write is committed, and only if the screen sits in a tab
    // bar that has a chat item.
    if (auto item = tabs ? chatTabItem(tabs->tabBar()) : nullptr) {
      item->badgeValue = "";
      item->badgeColor = UIColor::clear();
    }
  });
}

// There are no sections until the first snapshot. After that the count comes from the timeline,
// which can hold fewer messages than `documents`.
int ChatViewController::numberOfSections(platform::UITableView&) {
  return documents ? static_cast<int>(timeline.sortedArray.size()) : 0;
}

// Checks the same bounds as ChatTimeline::document, so a row counted here can be looked up there.
int ChatViewController::numberOfRowsInSection(platform::UITableView&, int section) {
  if (!documents || section < 0 || static_cast<std::size_t>(section) >= timeline.sortedArray.size()) return 0;
  const auto day = timeline.documentsSortedByDate.find(timeline.sortedArray[static_cast<std::size_t>(section)]);
  return day == timeline.documentsSortedByDate.end() ? 0 : static_cast<int>(day->second.size());
}

namespace {

// The participant's own messages show on the right, and only while a chat user is signed in.
bool isOwnMessage(const nlohmann::json& fields) {
  const auto user = ChatMessageStore::chatUser();
  return user && textField(fields, "userId") == user->uid;
}

}  // namespace

std::shared_ptr<platform::UITableViewCell> ChatViewController::cellForRowAt(platform::UITableView& table,
                                                                            platform::IndexPath indexPath) {
  const auto* document = timeline.document(indexPath.section, indexPath.row);
  const auto date = document ? createdAt(document->data) : std::nullopt;
  // The table needs a cell for each row it counted, so this returns one on every path. A message
  // without a userId is still a counted row: it gets a blank cell here and height 0 in
  // heightForRowAt, and the two tests must stay alike.
  if (!document || !date || !document->data.contains("userId")) return std::make_shared<platform::UITableViewCell>();
  // A message needs a read mark while it has no isRead field at all; the field's value is not
  // looked at. Drawing the row again before the write gathers its id again, which markMessagesRead
  // allows for.
  if (!document->data.contains("isRead")) documentIdsArray.push_back(document->documentID);
  const bool own = isOwnMessage(document->data);
  auto cell = table.dequeueReusableCell<ChatMessageCell>(
      own ? RightViewCell::reuseIdentifier : LeftViewCell::reuseIdentifier, indexPath);
  if (!cell) return std::make_shared<platform::UITableViewCell>();
  cell->configure(document->data, chatTimeOfDay(*date));
  return cell;
}

// Measures with one kept cell for each side instead of building a cell for every row. The width is
// set before the text is filled in and measured, because the height depends on where the lines
// wrap.
CGFloat ChatViewController::heightForRowAt(platform::UITableView& table, platform::IndexPath indexPath) {
  const auto* document = timeline.document(indexPath.section, indexPath.row);
  if (!document || !createdAt(document->data) || !document->data.contains("userId")) return 0;
  // Each row is measured by the cell that will show it: an own message's text ends in a line break.
  const bool own = isOwnMessage(document->data);
  auto& sizing = own ? ownSizingCell_ : otherSizingCell_;
  if (!sizing && own) sizing = std::make_shared<RightViewCell>(platform::UITableViewCell::Style::defaultStyle, std::nullopt);
  // Still empty here only for the other side's cell, since an own one was made just above.
  if (!sizing) sizing = std::make_shared<LeftViewCell>(platform::UITableViewCell::Style::defaultStyle, std::nullopt);
  sizing->setFrame(CGRect{0, 0, table.bounds().width(), 80});
  sizing->configure(document->data, "");
  return sizing->fittedHeight();
}

CGFloat ChatViewController::heightForHeaderInSection(platform::UITableView&, int) { return 30; }

std::shared_ptr<platform::UIView> ChatViewController::viewForHeaderInSection(platform::UITableView& table,
                                                                             int section) {
  auto header =
      std::dynamic_pointer_cast<ChatHeaderView>(table.dequeueReusableHeaderFooterView(ChatHeaderView::reuseIdentifier));
  // The cast gives null for a missing header or one of another class, and that null is returned as
  // it is.
  if (!header || section < 0 || static_cast<std::size_t>(section) >= timeline.sortedArray.size()) return header;
  header->mBgView->setBackgroundColor(colorFromHexString("F6F8FB"));
  const std::string& day = timeline.sortedArray[static_cast<std::size_t>(section)];
  // Both texts come from chatDayKey, so comparing them compares days in the same format and time
  // zone.
  header->mHeaderDateLabel->setText(day == chatDayKey(platform::Date::now()) ? "Today" : day);
  header->mHeaderDateLabel->layer()->cornerRadius = 15;
  header->mHeaderDateLabel->setClipsToBounds(true);
  return header;
}

void ChatViewController::didSelectRowAt(platform::UITableView&, platform::IndexPath indexPath) {
  const auto* document = timeline.document(indexPath.section, indexPath.row);
  if (!document) return;
  if (const auto image = textField(document->data, "imgPath"); image && !image->empty()) openAddress(image);
  // A file is recognised by its attachmentName, while the address opened is its attachmentPath.
  if (const auto name = textField(document->data, "attachmentName"); name && !name->empty()) {
    openAddress(textField(document->data, "attachmentPath"));
  }
}

// Shows the address in a full-screen web page. If the storyboard or its page cannot be made,
// nothing is presented.
void ChatViewController::openAddress(const std::optional<std::string>& url) {
  auto storyboard = platform::UIStoryboard::named(CustomWebViewController::storyboardName);
  auto page = storyboard
                  ? storyboard->instantiateViewController<CustomWebViewController>(CustomWebViewController::identifier)
                  : nullptr;
  if (!page) return;
  page->url = url;
  page->modalPresentationStyle = platform::UIModalPresentationStyle::fullScreen;
  present(page, true);
}

void ChatViewController::handleLongPress(platform::UIGestureRecognizer& recognizer) {
  // One press is reported several times, as it begins, changes and ends; acting on the beginning
  // alone asks the question once.
  if (recognizer.state() != platform::UIGestureRecognizer::State::began) return;
  hideKeyboard();
  // Taken in the table's own coordinates, which the cells' frames use too, so scrolling needs no
  // correction.
  const auto point = recognizer.location(mChatTableView.get());
  for (const auto& cell : mChatTableView->visibleCells()) {
    if (!cell->frame().contains(point)) continue;
    const auto indexPath = mChatTableView->indexPathFor(*cell);
    const auto* document = indexPath ? timeline.document(indexPath->section, indexPath->row) : nullptr;
    if (!document) return;
    const auto flagged = document->data.find("isFlagged");
    // Asks for the opposite of the present state: true leads to the unflag question, while false,
    // a missing field or one that is not a boolean leads to the flag question. The type is tested
    // first because get<bool> throws on any other type.
    confirmFlag(*document, !(flagged != document->data.end() && flagged->is_boolean() && flagged->get<bool>()));
    return;
  }
}

void ChatViewController::confirmFlag(const platform::DocumentSnapshot& document, bool flag) {
  const std::string question =
      flag ? "Are you sure you want to flag this message?" : "Are you sure you want to unflag this message?";
  // The id is copied because `document` refers into the timeline, which a new snapshot can replace
  // while the question is still open.
  const std::string id = document.documentID;
  showAlertWithTwoActions(
      "Confirmation", question, "Yes", [id, flag] { ChatMessageStore::updateFlag(id, flag); }, "No", nullptr);
}

void ChatViewController::openSideMenu() {
  presentSideMenu(*this, std::static_pointer_cast<SideBarViewControllerDelegate>(sharedAs<ChatViewController>()));
}

void ChatViewController::didSelectSideMenuItem(const std::optional<std::string>& row) {
  BaseViewController::didSelectSideMenuItem(row);
}

void ChatViewController::openNotifications() {
  pushScene(*this, "Main", "NotificationsViewController", {}, {.overTabs = true});
}

void ChatViewController::textViewDidBeginEditing(platform::UITextView&) { Log::debug("editing"); }

void ChatViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  // Layout can move the safe area's bottom but does not decide the composer's height, so the
  // present height is passed on.
  placeComposer(mChatMessageView->frame().height());
}

void ChatViewController::growingTextViewDidChangeHeight(platform::GrowingTextView&, CGFloat height) {
  const CGFloat barHeight = height + 2 * composerPadding;
  chatTextView->setFrame(CGRect{104, composerPadding, 210, height});
  for (const auto& button : {imageBtn, attachmentBtn, mChatSendButton}) {
    auto frame = button->frame();
    // Taking 52 off the bar keeps the 40-high buttons 12 above its lower edge while the text
    // grows: an input of 44 gives a bar of 64 and y = 12, an input of 80 a bar of 100 and y = 48.
    button->setFrame(CGRect{frame.origin.x, barHeight - 52, frame.size.width, frame.size.height});
  }
  placeComposer(barHeight);
}

// Splits the space so that the table ends exactly where the composer starts. With the bottom at
// 780 and a bar of 64, the bar starts at 716 and the table is 780 - 170 - 64 = 546 high, from 170
// to 716.
void ChatViewController::placeComposer(CGFloat barHeight) {
  const CGFloat bottom = safeBottom(*view());
  mChatMessageView->setFrame(CGRect{0, bottom - barHeight, 390, barHeight});
  mChatTableView->setFrame(CGRect{0, tableTop, 390, bottom - tableTop - barHeight});
}

}  // namespace app
