// A table of the things a participant gives that the phone keeps while they go, each sent while the
// program is ended at every change it makes to its files from the Submit to the outcome it tells
// (counted once by the preload, from a snapshot taken right before the Submit). After each kill the
// program starts again, the participant looks where the thing is listed and goes on as they would:
// Send on a row the phone kept, or the form again where the list lacks it. The server then keeps
// one record of it, with the participant's bytes, and the phone holds nothing the kill left that no
// state names. Each kind runs against our server and as the study's own back end answers, which
// knows no keys, so only the phone's order of its writes keeps a thing from being stored twice. The
// phone is put back as it stood before the Submit for each point, and the server forgets what
// earlier points stored of the kind. A kind's points are shared among a few slots, each on its own
// phone and server, so that they run side by side.
#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/database.h"
#include "tests/e2e/body_map_keeps.h"
#include "tests/e2e/kept_recording_walks.h"
#include "tests/e2e/kill_points.h"
#include "tests/e2e/lost_reply_roads.h"
#include "tests/e2e/photographs_sent_before.h"
#include "tests/e2e/view_pictures.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* giverEmail = "gale@example.org";
constexpr const char* giverPassword = "Secret#G3";
// The snapshot whose file arms the count: taken with the thing ready, right before its Submit.
constexpr const char* submitArmed = "send-kill-armed";
// Each slot walks every `killSlots`th point of its kind, from its own.
constexpr int killSlots = 4;

// One kind of thing, as the participant gives it and goes on with it after a kill.
struct KindOfThing {
  std::string name;
  // The server's kind of record, and the title the thing has there.
  std::string kind;
  std::string title;
  // From the home tab: the thing made ready on its form, up to its Submit.
  std::vector<std::string> ready;
  // The Submit and the outcome the participant is told.
  std::vector<std::string> submit;
  // From the home tab: where the participant looks for the thing after a start.
  std::vector<std::string> look;
  // From the home tab, given what the look showed: what the participant does next; none when the
  // list shows the thing held.
  std::function<std::vector<std::string>(const std::string& shown)> goOn;
  // For a thing the server keeps in the participant's own row rather than as a record: the query
  // that counts it held as last given, and the statement that puts the row back as it was before.
  std::string heldQuery = "";
  std::string forgetStatement = "";
  // What the look shows while the server holds the thing as last given, and while it does not;
  // none where the look need not say.
  std::string shownHeld = "";
  std::string shownNotHeld = "";
  // The member of its record that holds the title, and the kinds of record its other halves are
  // stored as (a Keep's gallery copy), each kept once too.
  std::string titleMember = "title";
  std::vector<std::string> otherHalves = {};
  // Whether the start after a kill may name what the program ended with: that start is walked
  // alone first, and what it showed goes before the look's in what the participant saw.
  bool namedAtTheStart = false;
  // The words that start names it by, where it names it; unchecked unless set.
  std::string namedAs = "";
  // What another phone of the participant's sent before, over the server at `port` in the session
  // enrolment left (`token`); none unless set.
  std::function<void(int port, const std::string& token)> sentBefore = nullptr;
  // From the home tab: where the participant looks first, walked alone before the look, what it
  // showed going before the look's in what the participant saw; none unless set.
  std::vector<std::string> lookFirst = {};
  // Whether the look ends with a tap whose screen never settles (a source sheet over a list that
  // shows its loading meanwhile): what the tap showed is what the participant saw.
  bool lookEndsAtItsTap = false;
  // For a thing given before enrolment: the walk from the sign-in screen that signs the participant
  // up and brings them to where it is given; every start after it opens the lock onto the study
  // list (none: enrolled through the server, and signed in as ever).
  std::vector<std::string> signedUpTo = {};
};

struct KillRow {
  KindOfThing thing;
  bool onTheStudysBackEnd = false;
  int slot = 0;
};

std::string nameOf(const KillRow& row) {
  return row.thing.name + (row.onTheStudysBackEnd ? "OnTheStudysBackEnd" : "") + "_" + std::to_string(row.slot);
}

std::ostream& operator<<(std::ostream& stream, const KillRow& row) { return stream << nameOf(row); }

bool shows(const std::string& shown, const std::string& text) { return shown.find(text) != std::string::npos; }

