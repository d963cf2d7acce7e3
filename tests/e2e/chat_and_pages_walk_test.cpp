// The chat with a long message and a photograph from the phone's library, the notification list
// and the photograph instructions page, walked through the program against the study server; the
// chat's messages and picture are read back from the cloud stores the program wrote.
#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

#include "platform/graphics/image.h"
#include "tests/e2e/participant_walk.h"
#include "tests/support/snapshot_folder.h"

namespace e2e {
namespace {

using nlohmann::json;
using testing::HasSubstr;

constexpr const char* chatWalkEmail = "lee@example.org";
constexpr const char* chatWalkPassword = "Secret#78";
constexpr const char* chatWalkLongMessage =
    "Since Monday the patches behind both knees have spread and itch most at night, the cream helps for an hour "
    "or two and then the itching comes back, so I wake up two or three times; is that expected this early?";
constexpr const char* chatWalkDownloadPrefix = "https://cloud-files.localhost/v0/b/velm-qir.appspot.com/o/";

class ChatAndPagesWalkTest : public ParticipantWalkTest {
 protected:
  std::string shot(const std::string& step) const {
    return "snapshot " + testing_support::snapshotPath(folder, "chat-pages-" + step).string();
  }
  std::string at(const std::string& step) const { return screenAfter(shot(step)); }
  std::filesystem::path cloud() const { return folder / "phone" / "Library" / "cloud"; }
  // The chat's messages as the document store keeps them, oldest first.
  std::vector<json> chatMessages() const {
    std::vector<json> messages;
    for (const auto& [path, room] : chatRooms()) messages.insert(messages.end(), room.begin(), room.end());
    return messages;
  }
  // The file store's object at a download address it handed out; none for another address.
  std::shared_ptr<platform::UIImage> storedPicture(const std::string& address) const {
    if (!address.starts_with(chatWalkDownloadPrefix)) return nullptr;
    std::string name = address.substr(std::string(chatWalkDownloadPrefix).size());
    name = name.substr(0, name.find('?'));
    if (const auto slash = name.find("%2F"); slash != std::string::npos) name.replace(slash, 3, "/");
    std::ifstream file(cloud() / "storage" / name, std::ios::binary);
    const platform::Data bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return platform::UIImage::fromData(bytes);
  }
};

TEST_F(ChatAndPagesWalkTest, ALongMessageAndALibraryPhotographReachTheChatThenTheNotificationsAndInstructions) {
  enrolThroughTheServer(chatWalkEmail, chatWalkPassword);
  const std::string script = lines(firstStart(chatWalkEmail, chatWalkPassword)) +
                             "tap Chat\n"
                             "wait-for #chatTextView\n"
                             "type #chatTextView " + chatWalkLongMessage + "\n"
                             "tap Send\n"
                             "wait-for Since Monday the patches\n"
                             "tap #imageBtn\n"
                             "wait-for [Gallery]\n"
                             "alert Gallery\n"
                             "wait-for #libraryPhoto1\n" +
                             shot("1-library") + "\n"
                             "tap #libraryPhoto2\n"
                             "wait-for #chatPhoto\n"
                             "wait-for-gone Loading\n" +
                             shot("2-chat-photo") + "\n"
                             // Home asks about health data each time it shows.
                             "tap Home\n"
                             "wait-for Apple health\n"
                             "alert NO\n"
                             "wait-for POEM\n"
                             "tap #notificationBtn\n"
                             "wait-for Welcome to the demo study\n"
                             "wait-for-gone Loading\n" +
                             shot("3-notifications") + "\n"
                             "tap #backBtn\n"
                             "wait-for Apple health\n"
                             "alert NO\n"
                             "wait-for Photographs\n"
                             "tap Photographs\n"
                             "wait-for Photograph Instructions\n"
                             "tap Photograph Instructions\n"
                             "wait-for #instructionWebview\n"
                             "wait-for-gone Loading\n"
                             "wait-for Taking your photographs\n" +
                             shot("4-instructions") + "\n";
  ASSERT_EQ(walk(script), 0) << output;
  EXPECT_THAT(at("1-library"), HasSubstr("#imagePickerCancel"));
  EXPECT_THAT(at("2-chat-photo"), HasSubstr("UIImageView #chatPhoto"));
  EXPECT_THAT(at("3-notifications"), HasSubstr("Welcome to the demo study"));
  EXPECT_THAT(at("4-instructions"), HasSubstr("Hold the phone an arm's length away"));

  // The chat's store holds the text as typed, then the photograph's message: no text, and the
  // address of the library photograph (480 by 360, where the camera's frames are 1280 by 720).
  const auto messages = chatMessages();
  ASSERT_EQ(messages.size(), 2u) << output;
  EXPECT_EQ(messages[0]["text"], chatWalkLongMessage);
  EXPECT_EQ(messages[0]["imgPath"], "");
  EXPECT_EQ(messages[1]["text"], "");
  EXPECT_EQ(messages[1]["firstName"], "Sam");
  const auto picture = storedPicture(messages[1].value("imgPath", ""));
  ASSERT_TRUE(picture) << messages[1];
  EXPECT_EQ(picture->pixelSize().width, 480);
  EXPECT_EQ(picture->pixelSize().height, 360);
}

}  // namespace
}  // namespace e2e
