// The photograph routes keep only what a screen sends: a photograph without its picture, a
// retake naming another part's picture, a screening photograph's id that names another part, and
// an id or study id that is not the participant's own as written are each refused in words, and a
// refused call removes no record and no file.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "server/database.h"
#include "tests/server/study_server_fixture.h"

namespace study_server_test {
namespace {

using nlohmann::json;

// Checks the photograph routes from both sides against one participant's stored data. A snapshot
// of the database rows and the file names on disk is taken once photographs exist, a table of
// calls that must be refused is sent, and a second snapshot must equal the first. Calls with the
// right ids and names are then sent over the same data, and the replaced pictures must be gone
// from the disk. The order matters: the refusals name real stored pictures, which the later calls
// replace.
class StudyServerPhotographRefusalsTest : public StudyServerTest {
 protected:
  // What the server holds: every record and file row, and every file on its disk.
  struct Held {
    // Records come first, then file rows, each in id order, so that two snapshots of unchanged
    // data compare equal element by element.
    std::vector<std::string> rows;
    // Bare file names without their folder; contents are not compared.
    std::set<std::string> files;
    bool operator==(const Held&) const = default;
  };
  // Reads the database and the disk directly rather than through the server's replies. The files
  // folder must already exist, as the directory iterator throws on a missing one, so call this
  // after a photograph has been stored.
  Held held() const {
    Held now;
    study_server::Database database(folder / "study.sqlite3");
    // The fields text is part of each row, so a record changed in place shows up as well as one
    // added or removed.
    for (const auto& row : database.query("SELECT id, kind, fields FROM records ORDER BY id")) {
      now.rows.push_back(std::to_string(study_server::integerOf(row[0])) + " " + study_server::textOf(row[1]) + " " +
                         study_server::textOf(row[2]));
    }
    // The "file " prefix keeps these rows apart from the records, whose rows start with their id
    // number.
    for (const auto& row : database.query("SELECT id, stored_name, description FROM files ORDER BY id")) {
      now.rows.push_back("file " + study_server::textOf(row[1]) + " " + study_server::textOf(row[2]));
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "files")) {
      if (entry.is_regular_file()) now.files.insert(entry.path().filename().string());
    }
    return now;
  }
  // The stored name of the first picture of `kind` described as `description`.
  std::string storedPicture(const std::string& kind, const std::string& description) const {
    // The lowest id wins when several pictures match, and a match must exist, since the first row
    // is taken without a check for an empty result.
    study_server::Database database(folder / "study.sqlite3");
    return study_server::textOf(database
                                    .query("SELECT stored_name FROM files WHERE kind = ?1 AND description = ?2 "
                                           "ORDER BY id LIMIT 1",
                                           {kind, description})
                                    .at(0)
                                    .at(0));
  }
};

TEST_F(StudyServerPhotographRefusalsTest, ARefusedPhotographRemovesNothing) {
  signUp();
  enrol();
  photographTheWeeksViews();
  // A real stored name, so that the refused call naming it for "Face and Neck" would have a
  // picture to lose if the server removed first and checked later.
  const std::string back = storedPicture("partImage", "Back");
  study_server::Database database(folder / "study.sqlite3");
  // The weekly picture's name is read from its record's JSON fields, found by the view's title,
  // where the screening picture above is looked up in the files table.
  const std::string front = study_server::textOf(
      database
          .query("SELECT json_extract(fields, '$.partImage') FROM records WHERE kind = 'surveyImage' AND "
                 "json_extract(fields, '$.title') = 'Front of your body'")
          .at(0)
          .at(0));
  const std::string noPicture = "A photograph is sent with its picture in partImage";
  const std::string surveyId = "The id of a photograph must be empty or name one of your photographs";
  const std::string partId = "The id of a screening photograph must be the one the screening lists for its body part.";
  const std::string studyId = "The studyId must be the study you take part in";
  // Has no partImage, so each case built on it has to add one, whether empty or real.
  const json view{{"title", "Front of your body"}, {"description", "Front of your body"}, {"id", ""}};
  // Takes the body by value, so the shared bases stay unchanged. Keys in `more` overwrite or
  // extend: view with id "zz" and a picture keeps its title and description, while its empty id
  // becomes "zz".
  const auto with = [](json body, const json& more) {
    body.update(more);
    return body;
  };
  // Complete but for a studyId; sent as it stands, it is the case of a gallery copy without a
  // study id.
  const json area{{"description", "front_head"}, {"partImage", photoBase64()}};
  // Must follow the photographs and precede the refused calls, as it is the state they are
  // measured against.
  const Held before = held();
  // Each row gives a label, the route, the body and the words expected. Where a replacement is
  // refused, the rest of the call is valid or the named picture is real: "Face and Neck" with id 1
  // is accepted further down, so only the prevFileName of the back picture is at fault here.
  expectRefused({
      {"a body map photograph without its picture", "/api/images/save-affected-image",
       {{"description", "front_head"}, {"imageType", "AFFECTEDAREAS"}}, noPicture},
      {"a gallery copy of no picture", "/api/affectedAreaImage/saveAffectedAreaImage",
       with(area, {{"partImage", ""}, {"studyId", "1"}}), noPicture},
      {"a weekly photograph of no picture, replacing one", "/api/qir/surveyImage/save-survey-image",
       with(view, {{"partImage", ""}, {"prevFileName", front}}), noPicture},
      {"a weekly photograph of no picture", "/api/qir/surveyImage/save-survey-image", with(view, {{"partImage", ""}}),
       noPicture},
      {"a flare photograph of no picture", "/api/flareTask/save-flare-image", with(view, {{"partImage", ""}}), noPicture},
      {"a screening photograph of no picture", "/api/images/save-part-image", {{"description", "Back"}}, noPicture},
      {"a screening photograph replacing another part's", "/api/images/save-part-image",
       {{"description", "Face and Neck"}, {"id", "1"}, {"partImage", photoBase64()}, {"prevFileName", back}},
       "A screening photograph can only replace a photograph of the same body part."},
      {"a weekly photograph of an id no photograph has", "/api/qir/surveyImage/save-survey-image",
       with(view, {{"id", "zz"}, {"partImage", photoBase64()}}), surveyId},
      {"a weekly photograph of another record's id", "/api/qir/surveyImage/save-survey-image",
       with(view, {{"id", "1"}, {"partImage", photoBase64()}}), surveyId},
      {"a screening photograph of an id the list has not", "/api/images/save-part-image",
       {{"description", "Back"}, {"id", "x"}, {"partImage", photoBase64()}}, partId},
      {"a screening photograph past the list's ids", "/api/images/save-part-image",
       {{"description", "Back"}, {"id", "7"}, {"partImage", photoBase64()}}, partId},
      {"a screening photograph of another part's id", "/api/images/save-part-image",
       {{"description", "Face and Neck"}, {"id", "4"}, {"partImage", photoBase64()}}, partId},
      {"a special area's side of another part's id", "/api/images/save-part-image",
       {{"description", "special_front_body"}, {"id", "1"}, {"partImage", photoBase64()}}, partId},
      {"a screening photograph of its part's id written otherwise", "/api/images/save-part-image",
       {{"description", "Back"}, {"id", "04"}, {"partImage", photoBase64()}}, "The id must be written as the study writes ids: digits alone, without a sign, a blank or a leading zero"},
      {"the review's id on a photograph that retakes none", "/api/images/save-part-image",
       {{"description", "Back"}, {"id", "1"}, {"partImage", photoBase64()}}, partId},
      {"a gallery copy of the study's id written otherwise", "/api/affectedAreaImage/saveAffectedAreaImage",
       with(area, {{"studyId", "01"}}), "The studyId must be written as the study writes ids: digits alone, without a sign, a blank or a leading zero"},
      {"a gallery copy of a study id of no study", "/api/affectedAreaImage/saveAffectedAreaImage",
       with(area, {{"studyId", "x"}}), studyId},
      {"a gallery copy of another study's id", "/api/affectedAreaImage/saveAffectedAreaImage",
       with(area, {{"studyId", "2"}}), studyId},
      {"a gallery copy of no study id", "/api/affectedAreaImage/saveAffectedAreaImage", area, studyId},
  });
  // One comparison covers the whole table, so a failure here does not tell which call changed
  // something.
  EXPECT_EQ(held(), before) << "a refused call removed or kept something";

  // What the screens send is kept: a screening photograph by its part's list id, and a retake of
  // the part's own picture by that id or, from the account's screening photographs, by the
  // review's entry; a weekly retake naming the picture it replaces, the body map's gallery copy of
  // the study.
  const auto kept = [this](const char* path, const json& body) {
    const auto reply = call("POST", path, body);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200) << path << ": " << reply->body;
  };
  // Id 4 is the one listed for "Back"; the table above has "04", "7" and "x" refused for the same
  // part.
  kept("/api/images/save-part-image", {{"description", "Back"}, {"id", "4"}, {"partImage", photoBase64()}, {"prevFileName", back}});
  kept("/api/images/save-part-image", {{"description", "Face and Neck"}, {"id", "1"}, {"partImage", photoBase64()}});
  kept("/api/images/save-part-image", {{"description", "special_back_body"}, {"id", "6"}, {"partImage", photoBase64()}});
  // Looked up again because the call with id 4 replaced the picture named in `back`; the next
  // retake has to name the one stored now.
  const std::string retakenBack = storedPicture("partImage", "Back");
  // Id 1 with "Back" is refused in the table when no prevFileName is sent. Naming the part's own
  // stored picture is what makes the same id acceptable here.
  kept("/api/images/save-part-image",
       {{"description", "Back"}, {"id", "1"}, {"partImage", photoBase64()}, {"prevFileName", retakenBack}});
  // The id stays empty, so the picture to replace is found through prevFileName alone.
  kept("/api/qir/surveyImage/save-survey-image", with(view, {{"partImage", photoBase64()}, {"prevFileName", front}}));
  kept("/api/affectedAreaImage/saveAffectedAreaImage", with(area, {{"studyId", "1"}}));
  // Only the file names are checked from here on, since the accepted calls are meant to change the
  // rows.
  const Held after = held();
  EXPECT_EQ(after.files.count(back), 0u) << "a retake replaces its part's picture";
  EXPECT_EQ(after.files.count(retakenBack), 0u) << "the account's retake replaces its part's picture";
  EXPECT_EQ(after.files.count(front), 0u) << "a retake replaces its view's picture";
}

}  // namespace
}  // namespace study_server_test