// The files of the phone's own that no state names once nothing is left to send: a write's
// temporary copy, a note of how a recording was given, the recorder's output and its note, a
// camera photograph held for its Keep.
std::vector<std::string> leftoversOnThePhone(const fs::path& phone) {
  std::vector<std::string> found;
  std::error_code ignored;
  for (const auto& entry : fs::recursive_directory_iterator(phone, ignored)) {
    const std::string name = entry.path().filename().string();
    const bool held = entry.path().parent_path().parent_path().filename() == "Held photographs";
    if (name.find(".partial-") != std::string::npos || (name.starts_with('.') && name.ends_with(".given")) ||
        name == ".recording.m4a" || name == ".recording.take" || (held && entry.is_regular_file(ignored))) {
      found.push_back(entry.path().string());
    }
  }
  return found;
}

// A voice take titled `title` of eleven seconds (a take's least), recorded from the voice list
// `toList` leads to, stopped and so kept on the phone, then sent from its screen; after a kill My
// Diary lists it kept (not sent, or in doubt) until its Send, whose read comes first.
KindOfThing voiceTake(const std::string& name, const std::vector<std::string>& toList, const std::string& title) {
  return {name, "voiceNote", title, joined({toList, voiceNoteRecorded(title), {"wait-for Recorded"}}),
          {"tap #submitBtn", "wait-for Recording saved successfully 30", "alert OK", "wait-for #addVoiceNoteBtn"},
          joined({toMyDiary, {"settle"}}),
          [title](const std::string& shown) -> std::vector<std::string> {
            if (!shows(shown, "Not sent") && !shows(shown, "May have been saved")) return {};
            return joined({toMyDiary,
                           {"wait-for " + title, "settle", "tap Send", "wait-for Recording saved successfully 30",
                            "alert OK", "wait-for-gone Not sent"}});
          }};
}

// What the look showed from `screen` on, past what the start named (a thing of the same title).
std::string lookedAt(const std::string& shown, const std::string& screen) {
  const auto at = shown.find(screen);
  return at == std::string::npos ? std::string() : shown.substr(at);
}

// A text note: the phone keeps its key, and its words while it is in doubt; after a kill the
// start names it where it was left in doubt, and the participant writes it again only when the
// list lacks it.
KindOfThing textNote() {
  const std::vector<std::string> form = {"tap #addVoiceNoteBtn", "wait-for #titleTextField",
                                         "type #titleTextField After lunch", "type #descTextField Hands itchy"};
  const std::vector<std::string> submit = {"tap #submitBtn", "wait-for Note saved successfully 30", "alert OK",
                                           "wait-for #addVoiceNoteBtn"};
  KindOfThing note{"TextNote", "textNote", "After lunch", joined({toTextNotes, form}), submit,
                   joined({toTextNotes, {"settle"}}), [form, submit](const std::string& shown) -> std::vector<std::string> {
                     // Listed, and not told missing there.
                     const std::string list = lookedAt(shown, "MyDiaryViewController");
                     if (shows(list, "After lunch") && !shows(list, "was not saved")) return {};
                     return joined({toTextNotes, {"settle"}, form, submit});
                   }};
  note.namedAtTheStart = true;
  return note;
}

// A photo-diary entry from the body map's camera: the phone keeps its key while it goes; after a
// kill the start names it where it was left in doubt, and the participant takes and keeps it again
// only when the diary's photographs lack it.
KindOfThing photoDiaryEntry() {
  const std::vector<std::string> entry = joined(
      {{"tap Body Map", "wait-for NEXT", "tap NEXT", "wait-for #rightthighBtn"}, bodyMapPhotograph("#rightthighBtn"),
       {"alert Keep and attach to My Diary", "wait-for #titleField", "wait-for-gone Loading",
        "type #titleField Right thigh"}});
  const std::vector<std::string> submit = {"tap #saveBtn", "wait-for Image saved to your diary 30", "alert OK",
                                           "wait-for Right thigh"};
  KindOfThing diaryEntry{"PhotoDiaryEntry", "photoDiary", "Right thigh", entry, submit,
                         joined({toMyDiary, {"tap Photos", "settle"}}),
                         [entry, submit](const std::string& shown) -> std::vector<std::string> {
                           if (shows(lookedAt(shown, "MyDiaryViewController"), "Right thigh")) return {};
                           return joined({entry, submit});
                         }};
  diaryEntry.namedAtTheStart = true;
  return diaryEntry;
}

