#pragma once

#include <optional>
#include <string>

#include "ui/view_controller.h"

namespace zanvio {

// The text of a bug report: room for the user's words, then the phone and the app version.
std::string bugReportBody(const std::string& modelName, const std::string& systemVersion,
                          const std::optional<std::string>& version);

// A mail to the support address, opened in the desktop's mail program; without one, an alert on
// the presenter that shows the address and copies it on request. With subject and body for a
// bug report.
void sendBugReport(ui::ViewController& presenter);
void sendContactMail(ui::ViewController& presenter);

}  // namespace zanvio
