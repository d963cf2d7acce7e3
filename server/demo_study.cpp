#include "server/demo_study.h"

#include <cstdio>
#include <map>

namespace study_server {
namespace {

const std::vector<std::string> yesNo{"Yes", "No"};
// The step slider's eleven steps, and the days (or nights) of one week a count can name.
constexpr WholeNumbers stepSlider{0, 10};
constexpr WholeNumbers daysOfAWeek{0, 7};

// "No" to S1 ends the screening at once (disqualified); "Less than a year" to S2 is turned down
// by the study team's review (not eligible). Every other answer is approved.
const std::vector<DemoQuestion> screening{
    {101, "DICHOTOMOUS", "Demo item S1: Has a doctor told you that you have eczema?", "", yesNo,
     {.disqualifies = 1, .notEligible = std::nullopt}},
    {102, "DICHOTOMOUS", "Demo item S2: How long have you had eczema?", "",
     {"Less than a year", "1 to 5 years", "More than 5 years"}, {.disqualifies = std::nullopt, .notEligible = 0}},
    {103, "CHECKBOX", "Demo item S3: Where on your body is your eczema now?", "",
     {"Face or neck", "Arms or hands", "Body", "Legs or feet", "None of these"}},
    {104, "OPEN_ENDED", "Demo item S4: Which treatments have you used for your eczema?", "", {"Your answer"}},
    // The screening draws no rows for a slider; a multiple choice with its free-text third choice
    // is the kind it has left.
    {105, "MULTIPLE_CHOICE", "Demo item S5: How much does your eczema bother you day to day?", "",
     {"A little", "A lot", "Something else"}},
};

const std::vector<DemoQuestion> weeklySurvey{
    {201, "RADIO", "Demo item W1: How has your skin felt this week?", "", {"Better", "The same", "Worse"}},
    {202, "DICHOTOMOUS", "Demo item W2: Did your eczema keep you awake this week?", "", yesNo},
    {203, "CHECKBOX", "Demo item W3: Which of these did you notice this week?", "",
     {"Dry skin", "Redness", "Cracking", "None of these"}},
    {204, "SLIDER", "Demo item W4: How itchy was your skin at its worst, from 0 to 10?", "",
     {"0-10"}, {}, std::nullopt, stepSlider},
    // The scale's ruler reads 0 to 100.
    {205, "SCALE", "Demo item W5: How much did your skin bother you this week, from 0 to 100?", "", {"0-100"}, {},
     std::nullopt, WholeNumbers{0, 100}},
    {206, "MULTIPLE_CHOICE", "Demo item W6: What helped your skin most this week?", "",
     {"Moisturiser", "Medicine", "Rest", "Other"}},
    {207, "SCROLL BAR", "Demo item W7: How many days this week did you use a moisturiser?", "",
     {"Days"}, {}, std::nullopt, daysOfAWeek},
    {208, "Fill in the blank(OPEN_ENDED)", "Demo item W8: Anything else about your skin this week?", "", {"Your answer"}},
};

const std::vector<DemoQuestion> itchSurvey{
    {301, "SLIDER", "Demo item I1: How itchy is your skin right now, from 0 to 10?", "",
     {"0-10"}, {}, std::nullopt, stepSlider},
    {302, "RADIO", "Demo item I2: When is the itch worst?", "", {"Morning", "Daytime", "Evening", "Night"}},
    {303, "OPEN_ENDED", "Demo item I3: What seems to set the itch off?", "", {"Your answer"}},
    {304, "SCROLL BAR", "Demo item I4: How many nights this week did the itch wake you?", "", {"Nights"}, {},
     std::nullopt, daysOfAWeek},
    {305, "Fill in the blank(OPEN_ENDED)", "Demo item I5: Anything else about the itch?", "", {"Your answer"}},
};

// Only the answer kinds the medication questionnaire can answer: each question needs at least one
// option row, or the app has no row to answer it in. The option of a TEXT_SELECTION question
// that comes first is the value-and-unit row.
const std::vector<DemoQuestion> medication{
    // "No" ends it: there is no medicine to ask about.
    {401, "DICHOTOMOUS", "Demo item M1: Did you use any medicine for your skin this week?", "", yesNo, {}, 1},
    {402, "SEARCH", "Demo item M2: Which medicine did you use?", "", {"Medicine"}},
    {403, "TEXT_SELECTION", "Demo item M3: How much did you use each time?", "", {"Amount", "I am not sure"}},
    {404, "MULTIPLE_CHOICE", "Demo item M4: How often did you use it?", "",
     {"Every day", "A few times a week", "Once a week"}},
};

// The app's participant-information rules go by question id: the second-to-last choice ("None of
// these") of questions 22 to 26 and 34 excludes every other choice, so the demo's first question
// is question 22. Its last choice takes the participant's own words.
const std::vector<DemoQuestion> medicalHistory{
    {22, "CHECKBOX", "Demo item H1: Which of these have you had?", "",
     {"Asthma", "Hay fever", "Food allergy", "None of these", "Something else"}, {}, std::nullopt, std::nullopt, 4},
    {502, "RADIO", "Demo item H2: When did your eczema start?", "", {"As a child", "As a teenager", "As an adult"}},
    {503, "DICHOTOMOUS", "Demo item H3: Does anyone else in your family have eczema?", "", yesNo},
};

const std::vector<DemoQuestion> adverseEvent{
    {601, "OPEN_ENDED", "Demo item A1: What happened?", "", {"Your answer"}},
    {602, "DATE", "Demo item A2: When did it start?", "", {"Date"}},
    {603, "RADIO", "Demo item A3: How strong is it?", "", {"Mild", "Moderate", "Severe"}},
    {604, "DICHOTOMOUS", "Demo item A4: Did you see a doctor about it?", "", yesNo},
    {605, "PHOTO", "Demo item A5: Add a photograph of the area", "", {"photo"}},
};

const std::vector<DemoQuestion> adverseEventFollowUp{
    {701, "DICHOTOMOUS", "Demo item F1: Has it gone away?", "", yesNo},
    {702, "OPEN_ENDED", "Demo item F2: How is it now?", "", {"Your answer"}},
};

}  // namespace

const std::vector<DemoQuestion>& demoQuestions(const std::string& questionnaire, std::int64_t surveyId) {
  static const std::map<std::string, const std::vector<DemoQuestion>*> byName{
      {"screening", &screening},          {"medication", &medication}, {"medicalHistory", &medicalHistory},
      {"adverseEvent", &adverseEvent}, {"adverseEventFollowUp", &adverseEventFollowUp}};
  if (questionnaire == "survey") return surveyId == 2 ? itchSurvey : weeklySurvey;
  const auto found = byName.find(questionnaire);
  return found == byName.end() ? weeklySurvey : *found->second;
}

const std::vector<DemoTask>& demoWeeklyTasks() {
  static const std::vector<DemoTask> tasks{
      {"POEM", "survey", 1},          {"Itch Survey", "survey", 2},       {"Photographs", "photo", 0},
      {"Medication usage", "medication", 0}, {"Study Drug Log", "drugLog", 0}, {"Voice diary", "voice", 0},
      {"Adverse Events", "adverseEvents", 0},
  };
  return tasks;
}

const std::vector<DemoTask>& demoFlareTasks() {
  static const std::vector<DemoTask> tasks{
      {"Itch Survey", "survey", 2}, {"Photographs", "photo", 0}, {"Voice diary", "voice", 0},
      {"Medication usage", "medication", 0},
  };
  return tasks;
}

std::string demoLabDocument(const std::string& patientName) {
  // Text shown in a PDF string: its delimiters escaped, nothing but printable ASCII.
  std::string name;
  for (const char c : patientName) {
    if (c == '(' || c == ')' || c == '\\') name += '\\';
    if (c >= 0x20 && c < 0x7F) name += c;
  }
  const std::string content = "BT /F1 20 Tf 72 720 Td (Demo lab result) Tj 0 -32 Td /F1 12 Tf (Patient: " + name +
                              ") Tj 0 -20 Td (Demo item L1: skin swab, no growth.) Tj 0 -20 Td "
                              "(Demo item L2: IgE within the demo range.) Tj ET";
  const std::vector<std::string> objects{
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 4 0 R >> >> "
      "/Contents 5 0 R >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream"};
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t table = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (const std::size_t offset : offsets) {
    char line[24];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(table) + "\n%%EOF\n";
  return pdf;
}

void seedDemoStudy(Database& database) {
  if (!database.query("SELECT id FROM studies WHERE id = ?1", {demoStudyId}).empty()) return;
  database.run(
      "INSERT INTO studies (id, title, description, consent_html) VALUES (?1, ?2, ?3, ?4)",
      {demoStudyId, std::string(demoStudyTitle),
       std::string("A demo study of this app: a few screening questions, weekly demo surveys, skin photographs, "
                   "medicines, a voice diary and adverse events. Nothing entered here reaches a real study."),
       std::string("<h2>Demo consent</h2><p>This is a demo of the study app. Taking part is voluntary and you "
                   "may withdraw at any time.</p><p>What you enter stays on this computer.</p>")});
}

}  // namespace study_server