// A support ticket with a library photograph: the phone keeps its key while it goes; after a kill
// the start names it where it was left in doubt, and the participant raises it again only when the
// list lacks it.
KindOfThing supportTicket() {
  const std::vector<std::string> form = {"tap Raise a ticket", "wait-for #titleField", "type #titleField Rash photo",
                                         "type #descriptionField The rash on my wrist this morning.",
                                         "tap #uploadAttachmentBtn", "alert Gallery", "wait-for #photoLibraryGrid",
                                         "tap #libraryPhoto2", "wait-for Change the photograph"};
  const std::vector<std::string> submit = {"tap Submit", "wait-for we have received your ticket 30", "alert OK",
                                           "wait-for Rash photo"};
  KindOfThing ticket{"SupportTicket", "ticket", "Rash photo", joined({toSupportTickets, form}), submit,
                     joined({toSupportTickets, {"settle"}}),
                     [form, submit](const std::string& shown) -> std::vector<std::string> {
                       if (shows(lookedAt(shown, "SupportViewController"), "Rash photo")) return {};
                       return joined({toSupportTickets, {"settle"}, form, submit});
                     }};
  ticket.namedAtTheStart = true;
  return ticket;
}

// Email notifications switched off in Settings: the phone keeps the switch in its defaults and its
// key while the update goes; after a kill Settings shows the switch as the server holds it, and the
// participant switches it off again only where it shows on.
KindOfThing emailSwitch() {
  const std::vector<std::string> toSettings = {"tap #sideMenuBtn", "wait-for Settings", "tap Settings",
                                               "wait-for Invitation to Future Studies", "settle"};
  const std::vector<std::string> switchedOff = {"tap #emailNotifications", "wait-for [Yes]", "alert Yes",
                                                "wait-for Settings updated successfully 30", "alert OK"};
  return {"EmailSwitch", "", "", toSettings, switchedOff, toSettings,
          [toSettings, switchedOff](const std::string& shown) -> std::vector<std::string> {
            if (!shows(shown, "#emailNotifications on")) return {};
            return joined({toSettings, switchedOff});
          },
          "SELECT COUNT(*) FROM users WHERE email_enabled = 0", "UPDATE users SET email_enabled = 1",
          "#emailNotifications off", "#emailNotifications on"};
}

// The library's photograph of the right thigh kept from the body map with its gallery copy: the
// phone keeps both halves' keys while they go; no read shows areas, so after a kill the start names
// a half the program ended with, and the participant keeps the photograph again only when the
// gallery lacks it, leaving an area the start named as it stands.
KindOfThing bodyMapArea() {
  const std::vector<std::string> look = joined({toBodyMap, {"wait-for #rightthighBtn", "tap #thumbnailBtn",
                                                            "wait-for \"Month 1\"", "tap Month 1",
                                                            "wait-for-gone Loading", "settle"}});
  const std::vector<std::string> kept = {"alert Keep (Save to Gallery)", "wait-for Image saved successfully 30",
                                         "alert OK", "wait-for #thumbnailBtn"};
  KindOfThing area{"BodyMapArea", "affectedImage", "front_right_thigh",
                   joined({toBodyMap, bodyMapLibraryPhotograph("#rightthighBtn")}), kept, look,
                   [](const std::string& shown) -> std::vector<std::string> {
                     // The gallery's month, after what the start named.
                     const auto month = shown.find("Photo Gallery Month 1");
                     if (month != std::string::npos && shown.find("Front right thigh", month) != std::string::npos) {
                       return {};
                     }
                     const auto again = joined({toBodyMap, bodyMapLibraryPhotograph("#rightthighBtn")});
                     if (!shows(shown, "photograph of 'Front right thigh' may have been saved")) {
                       return joined({again, {"alert Keep (Save to Gallery)", "wait-for Image saved successfully 30",
                                              "alert OK"}});
                     }
                     // Asked about the area the start named, the participant leaves it: the study may hold it.
                     return joined({again,
                                    {"alert Keep (Save to Gallery)", "wait-for [Don't Send] 30", "alert Don't Send",
                                     "wait-for " + areaLeftConfirmation + " 30", "alert OK"}});
                   }};
  area.titleMember = "description";
  area.otherHalves = {"galleryImage"};
  area.namedAtTheStart = true;
  return area;
}

