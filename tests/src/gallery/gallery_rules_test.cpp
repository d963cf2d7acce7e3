// The gallery's rules without views: month order, what the strips and tiles show, the body map's
// choices and its Keep, the screening photo list and the request-error titles.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "src/gallery/body_map_keep.h"
#include "src/gallery/body_map_rules.h"
#include "src/gallery/gallery_months.h"
#include "src/gallery/gallery_requests.h"
#include "src/gallery/gallery_sections.h"
#include "src/components/screening_photo_list.h"

namespace app {
namespace {

using nlohmann::json;

// Sorting the keys as text would put "10" and "11" before "2", so whole numbers are compared by
// value. The other keys follow in byte order, where capitals come first: "Baseline" stands before
// "extra".
TEST(GalleryMonthsTest, WholeNumberMonthsComeInNumberOrderBeforeOtherKeys) {
  MonthStatuses statuses;
  for (const char* key : {"10", "2", "1", "0", "11", "extra", "9", "Baseline"}) statuses[key] = "Completed";
  EXPECT_EQ(orderedMonthKeys(statuses),
            (std::vector<std::string>{"0", "1", "2", "9", "10", "11", "Baseline", "extra"}));
}

// Three results are kept apart: a filled list, an empty list when the reply is an object without a
// usable "data", and no list at all when the reply is not an object or not JSON.
TEST(GalleryMonthsTest, OnlyAnObjectOfTextsBecomesTheList) {
  struct Case {
    const char* reply;
    std::optional<MonthStatuses> list;
  };
  // One value that is no text empties the whole list: in the second row month 1 is sound, yet the
  // 1 under month 2 drops it too. An object wrapped in an array is not looked into.
  const Case cases[] = {
      {R"({"data":{"1":"Completed","2":"pending"}})", MonthStatuses{{"1", "Completed"}, {"2", "pending"}}},
      {R"({"data":{"1":"Completed","2":1}})", MonthStatuses{}},
      {R"({"data":{"1":null}})", MonthStatuses{}},
      {R"({"data":[]})", MonthStatuses{}},
      {R"({"other":1})", MonthStatuses{}},
      {R"({"data":{}})", MonthStatuses{}},
      {R"([{"data":{"1":"Completed"}}])", std::nullopt},
      {"not json", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(readMonthStatuses(platform::dataFromString(c.reply)), c.list) << c.reply;
}

// The status is compared without regard to case but is not trimmed, so a trailing space makes it
// another status. The parameter is the month key plus one, and a key that is no number counts as
// 0, which gives "1".
TEST(GalleryMonthsTest, PendingInAnyLetterCaseAndTheMonthParameter) {
  EXPECT_TRUE(isPendingStatus("PENDING"));
  EXPECT_TRUE(isPendingStatus("Pending"));
  EXPECT_FALSE(isPendingStatus("pending "));
  EXPECT_EQ(monthParameter("3"), "4");
  EXPECT_EQ(monthParameter("0"), "1");
  EXPECT_EQ(monthParameter(""), "1");
  EXPECT_EQ(monthParameter("three"), "1");
}

// Of each part only the first file of the first record is shown, so "f2.jpg" and the record named
// "Second" must not appear. nlohmann::json keeps object keys sorted, which would put the back
// first; the strip must follow the section's order and start with the front.
TEST(GalleryStripsTest, ASectionStripShowsTheFirstRecordOfEachPartInItsOrder) {
  const json data = json::parse(R"({
    "FullBody": {
      "backOfYourBody": [{"imageUrl": "u/b", "filename": ["b.jpg"], "name": "Back", "lastModifiedDate": "2024-03-07 10:22:01"}],
      "frontOfYourBody": [{"imageUrl": "u/f", "filename": ["f.jpg", "f2.jpg"], "name": "Front", "lastModifiedDate": "2024-03-01 08:00:00"},
                          {"imageUrl": "u/x", "filename": ["x.jpg"], "name": "Second"}],
      "leftSideOfYourBody": [],
      "rightSideOfYourBody": ["not a record"]
    },
    "Upper Body": {"backOfUpperBody": [{"imageUrl": "u", "filename": ["a.jpg"], "name": "A"}]}
  })");
  const StripContent full = stripContent(data, GallerySection::fullBody);
  // Four parts give three thumbnails: the empty left side takes no place, while the right side's
  // text entry does.
  ASSERT_EQ(full.thumbnails.size(), 3u);
  EXPECT_EQ(full.thumbnails[0].path, "u/f/f.jpg");
  EXPECT_EQ(full.thumbnails[0].caption, "Front");
  // The path is folder, slash, file name; with neither folder nor file at hand only the slash is
  // left.
  EXPECT_EQ(full.thumbnails[1].path, "/") << "an entry that is no record still takes its place";
  EXPECT_EQ(full.thumbnails[1].caption, "");
  EXPECT_EQ(full.thumbnails[2].path, "u/b/b.jpg");
  // The back is last in the strip, so its date wins over the front's 2024-03-01, and the time
  // after the day is cut off.
  EXPECT_EQ(full.dateText, "2024-03-07") << "the last thumbnail's date";

  const StripContent upper = stripContent(data, GallerySection::upperBody);
  ASSERT_EQ(upper.thumbnails.size(), 1u);
  EXPECT_EQ(upper.dateText, "") << "a last record without a date leaves none";
  // A section the reply does not hold, and a reply that is null, both give an empty strip rather
  // than a failure.
  EXPECT_TRUE(stripContent(data, GallerySection::lowerBody).thumbnails.empty());
  EXPECT_TRUE(stripContent(nullptr, GallerySection::fullBody).thumbnails.empty());
}

// Unlike a body section, this strip takes a thumbnail for each file: two from the first record and
// one from the second. The text entry and the record whose "filename" is no array add nothing
// here, not even an empty place.
TEST(GalleryStripsTest, TheAdditionalStripShowsEveryFileOfEveryRecord) {
  const json data = json::parse(R"({"additionalImages": {"additionalImages": [
      {"imageUrl": "ae", "filename": ["one.jpg", "two.jpg"], "lastModifiedDate": "2024-05-02"},
      {"imageUrl": "ae", "filename": ["three.jpg"], "description": "Rash"},
      "not a record",
      {"imageUrl": "ae", "filename": "no array"}]}})");
  const StripContent strip = stripContent(data, GallerySection::additional);
  ASSERT_EQ(strip.thumbnails.size(), 3u);
  EXPECT_EQ(strip.thumbnails[0].path, "ae/one.jpg");
  EXPECT_EQ(strip.thumbnails[1].path, "ae/two.jpg");
  // The first record has no description, so the fixed caption stands in for it; the second
  // record's own description is used as it is.
  EXPECT_EQ(strip.thumbnails[0].caption, "Adverse Event Image");
  EXPECT_EQ(strip.thumbnails[2].caption, "Rash");
  // The last thumbnail, three.jpg, comes from a record without a date. The earlier record's
  // 2024-05-02 is not used in its place.
  EXPECT_EQ(strip.dateText, "");
}

