#pragma once

namespace app::reply_texts {

// Neither an error envelope nor the expected result came.
inline constexpr const char* noDataFound = "No Data found";
// The reply was JSON but not built as the envelope of this call, so no outcome could be read.
inline constexpr const char* unexpectedReply = "The server sent a reply that could not be understood.";
// An upload that got neither a reply nor a failure.
inline constexpr const char* uploadTimedOut = "Request timed out, Please try again";
// A request that needs the selected study when none is stored.
inline constexpr const char* noStudySelected = "No study is selected. Please select your study and try again.";

// A thing not sent because the phone already holds the most things whose answer never came.
inline constexpr const char* tooManyInDoubt =
    "Too many things you gave are waiting for the study's answer, so this was not sent. Each waits on the "
    "screen where you gave it: open those screens while connected to the internet and the app checks what "
    "the study holds, or send again or let go those it asks you about. Then give this again.";

// The same where the participant's own things leave room but the phone holds the most for everyone
// who signs in on it.
inline constexpr const char* tooManyInDoubtOnThePhone =
    "Too many things given on this phone, by you and others who sign in on it, are waiting for the study's "
    "answer, so this was not sent. Each waits on the screen where it was given: each of you can open those "
    "screens while connected to the internet and the app checks what the study holds. Then give this again.";

// After "Your note 'After lunch' was not saved.": a read where the participant looks shows the study
// lacks a form's thing, and the words went with the form that held them.
inline constexpr const char* formThingMissingWordsGone =
    "The study does not have it, and its words went with its form: write it again to save it.";

// After "Your note 'After lunch' may have been saved": the program ended with a form's thing in
// doubt, so the start after it names the thing; it stays in doubt, read for before it goes again.
inline constexpr const char* formThingInDoubtAtTheEnd =
    "The app closed before a reply came to say whether the study has it, and its words were not kept on this "
    "phone. Look for it where the app shows it; if it is not there, give it again: the app checks what the "
    "study holds first and sends it only if the study does not have it.";

// The same for a form's thing no screen of the app shows (a new password): nowhere to look, only the
// form to give it on again.
inline constexpr const char* unshownFormThingInDoubtAtTheEnd =
    "The app closed before a reply came to say whether the study has it, and its words were not kept on this "
    "phone; no screen of the app shows it. Give it again where you gave it: the app checks what the study holds "
    "first and sends it only if the study does not have it.";

// After "Your photograph of 'Front of your body' may have been saved": the program ended with a thing
// in doubt that is not a form's (a photograph, a dose, an end date), so the start after it names it
// and it goes no more unless given again, read for first.
inline constexpr const char* notSentAgainAtTheEnd =
    ". The app closed before a reply came to say whether the study has it, so it was not sent again. Open the "
    "screen you sent it from: it shows what the study holds, and what you give there again is sent only if the "
    "study does not have it.";

// What the start names of a thing the program left in doubt whose own naming could not be read back
// (kept under another install's secret).
inline constexpr const char* thingInDoubtAtTheEnd =
    "Something you gave may have been saved. The app closed before a reply came to say whether the study has it.";

}  // namespace app::reply_texts