// The camera's photograph of the right thigh kept from the body map with its gallery copy: the
// phone holds its bytes while the Keep goes, and after a kill the start names a half the program
// ended with. The participant opens the body map, which offers a photograph held for a Keep not
// ended, and keeps it again (leaving an area the start named as it stands); with none offered they
// look in the gallery, and take a new photograph only when it lacks the right thigh.
KindOfThing bodyMapCameraArea() {
  const std::vector<std::string> takenAndKept =
      joined({toBodyMap, bodyMapPhotograph("#rightthighBtn"),
              {"alert Keep (Save to Gallery)", "wait-for Image saved successfully 30", "alert OK"}});
  KindOfThing area{
      "BodyMapCameraArea", "affectedImage", "front_right_thigh", joined({toBodyMap, bodyMapPhotograph("#rightthighBtn")}),
      {"alert Keep (Save to Gallery)", "wait-for Image saved successfully 30", "alert OK", "wait-for #thumbnailBtn"},
      {"tap #sideMenuBtn", "wait-for Photo Gallery", "tap Photo Gallery", "wait-for \"Month 1\"", "tap Month 1",
       "wait-for-gone Loading", "settle"},
      [takenAndKept](const std::string& shown) -> std::vector<std::string> {
        const auto gallery = shown.find("Photo Gallery Month 1");
        if (shows(shown.substr(0, gallery), "Keep (Save to Gallery)")) {
          const std::vector<std::string> keptAgain = {"wait-for Keep (Save to Gallery)", "alert Keep (Save to Gallery)"};
          if (!shows(shown, "Your photograph of 'Front right thigh' may have been saved")) {
            return joined({toBodyMap, keptAgain, {"wait-for Image saved successfully 30", "alert OK"}});
          }
          // Asked about the area the start named, the participant leaves it: the study may hold it.
          return joined({toBodyMap, keptAgain,
                         {"wait-for [Don't Send] 30", "alert Don't Send", "wait-for " + areaLeftConfirmation + " 30",
                          "alert OK"}});
        }
        if (gallery != std::string::npos && shown.find("Front right thigh", gallery) != std::string::npos) return {};
        return takenAndKept;
      }};
  area.titleMember = "description";
  area.otherHalves = {"galleryImage"};
  area.namedAtTheStart = true;
  area.lookFirst = joined({toBodyMap, {"wait-for #rightthighBtn", "settle"}});
  return area;
}

// The full body's front from the library's fifth photograph, the guided task's first view: the
// phone keeps its key while it goes; after a kill the participant taps the front in the section's
// list, and takes it again where the row still offers the source sheet (a view ticked as stored
// offers nothing).
KindOfThing guidedPhotograph() {
  const std::vector<std::string> toTheViews = {"tap Photographs",       "wait-for Full Body",
                                               "tap Full Body",         "wait-for Front of your body",
                                               "wait-for-gone Loading", "settle"};
  const std::vector<std::string> ready = joined(
      {toTheViews, {"tap Front of your body", "wait-for [Gallery]", "alert Gallery", "wait-for #libraryPhoto5"}});
  const std::vector<std::string> submit = {"tap #libraryPhoto5", "wait-for Photo successfully saved. 30", "alert OK",
                                           "wait-for Left side of your body"};
  KindOfThing front{"GuidedPhotograph", "surveyImage", "frontOfYourBody", ready, submit,
                    joined({toTheViews, {"tap Front of your body"}}),
                    [ready, submit](const std::string& shown) -> std::vector<std::string> {
                      if (!shows(shown, "[Gallery]")) return {};
                      return joined({ready, submit});
                    }};
  front.titleMember = "view";
  front.lookEndsAtItsTap = true;
  front.namedAtTheStart = true;
  front.namedAs = "Your photograph of 'Front of your body' may have been saved";
  return front;
}

// The full body stored from another phone, its front retaken in its review from the library's
// fifth photograph: the phone keeps the retake's key while it goes; after a kill the participant,
// who cannot tell the pictures apart by eye, retakes the front again. The server forgets when its
// pictures were stored before each point, so only a front stored since counts.
KindOfThing reviewRetake() {
  const std::vector<std::string> ready =
      joined({{"tap Photographs"}, retakeTheFront, {"wait-for [Gallery]", "alert Gallery", "wait-for #libraryPhoto5"}});
  const std::vector<std::string> submit = {"tap #libraryPhoto5", "wait-for Photo successfully saved. 30", "alert OK",
                                           "wait-for Section 1 Review"};
  const std::string front = "kind = 'surveyImage' AND json_extract(fields, '$.view') = 'frontOfYourBody'";
  KindOfThing retake{"ReviewRetake", "", "", ready, submit,
                     {"tap Photographs", "wait-for Full Body", "tap Full Body", "wait-for Section 1 Review",
                      "wait-for-gone Loading", "settle"},
                     [ready, submit](const std::string&) { return joined({ready, submit}); },
                     "SELECT (SELECT COUNT(*) FROM records WHERE " + front + " AND created_at > 0) = 1 AND " +
                         "(SELECT COUNT(*) FROM records WHERE " + front + ") = 1",
                     "UPDATE records SET created_at = 0 WHERE kind = 'surveyImage'"};
  retake.sentBefore = [](int port, const std::string& token) { photographViews(port, token, false, 1); };
  retake.namedAtTheStart = true;
  return retake;
}