// detailRecords is given the section's own object, not the whole reply that stripContent takes, so
// there is no "Upper Body" key around the parts. Each part gives its first record only, which is
// why "later" is missing from the captions.
TEST(GalleryTilesTest, TilesFollowTheSectionsOwnOrder) {
  const json upper = json::parse(R"({
    "backOfUpperBody": [{"name": "back"}, {"name": "later"}], "frontOfYourUpperBody": [{"name": "front"}],
    "leftSideofYourUpperBody": [{"name": "left"}], "rightSideofYourUpperBody": [{"name": "right"}]})");
  std::vector<std::string> captions;
  for (const json& record : detailRecords(upper, GallerySection::upperBody)) captions.push_back(tileCaption(record));
  // The upper body runs back, left, front, right, while the full body strip starts with the front.
  // One order for all sections would break one of the two tests.
  EXPECT_EQ(captions, (std::vector<std::string>{"back", "left", "front", "right"}));
  // A section that never came has no tiles, which is not an error.
  EXPECT_TRUE(detailRecords(std::nullopt, GallerySection::upperBody).empty());

  const json additional = json::parse(R"({"additionalImages": [{"imageUrl": "f", "filename": ["a", "b", 3]}]})");
  const auto tiles = detailRecords(additional, GallerySection::additional);
  // A single record with three files becomes three tiles. The number 3 among the names still gets
  // its tile, with an empty file name after the slash.
  ASSERT_EQ(tiles.size(), 3u);
  EXPECT_EQ(tilePath(tiles[1]), "f/b");
  EXPECT_EQ(tilePath(tiles[2]), "f/") << "a file name that is no text";
}

