#pragma once

#include <optional>
#include <string>

#include "ui/view_controller.h"

namespace zanvio {

// The text of a bug report: room for the user's words, then the phone and the app version.
std::string bugReportBody(const std::string& modelName, const std::string& systemVersion,
                          const std::optional<std::string>& version);

// A mail to the support address, opened in the desktop's mail program; without one, the
// "Device not found." alert on the presenter instead. With subject and body for a bug report.
void sendBugReport(ui::ViewController& presenter);
void sendContactMail(ui::ViewController& presenter);

}  // namespace zanvio