// A library photograph chosen on My Account and saved: the phone keeps the edit's key while it
// goes; after a kill the start names the edit where it was left in doubt, and the participant, who
// cannot tell from the header whether it went, chooses it and saves it again. The server keeps one
// profile photograph, so only its file is counted.
KindOfThing profilePhotograph() {
  const std::vector<std::string> ready =
      joined({openAccount, {"tap #editBtn", "alert OK", "tap #mPhotoButton", "alert Gallery",
                            "wait-for #photoLibraryGrid", "tap #libraryPhoto2", "wait-for #mNewPasswordTextField"}});
  const std::vector<std::string> submit = {"tap #mSaveButton", "wait-for Profile Updated successfully 30", "alert OK"};
  KindOfThing photograph{"ProfilePhotograph", "", "", ready, submit, joined({openAccount, {"settle"}}),
                         [ready, submit](const std::string&) { return joined({ready, submit}); },
                         "SELECT COUNT(*) FROM files WHERE kind = 'profilePhoto'",
                         "DELETE FROM files WHERE kind = 'profilePhoto'"};
  photograph.namedAtTheStart = true;
  photograph.namedAs = "Your profile changes may have been saved";
  return photograph;
}

// An appointment created from the calendar, then opened and its title edited: the phone keeps the
// edit's key while it goes; after a kill the start names the edit where it was left in doubt, the
// calendar's read tells it saved where it holds it, and the participant edits it again only where
// the calendar lists it unedited. The edit changes the one record, so the record's title counts it.
KindOfThing appointmentEdit() {
  const std::vector<std::string> toCalendar = {"tap Calendar", "wait-for #addEventBtn", "wait-for Skin check",
                                               "wait-for-gone Loading", "settle"};
  const std::vector<std::string> opened = {"tap Skin check", "wait-for UPDATE TASK",
                                           "type #titleTextField , at the clinic"};
  const std::vector<std::string> ready =
      joined({{"tap Calendar", "wait-for #addEventBtn"}, appointmentCreated("Skin check", "Bring the diary"),
              {"wait-for Appointment made successfully 30", "alert OK"}, toCalendar, opened});
  const std::vector<std::string> submit = {"tap #createEvent", "wait-for Appointment made successfully 30", "alert OK",
                                           "wait-for Skin check, at the clinic"};
  KindOfThing edit{"AppointmentEdit", "", "", ready, submit, toCalendar,
                   [toCalendar, opened, submit](const std::string& shown) -> std::vector<std::string> {
                     if (shows(lookedAt(shown, "CalendarViewController"), "\"Skin check, at the clinic\"")) return {};
                     return joined({toCalendar, opened, submit});
                   },
                   "SELECT COUNT(*) FROM records WHERE kind = 'appointment' AND "
                   "json_extract(fields, '$.title') = 'Skin check, at the clinic'",
                   "DELETE FROM records WHERE kind = 'appointment'"};
  edit.namedAtTheStart = true;
  edit.namedAs = "Your appointment 'Skin check, at the clinic' may have been saved";
  return edit;
}

// A medicine added by the medications screen's "+" questionnaire, its last answer then Submit: the
// phone keeps the last step's key, and the answers kept before it, while it goes; after a kill the
// participant looks at the medications list and adds the medicine again only where it lacks it.
KindOfThing addedMedicine() {
  const std::vector<std::string> toMedications = {"tap #sideMenuBtn", "wait-for Medications", "tap Medications",
                                                  "wait-for #addNewMedBtn", "wait-for-gone Loading", "settle"};
  const std::vector<std::string> ready =
      joined({addPrescriptionMedication, medicationM1ToM4, {"tap Every day", "wait-for-gone Loading"}});
  const std::vector<std::string> submit = {"tap Submit", "wait-for Medication added successfully. 30", "alert OK",
                                           "wait-for #addNewMedBtn"};
  KindOfThing medicine{"AddedMedicine", "medicine", "Demo mild steroid cream", ready, submit, toMedications,
                       [ready, submit](const std::string& shown) -> std::vector<std::string> {
                         if (shows(lookedAt(shown, "MedTakenViewController"), "Demo mild steroid cream")) return {};
                         return joined({ready, submit});
                       }};
  medicine.titleMember = "medicineName";
  medicine.namedAtTheStart = true;
  medicine.namedAs = "Your medication 'Demo mild steroid cream' may have been saved";
  return medicine;
}