// A path uses the first file name; an empty file list gives the folder alone, without a slash. For
// the caption, name, description and title are tried in that order, and an empty text or the word
// "NA" is passed over.
TEST(GalleryTilesTest, PathAndCaptionRules) {
  EXPECT_EQ(tilePath(json::parse(R"({"imageUrl": "folder/sub", "filename": ["x.jpg", "y.jpg"]})")), "folder/sub/x.jpg");
  EXPECT_EQ(tilePath(json::parse(R"({"imageUrl": "folder/sub", "filename": []})")), "folder/sub");
  EXPECT_EQ(tileCaption(json::parse(R"({"name": "NA", "description": "", "title": "Left arm"})")), "Left arm");
  EXPECT_EQ(tileCaption(json::parse(R"({"name": "", "description": "Knee"})")), "Knee");
  // A title that is there but empty gives an empty caption; only a record with none of the three
  // fields falls back to "NA".
  EXPECT_EQ(tileCaption(json::parse(R"({"title": ""})")), "");
  EXPECT_EQ(tileCaption(json::object()), "NA");
}

// A body-map photograph is kept under its part code; its captions name the part in words, and
// text that is no part code stays as it was written.
TEST(GalleryTilesTest, PartCodesAreCaptionedInWords) {
  // Underscores and hyphens are both read as separators. The last row begins like a part code but
  // is none as a whole, so its underscores must stay.
  const std::pair<const char*, const char*> cases[] = {
      {"front_right_thigh", "Front right thigh"},   {"back_left_upper_arm", "Back left upper arm"},
      {"front-groin", "Front groin"},               {"full_back", "Full back"},
      {"Rash on arm", "Rash on arm"},               {"right_thigh_rash", "right_thigh_rash"},
  };
  // Each code goes through both ways a caption is made, the detail tile and the additional strip,
  // so that the two cannot drift apart.
  for (const auto& [stored, shown] : cases) {
    EXPECT_EQ(tileCaption(json{{"description", stored}}), shown) << stored;
    json record = json::parse(R"({"imageUrl": "ae", "filename": ["a.jpg"]})");
    record["description"] = stored;
    json data;
    // Indexing a null json value by key turns it into an object, so this line builds both levels.
    // json::array makes the one record a list for certain, where plain braces could be read
    // otherwise.
    data["additionalImages"]["additionalImages"] = json::array({record});
    const StripContent strip = stripContent(data, GallerySection::additional);
    ASSERT_EQ(strip.thumbnails.size(), 1u) << stored;
    EXPECT_EQ(strip.thumbnails[0].caption, shown) << stored;
  }
}

// The words are matched in any letter case. The first text also speaks of the network, yet its
// timeout decides the title; the second shows that the word "network" in a serialization error
// does not make it a connection title.
TEST(PhotoRequestErrorTest, TheTitleFollowsTheWordsOfTheError) {
  const std::string longer =
      "Request is taking longer than expected. Please try restarting the app or check your internet connection";
  const std::pair<const char*, std::string> cases[] = {
      {"The REQUEST TIMED out on the network.", "Network connection was lost"},
      {"JSON could not be serialized: no network", longer},
      {"The Internet connection appears to be offline.", "Please check network connection"},
      {"No Data found", longer},
  };
  for (const auto& [text, title] : cases) EXPECT_EQ(photoRequestErrorTitle(text), title) << text;
}

