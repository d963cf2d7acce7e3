#include "server/handlers.h"

namespace study_server {

Reply htmlPage(const std::string& title, const std::string& body) {
  return Reply{200,
               "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
               "content=\"width=device-width\"><title>" +
                   title + "</title></head><body><h1>" + title + "</h1>" + body + "</body></html>",
               "text/html; charset=utf-8"};
}

Reply termsPage(StudyState&, const Call&) {
  return htmlPage("Terms of Use",
              "<p>These terms apply to the demo study app and its local study server.</p>"
              "<h2>Taking part</h2><ul><li>Taking part is voluntary.</li>"
              "<li>You may leave the study at any time from the app's settings.</li>"
              "<li>The app does not replace advice from your doctor.</li></ul>"
              "<h2>Your data</h2><p>What you enter is kept as the <a href=\"/pages/privacy-policy\">privacy "
              "policy</a> says.</p>");
}

Reply privacyPage(StudyState&, const Call&) {
  return htmlPage("Privacy Policy",
              "<p>The demo study keeps your answers, photographs and recordings on this computer only.</p>"
              "<ol><li>Nothing is sent to anyone else.</li>"
              "<li>Deleting the server's data folder removes everything.</li></ol>"
              "<p>Questions go to the study team through the app's chat.</p>");
}

}  // namespace study_server