// From the study list after a start to the screening's part list; the newcomer's sign-up up to
// the screening handed in; and where they look after a kill, the study's own button.
const std::vector<std::string> toTheScreeningParts = {
    "wait-for #screenQuesBtn", "tap #screenQuesBtn", "wait-for #yesBtn",       "tap #yesBtn",
    "wait-for #continueBtn",   "tap #continueBtn",   "wait-for Face and Neck", "wait-for-gone Loading"};
const std::vector<std::string> screeningSignUp = joined(
    {toStudyList(), toScreening, screeningS1ToS5, {"tap A lot", "tap Submit", "wait-for We will review your answers"}});
const std::vector<std::string> theScreeningLooked = {"wait-for #screenQuesBtn", "tap #screenQuesBtn",
                                                     "wait-for-gone Loading", "settle"};

// The newcomer's first screening photograph, of the face and neck from the library's first
// photograph: the phone keeps its key while it goes. The study waits to review the newcomer all
// walk long; after a kill the study list's button leads to the review's wait where the study holds
// a photograph, else to the screening's offer of photographs, and the participant gives it again.
KindOfThing screeningPhotograph() {
  const std::vector<std::string> ready = joined(
      {toTheScreeningParts, {"tap Face and Neck", "wait-for [Gallery]", "alert Gallery", "wait-for #libraryPhoto1"}});
  const std::vector<std::string> submit = {"tap #libraryPhoto1", "wait-for Please choose your second photo 30"};
  KindOfThing photograph{"ScreeningPhotograph", "partImage", "Face and Neck", ready, submit, theScreeningLooked,
                         [ready, submit](const std::string& shown) -> std::vector<std::string> {
                           if (shows(shown, "Waiting for Approval")) return {};
                           return joined({ready, submit});
                         }};
  photograph.titleMember = "description";
  photograph.signedUpTo = screeningSignUp;
  photograph.namedAtTheStart = true;
  photograph.namedAs = "Your photograph of 'Face and Neck' may have been saved";
  return photograph;
}

// The newcomer's special area, the front of the upper body from the library's second photograph,
// as their first screening photograph: the same, with the area's own confirmation.
KindOfThing specialArea() {
  const std::vector<std::string> ready = joined({toTheScreeningParts, specialAreaSide("#frontBodyBtn"),
                                                 {"wait-for [Gallery]", "alert Gallery", "wait-for #libraryPhoto2"}});
  const std::vector<std::string> submit = {"tap #libraryPhoto2", "wait-for Image saved successfully 30", "alert OK",
                                           "wait-for Please choose your second photo 30"};
  KindOfThing area{"SpecialArea", "partImage", "", ready, submit, theScreeningLooked,
                   [ready, submit](const std::string& shown) -> std::vector<std::string> {
                     if (shows(shown, "Waiting for Approval")) return {};
                     return joined({ready, submit});
                   },
                   "SELECT COUNT(*) FROM files WHERE kind = 'partImage' AND "
                   "description LIKE 'Special Areas of Interest%'"};
  area.signedUpTo = screeningSignUp;
  area.namedAtTheStart = true;
  return area;
}

std::vector<KillRow> killRows() {
  std::vector<KillRow> rows;
  for (const bool studysBackEnd : {false, true}) {
    for (auto thing : {voiceTake("VoiceTake", toMyDiary, "Knee rash"),
                       voiceTake("FlareVoiceTake",
                                 {"tap #flareTasks", "wait-for Voice diary", "tap Voice diary",
                                  "wait-for #addVoiceNoteBtn", "wait-for-gone Loading"},
                                 "Night flare"),
                       textNote(), photoDiaryEntry(), supportTicket(), emailSwitch(), bodyMapArea(), bodyMapCameraArea(),
                       guidedPhotograph(), reviewRetake(), screeningPhotograph(), specialArea(),
                       profilePhotograph(), addedMedicine(), appointmentEdit()}) {
      for (int slot = 0; slot < killSlots; ++slot) rows.push_back({thing, studysBackEnd, slot});
    }
  }
  return rows;
}

class SendKillPointsWalkTest : public ParticipantWalkTest, public testing::WithParamInterface<KillRow> {
 protected:
  void SetUp() override {
    // A newcomer's screening waits for its review all walk long.
    if (!GetParam().thing.signedUpTo.empty()) approvalDelaySeconds = 3600;
    ParticipantWalkTest::SetUp();
  }