// A failed photograph save is told in the server's words when it gave any, and only a reply with
// nothing in it reads as a network fault; Retry is offered where sending again may cure it.
TEST(PhotoRequestErrorTest, ARefusalIsToldInItsWordsAndOffersRetryOnlyWhenItMayPass) {
  constexpr const char* longer =
      "Request is taking longer than expected. Please try restarting the app or check your internet connection";
  constexpr const char* storageBound = "You have stored as much as the study keeps for one participant.";
  // Texts, not strings, in the table: GCC 12 at -O2 takes the strings of a table of aggregates for
  // maybe uninitialised. Each failure is made as it is checked.
  enum class Kind { stated, transport, empty, other };
  // With a stated reason, the code decides on Retry: 400, 409 or no code at all offers none, 503
  // does. A stated failure with an empty text has no words to show, so it gets the general title
  // and Retry despite its 400.
  const struct {
    const char* text;
    std::optional<std::int64_t> code;
    Kind kind;
    const char* title;
    bool retry;
  } cases[] = {
      {storageBound, 400, Kind::stated, storageBound, false},
      {"No network here", 409, Kind::stated, "No network here", false},
      {"The server is busy.", 503, Kind::stated, "The server is busy.", true},
      {"Not saved", std::nullopt, Kind::stated, "Not saved", false},
      {"", 400, Kind::stated, longer, true},
      {"Unexpected reply", std::nullopt, Kind::empty, "Please check network connection", true},
      {"No Data found", std::nullopt, Kind::other, "Please check network connection", true},
      {"The server sent a reply that could not be understood.", std::nullopt, Kind::other, longer, true},
      {"The request timed out.", std::nullopt, Kind::transport, "Network connection was lost", true},
      {"The data couldn't be read because it is missing.", std::nullopt, Kind::other, longer, true},
  };
  // "No Data found" gets the network title here, although photoRequestErrorTitle gives the longer
  // one for the same text. The two functions are not interchangeable.
  for (const auto& c : cases) {
    // Designated initializers must follow the order in which the struct declares its fields, so
    // moving a field there means moving it here.
    const RequestFailure failure{.text = c.text,
                                 .code = c.code,
                                 .transport = c.kind == Kind::transport,
                                 .empty = c.kind == Kind::empty,
                                 .stated = c.kind == Kind::stated};
    EXPECT_EQ(photoFailureTitle(failure), c.title) << c.text;
    EXPECT_EQ(retryMayCure(failure), c.retry) << c.text;
  }
}

// A call of a half leaves under `key`, and `reply` tells how it ended.
std::function<void(BodyMapKeep&)> sent(const std::shared_ptr<SubmissionKey>& key, void (SubmissionKey::*reply)()) {
  // The keep passed in is ignored: it shares the key and finds the new state there when next
  // asked. The shared pointer is captured by value, so the key lives as long as the step that uses
  // it.
  return [key, reply](BodyMapKeep&) {
    // The calls follow the life of a real request: the key is taken, the sending is marked, and
    // only then does the reply settle the outcome.
    key->key();
    key->sending();
    ((*key).*reply)();
  };
}

// Keep's halves in order, as their keys stand: the area until the server holds it, or, in doubt
// (no read can show an area), until the participant leaves it on this Keep; then the copy until
// the server holds it. Each Keep asks anew about an area in doubt. The same photograph of the
// same area kept again sends only what the server lacks.
TEST(BodyMapKeepTest, TheAreaGoesFirstAndOnlyWhatTheServerLacksGoesAgain) {
  // The test and the keep hold the same two keys, and every begin for "front_head" hands them over
  // again. What the server is known to hold therefore outlasts a single Keep.
  const auto area = std::make_shared<SubmissionKey>(SubmissionKey::Lifetime::whileTheThingLasts);
  const auto copy = std::make_shared<SubmissionKey>(SubmissionKey::Lifetime::whileTheThingLasts);
  const auto begin = [&](const char* place, bool toGallery) {
    // The inner function runs long after `begin` has returned, so it must copy `place` and
    // `toGallery`; references to them would dangle.
    return [=](BodyMapKeep& keep) { keep.begin(place, "P", toGallery, {area, copy}); };
  };
  // As the participant's "Don't Send" leaves it: its key too.
  const auto leaveTheArea = [&](BodyMapKeep& keep) {
    area->leave();
    keep.areaLeftInDoubt();
  };
  struct Step {
    const char* what;
    std::function<void(BodyMapKeep&)> act;
    KeepStep next;
  };
  // The rows run in order on one keep, each building on the state left by those before. A refusal
  // or a lost reply leaves the area as the next step; once it is left, the copy is due only if
  // this Keep goes to the gallery. That is why the diary rows end in `nothing`, even with the
  // copy's reply lost. A copy in doubt still has to go again, until it is held.
  const Step steps[] = {
      {"kept in the gallery", begin("front_head", true), KeepStep::sendArea},
      {"the area refused with a reason", [&](BodyMapKeep&) { area->refused(400); }, KeepStep::sendArea},
      {"its reply lost: the participant is asked", sent(area, &SubmissionKey::unanswered), KeepStep::sendArea},
      {"left in doubt", leaveTheArea, KeepStep::sendGalleryCopy},
      {"attached to the diary meanwhile", begin("front_head", false), KeepStep::sendArea},
      {"left in doubt there too", leaveTheArea, KeepStep::nothing},
      {"the copy's reply lost", sent(copy, &SubmissionKey::unanswered), KeepStep::nothing},
      {"kept in the gallery again", begin("front_head", true), KeepStep::sendArea},
      {"left in doubt again", leaveTheArea, KeepStep::sendGalleryCopy},
      {"the copy held", sent(copy, &SubmissionKey::succeeded), KeepStep::confirmKept},
      {"the area acknowledged after all", sent(area, &SubmissionKey::succeeded), KeepStep::confirmKept},
  };
  BodyMapKeep keep;
  for (const Step& step : steps) {
    step.act(keep);
    EXPECT_EQ(keep.next(), step.next) << step.what;
  }
  EXPECT_EQ(keep.areaOutcome(), SendOutcome::saved);
  EXPECT_EQ(keep.confirmation(), kPhotoSavedText) << "no words of the server's came here";
  keep.confirmed("Image saved to your gallery");
  EXPECT_EQ(keep.confirmation(), "Image saved to your gallery") << "the server's words on the copy";
  // Another area begins without the test's keys, so the success recorded on them does not count
  // for it and its own area has to be sent.
  keep.begin("front_trunk", "P", true);
  EXPECT_EQ(keep.next(), KeepStep::sendArea) << "another area";
  EXPECT_EQ(keep.confirmation(), kPhotoSavedText) << "the words were the other area's";
}

// The halves the server may lack are named with where they stand: the area's record (the whole
// photograph) until it left; then, for the gallery, the area while it is in doubt and the copy
// until it is held. Nothing once the Keep is whole.
TEST(BodyMapKeepTest, TheHalvesTheServerMayLackAreNamedWithWhereTheyStand) {
  using Named = std::vector<std::pair<KeptHalf, SendOutcome>>;
  const auto area = std::make_shared<SubmissionKey>(SubmissionKey::Lifetime::whileTheThingLasts);
  const auto copy = std::make_shared<SubmissionKey>(SubmissionKey::Lifetime::whileTheThingLasts);
  struct Step {
    const char* what;
    std::function<void(BodyMapKeep&)> act;
    Named named;
  };
  // Again one keep goes through all rows. The copy is not named at first, because the area's
  // record comes before it. Once the area's reply is lost, both halves are named, each with its
  // own outcome, and a half drops out when its key succeeds.
  const Step steps[] = {
      {"nothing kept", [](BodyMapKeep&) {}, {}},
      {"kept in the gallery", [&](BodyMapKeep& keep) { keep.begin("front_head", "P", true, {area, copy}); },
       {{KeptHalf::area, SendOutcome::notSaved}}},
      {"the area's reply lost", sent(area, &SubmissionKey::unanswered),
       {{KeptHalf::area, SendOutcome::maybeSaved}, {KeptHalf::galleryCopy, SendOutcome::notSaved}}},
      {"the copy's reply lost", sent(copy, &SubmissionKey::unanswered),
       {{KeptHalf::area, SendOutcome::maybeSaved}, {KeptHalf::galleryCopy, SendOutcome::maybeSaved}}},
      {"the copy held", sent(copy, &SubmissionKey::succeeded), {{KeptHalf::area, SendOutcome::maybeSaved}}},
      {"attached to the diary", [&](BodyMapKeep& keep) { keep.begin("front_head", "P", false, {area, copy}); },
       {{KeptHalf::area, SendOutcome::maybeSaved}}},
      // Its "Don't Send" was its end: a session's end names it no more.
      {"the area left", [&](BodyMapKeep&) { area->leave(); }, {{KeptHalf::area, SendOutcome::left}}},
      {"the area held", sent(area, &SubmissionKey::succeeded), {}},
  };
  BodyMapKeep keep;
  for (const Step& step : steps) {
    step.act(keep);
    Named named;
    // The pairs are compared in order as well, so unsent() has to name the area before the gallery
    // copy.
    for (const auto& half : keep.unsent()) named.emplace_back(half.half, half.outcome);
    EXPECT_EQ(named, step.named) << step.what;
  }
}