  // The program's start after the first walk.
  std::vector<std::string> started() const {
    if (thing().signedUpTo.empty()) return secondStart();
    return {"wait-for Enter personal passcode", "type #passcodeTextField1 " + std::string(passcode), "tap #submitBtn",
            "wait-for List of Studies"};
  }

  const KindOfThing& thing() const { return GetParam().thing; }

  // The records of the thing's kind under its title the server keeps.
  std::size_t storedOfTheThing() const {
    if (!thing().heldQuery.empty()) {
      study_server::Database database(folder / "server" / "study.sqlite3");
      return static_cast<std::size_t>(study_server::integerOf(database.query(thing().heldQuery).at(0).at(0)));
    }
    std::size_t found = 0;
    for (const auto& record : storedRecords(thing().kind)) {
      found += record.value(thing().titleMember, "") == thing().title ? 1 : 0;
    }
    return found;
  }

  // The thing made ready and sent under the preload, ended at `point` (none: not at all).
  int sendWalk(std::optional<long> point, const fs::path& log) {
    programSettings = killAtFileChange(VELM_KILL_AT_FILE_CHANGE, log, submitArmed, point);
    // Settled at the end, so that a run counts the same points as the next, whatever the machine's load.
    const int status =
        walk(lines(joined({started(), thing().ready, {snapshot(submitArmed)}, thing().submit, {"settle"}})));
    programSettings = keptSettings;
    return status;
  }

  // The server as it stood before the thing was first sent: none of its kind, and no call's key.
  void forgetTheThing() const {
    study_server::Database database(folder / "server" / "study.sqlite3");
    if (!thing().forgetStatement.empty()) database.run(thing().forgetStatement);
    database.run("DELETE FROM records WHERE kind = ?1", {thing().kind});
    database.run("DELETE FROM files WHERE kind = ?1", {thing().kind});
    for (const auto& half : thing().otherHalves) {
      database.run("DELETE FROM records WHERE kind = ?1", {half});
      database.run("DELETE FROM files WHERE kind = ?1", {half});
    }
    database.run("DELETE FROM call_keys");
  }