// The gallery a copy is looked for in: its latest two months, the latest first, and in a month's
// photographs the copies of the one area, each of their files.
TEST(GalleryCopyReadTest, TheLatestMonthsAndTheCopiesOfTheAreaAreRead) {
  // The functions read raw reply bytes, so the json is written out as text and its characters
  // copied into a Data.
  const auto data = [](const json& reply) {
    const std::string text = reply.dump();
    return platform::Data(text.begin(), text.end());
  };
  // Of three months the highest two are returned. The status plays no part: month 3 is pending and
  // still comes first.
  EXPECT_EQ(latestGalleryMonths(data({{"data", {{"1", "Completed"}, {"3", "Pending"}, {"2", "Completed"}}}})),
            (std::vector<std::string>{"3", "2"}));
  // "Baseline" is no whole number and cannot be ranked as latest, so it is left out and one month
  // remains.
  EXPECT_EQ(latestGalleryMonths(data({{"data", {{"1", "Pending"}, {"Baseline", "Completed"}}}})),
            (std::vector<std::string>{"1"}));
  // An empty object is a list that was read and has no months. It compares equal to an empty
  // vector, which an unread reply would not.
  EXPECT_EQ(latestGalleryMonths(data({{"data", json::object()}})), std::vector<std::string>{});
  EXPECT_FALSE(latestGalleryMonths(data(json::array())));
  // This reader is stricter than readMonthStatuses, which turns a missing list or a month that is
  // no text into an empty list. Here both are unread, so a caller can tell "no months" from "not
  // known".
  EXPECT_FALSE(latestGalleryMonths(data({{"months", {{"1", "Completed"}}}}))) << "no list: unread, not empty";
  EXPECT_FALSE(latestGalleryMonths(data({{"data", {{"1", 1}}}}))) << "a month that is no text";
  // Three records to choose from: the area sought with two files, another area, and one without a
  // description, which must not be taken for a copy of any area.
  const json month{{"data",
                    {{"additionalImages",
                      {{"additionalImages",
                        {{{"imageUrl", "u"}, {"filename", {"a.jpg", "b.jpg"}}, {"description", "front_right_thigh"}},
                         {{"imageUrl", "u"}, {"filename", {"c.jpg"}}, {"description", "front_head"}},
                         {{"imageUrl", "u"}, {"filename", {"d.jpg"}}}}}}}}}};
  EXPECT_EQ(galleryCopiesOf(data(month), "front_right_thigh"), (std::vector<std::string>{"u/a.jpg", "u/b.jpg"}));
  EXPECT_TRUE(galleryCopiesOf(data(month), "back_head").empty());
  // A reply of the wrong shape gives an empty list here, the same result as a month without a copy
  // of the area.
  EXPECT_TRUE(galleryCopiesOf(data(json::array()), "front_head").empty());
}

// Each side remembers its own chosen area for the drawing, while photoDes holds only the latest
// code. Turning to the back shows the plain back, and turning to the front again brings the right
// thigh back, although the back was chosen from in between.
TEST(BodyMapRulesTest, AnAreaIsHighlightedPerSideAndKeepsItsCode) {
  BodyMapRules rules;
  EXPECT_EQ(rules.drawing(), "full_front");
  ASSERT_TRUE(rules.choose(BodyArea::rightThigh));
  EXPECT_EQ(rules.drawing(), "body-front-right-thigh");
  EXPECT_EQ(rules.photoDes, "front_right_thigh");
  rules.isFront = false;
  EXPECT_EQ(rules.drawing(), "body-back");
  // The same area can have a different code on each side: the lower trunk is "back_buttocks" on
  // the back.
  ASSERT_TRUE(rules.choose(BodyArea::lowerTrunk));
  EXPECT_EQ(rules.photoDes, "back_buttocks");
  ASSERT_TRUE(rules.choose(BodyArea::wholeSide));
  EXPECT_EQ(rules.photoDes, "full_back");
  EXPECT_EQ(rules.drawing(), "body-back-buttocks") << "the whole side leaves the drawing";
  rules.isFront = true;
  EXPECT_EQ(rules.drawing(), "body-front-right-thigh");
}

// A cancelled photograph returns the drawing to its default until an area is chosen or the sides
// are switched, whatever redraws it meanwhile (the screen appearing as the camera closes).
// A held photograph's area, known by its code alone, is chosen on the side that has it, from
// either side shown; a code no area has changes nothing.
TEST(BodyMapRulesTest, AnAreaIsChosenByItsCodeOnItsOwnSide) {
  struct Case {
    const char* code;
    bool front;
    const char* drawing;
  };
  for (const Case& c : {Case{"front_right_thigh", true, "body-front-right-thigh"},
                        Case{"back_buttocks", false, "body-back-buttocks"}}) {
    // Starting from both sides covers the case where chooseByCode must switch the side and the one
    // where it must leave it.
    for (const bool startsOnFront : {true, false}) {
      BodyMapRules rules;
      rules.showSide(startsOnFront);
      ASSERT_TRUE(rules.chooseByCode(c.code)) << c.code;
      EXPECT_EQ(rules.isFront, c.front) << c.code;
      EXPECT_EQ(rules.photoDes, c.code);
      EXPECT_EQ(rules.drawing(), c.drawing) << c.code;
    }
  }
  BodyMapRules rules;
  // The front is the default, so starting from the back makes an unwanted switch visible.
  rules.showSide(false);
  // No text, a code that names no area, and a caption in place of a code are all refused before
  // side or code is touched.
  for (const char* unknown : {"", "front_tail", "Front right thigh"}) {
    EXPECT_FALSE(rules.chooseByCode(unknown)) << unknown;
    EXPECT_FALSE(rules.isFront) << unknown;
    EXPECT_EQ(rules.photoDes, "") << unknown;
  }
}

// The reset touches only the drawing. It ends when an area with a drawing of its own is chosen or
// showSide is called; the whole side is accepted as a choice but has no such drawing, so the
// default stays.
TEST(BodyMapRulesTest, ACancelledPhotographShowsTheDefaultDrawingUntilTheSidesAreSwitched) {
  BodyMapRules rules;
  ASSERT_TRUE(rules.choose(BodyArea::rightThigh));
  rules.resetDrawing();
  EXPECT_EQ(rules.drawing(), "full_front");
  EXPECT_EQ(rules.photoDes, "front_right_thigh") << "the code stays";
  ASSERT_TRUE(rules.choose(BodyArea::wholeSide));
  EXPECT_EQ(rules.drawing(), "full_front") << "the whole side leaves the drawing as it is";
  ASSERT_TRUE(rules.choose(BodyArea::head));
  EXPECT_EQ(rules.drawing(), "body-front-head");
  // The head is still remembered for the front after this reset. The back has no area yet and
  // shows its plain drawing, and the return to the front finds the head again.
  rules.resetDrawing();
  rules.showSide(false);
  EXPECT_EQ(rules.drawing(), "body-back");
  rules.showSide(true);
  EXPECT_EQ(rules.drawing(), "body-front-head") << "a switch back shows the side's area again";
}