  void restorePhone(const fs::path& before) {
    fs::remove_all(folder / "phone");
    fs::copy(before, folder / "phone", fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  }

  std::vector<std::string> keptSettings;
};

TEST_P(SendKillPointsWalkTest, AKillAtAnyChangeToTheFilesFromTheSubmitLeavesOneRecord) {
  const auto began = std::chrono::steady_clock::now();
  if (thing().signedUpTo.empty()) enrolThroughTheServer(giverEmail, giverPassword);
  if (thing().sentBefore) thing().sentBefore(server->port(), enrolmentToken);
  if (GetParam().onTheStudysBackEnd) {
    reachThroughAGateway();
    gateway->answerAsTheStudysBackEnd();
  }
  const auto first =
      thing().signedUpTo.empty()
          ? firstStart(giverEmail, giverPassword)
          : joined({{"type #securityKeyTextField " + std::string(accessCode), "tap #submitBtn"}, thing().signedUpTo});
  ASSERT_EQ(walk(lines(first)), 0) << output;
  keptSettings = programSettings;
  const fs::path before = folder / "phone-before-the-submit";
  fs::copy(folder / "phone", before, fs::copy_options::recursive | fs::copy_options::copy_symlinks);

  // Sent whole once: its points.
  ASSERT_EQ(sendWalk(std::nullopt, folder / "points.log"), 0) << output;
  ASSERT_EQ(storedOfTheThing(), 1u) << "sent whole, it is stored once";
  const auto points = killPointsIn(folder / "points.log");
  ASSERT_FALSE(points.empty()) << "the send changes the phone's files";
  RecordProperty("points", static_cast<int>(points.size()));
  std::cout << thing().name << ": " << points.size() << " points from the Submit to the outcome:\n";
  for (const auto& each : points) std::cout << "  " << each << "\n";

  // Each point is tried whatever became of the one before, so every point that fails is told.
  for (long point = 1 + GetParam().slot; point <= static_cast<long>(points.size()); point += killSlots) {
    SCOPED_TRACE(points[static_cast<std::size_t>(point - 1)]);
    restorePhone(before);
    forgetTheThing();
    EXPECT_NE(sendWalk(point, folder / ("point-" + std::to_string(point) + ".log")), 0) << "killed: " << output;

    std::string shown;
    if (thing().namedAtTheStart) {
      const std::string started = "started-" + std::to_string(point);
      if (walk(lines({"wait-for Enter personal passcode", "type #passcodeTextField1 " + std::string(passcode),
                      "tap #submitBtn", "settle", snapshot(started)})) != 0) {
        ADD_FAILURE() << "the start after the kill: " << output;
        continue;
      }
      shown = printedAt(started);
      if (!thing().namedAs.empty() && shows(shown, "may have been saved")) {
        EXPECT_THAT(shown, testing::HasSubstr(thing().namedAs)) << "named as the participant knows it";
      }
    }
    // A naming stays owed until it is seen: the next start names it again, and the participant
    // taps its OK there.
    bool namingOwed = thing().namedAtTheStart && shows(shown, "may have been saved");
    const auto startedOnce = [&] {
      std::vector<std::string> start = started();
      if (std::exchange(namingOwed, false)) {
        start.insert(std::find(start.begin(), start.end(), "tap #submitBtn") + 1,
                     {"wait-for may have been saved 30", "alert OK"});
      }
      return start;
    };
    if (!thing().lookFirst.empty()) {
      const std::string lookedFirst = "looked-first-" + std::to_string(point);
      if (walk(lines(joined({startedOnce(), thing().lookFirst, {snapshot(lookedFirst)}}))) != 0) {
        ADD_FAILURE() << "the first look after the kill: " << output;
        continue;
      }
      shown += printedAt(lookedFirst);
    }
    const std::string look = "look-" + std::to_string(point);
    const auto lookEnd = thing().lookEndsAtItsTap ? std::vector<std::string>{} : std::vector{snapshot(look)};
    if (walk(lines(joined({startedOnce(), thing().look, lookEnd}))) != 0) {
      ADD_FAILURE() << "the look after the kill: " << output;
      continue;
    }
    shown += thing().lookEndsAtItsTap ? screenAfter(thing().look.back()) : printedAt(look);
    if (!thing().shownHeld.empty()) {
      EXPECT_THAT(shown, testing::HasSubstr(storedOfTheThing() == 1 ? thing().shownHeld : thing().shownNotHeld))
          << "the look shows the thing as the server holds it";
    }
    // A kept recording the participant would send is on the phone as the kill left it: the study
    // comes to hold those very bytes.
    const auto kept = recordingsOnThePhone(folder / "phone");
    const std::string keptBytes = kept.size() == 1 ? fileBytes(kept[0]) : std::string();
    const auto next = thing().goOn(shown);
    if (!next.empty()) {
      EXPECT_EQ(walk(lines(joined({started(), next, {"settle"}}))), 0) << "going on: " << output;
    }
    std::cout << "  point " << point << ": " << (next.empty() ? "listed as held" : "given again")
              << (thing().namedAtTheStart && shows(shown.substr(0, shown.find("Photo Gallery")), "may have been saved")
                      ? ", named at the start"
                      : "")
              << "\n";
    EXPECT_EQ(storedOfTheThing(), 1u) << "one record, whatever the kill left; the look: " << shown;
    if (thing().heldQuery.empty()) {
      EXPECT_EQ(storedRecords(thing().kind).size(), 1u);
    }
    for (const auto& half : thing().otherHalves) EXPECT_EQ(storedRecords(half).size(), 1u) << half;
    EXPECT_THAT(recordingsOnThePhone(folder / "phone"), testing::IsEmpty()) << "nothing left to send";
    EXPECT_THAT(leftoversOnThePhone(folder / "phone"), testing::IsEmpty()) << "what the kill left half done is gone";
    if (!keptBytes.empty()) {
      study_server::Database database(folder / "server" / "study.sqlite3");
      const auto stored = database.query("SELECT stored_name FROM files WHERE kind = 'voiceNote' ORDER BY rowid DESC");
      ASSERT_FALSE(stored.empty());
      EXPECT_TRUE(fileBytes(folder / "server" / "files" / study_server::textOf(stored[0][0])) == keptBytes)
          << "the study holds the take as the phone kept it";
    }
  }
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - began);
  RecordProperty("seconds", static_cast<int>(seconds.count()));
  std::cout << nameOf(GetParam()) << ": its share of " << points.size() << " points walked in " << seconds.count()
            << " s\n";
}

INSTANTIATE_TEST_SUITE_P(Kinds, SendKillPointsWalkTest, testing::ValuesIn(killRows()),
                         [](const testing::TestParamInfo<KillRow>& info) { return nameOf(info.param); });

}  // namespace
}  // namespace e2e