TEST(BodyMapRulesTest, TheBackHasNoGenitaliaAreaToPhotograph) {
  BodyMapRules rules;
  // An area is chosen first so that there is a code to lose: the refused choice below has to leave
  // it in place.
  ASSERT_TRUE(rules.choose(BodyArea::head));
  rules.isFront = false;
  EXPECT_FALSE(rules.choose(BodyArea::genitalia));
  EXPECT_EQ(rules.photoDes, "front_head") << "nothing changes";
  EXPECT_FALSE(rules.isEnabled(BodyArea::genitalia));
}

TEST(BodyMapRulesTest, PhotographedAreasAreDisabledOnTheirOwnSide) {
  BodyMapRules rules;
  // One code for each side and one that matches no area, which must disable nothing.
  rules.selImgDes = {"back_right_hand", "front_head", "elsewhere"};
  for (const BodyAreaRow& row : bodyAreaRows()) {
    // On the front only the head is disabled; the right hand stays enabled because its photograph
    // is of the back.
    EXPECT_EQ(rules.isEnabled(row.area), row.area != BodyArea::head) << row.outlet;
  }
  rules.isFront = false;
  for (const BodyAreaRow& row : bodyAreaRows()) {
    // On the back the right hand is disabled by its photograph and the genitalia because that side
    // has no such area. The head is enabled again, as only its front was photographed.
    const bool expected = row.area != BodyArea::rightHand && row.area != BodyArea::genitalia;
    EXPECT_EQ(rules.isEnabled(row.area), expected) << row.outlet;
  }
}

// Weeks count from 1 and segments from 0, so week 3 is segment 2. With 12 segments only weeks 1 to
// 12 select one; anything outside gives no value rather than the nearest segment.
TEST(BodyMapRulesTest, OnlyAWeekWithinTheControlSelectsASegment) {
  EXPECT_EQ(BodyMapRules::weekSegment(3, 12), 2);
  EXPECT_EQ(BodyMapRules::weekSegment(1, 12), 0);
  EXPECT_EQ(BodyMapRules::weekSegment(12, 12), 11);
  EXPECT_EQ(BodyMapRules::weekSegment(0, 12), std::nullopt);
  EXPECT_EQ(BodyMapRules::weekSegment(-2, 12), std::nullopt);
  EXPECT_EQ(BodyMapRules::weekSegment(13, 12), std::nullopt);
}

// Each file becomes a photo of its own that carries its record's id, so id 7 appears twice.
TEST(ScreeningPhotoListTest, TheLastEntrysFilesInOrderWithGuardedCaptions) {
  StudyImage first;
  first.id = 7;
  first.imageURL = "screening/7";
  first.filename = std::vector<std::string>{"a.jpg", "b.jpg"};
  first.fileDescription = {"Left arm"};
  StudyImage second;
  second.id = 9;
  second.filename = std::vector<std::string>{"c.jpg"};
  second.fileDescription = {"Face"};
  StudyImage none;
  none.id = 11;
  ScreeningAccountModel question;
  ScreeningAccountModel photographs;
  // The record with id 11 has no files and stands between the others, so it must be skipped
  // without ending the list: 2 + 0 + 1 files give three photos.
  photographs.studyImages = std::vector<StudyImage>{first, none, second};

  EXPECT_TRUE(screeningPhotos({photographs}).empty()) << "a single entry holds no photographs";
  const auto photos = screeningPhotos({question, photographs});
  ASSERT_EQ(photos.size(), 3u);
  EXPECT_EQ(photos[0].recordId, 7);
  EXPECT_EQ(photos[1].recordId, 7);
  EXPECT_EQ(photos[0].caption, "Left arm");
  // Captions are matched to files by position. The record has one caption for two files, so the
  // second index lies past the end and must give an empty text instead of being read.
  EXPECT_EQ(photos[1].caption, "") << "more files than captions";
  EXPECT_EQ(photos[1].path, "screening/7/b.jpg");
  EXPECT_EQ(photos[2].path, "/c.jpg") << "no folder";
  EXPECT_EQ(photos[2].fileName, "c.jpg");
}

}  // namespace
}  // namespace app
