#pragma once

#include <optional>
#include <string>

namespace zanvio {

// The answers the user gave to the app's own access questions, kept in Preferences/permissions.plist
// so that each question is asked once. Safe to use from any thread.
class PermissionStore {
public:
    // The answer stored under key; nothing when there is none or the file is missing or unreadable.
    static std::optional<std::string> answer(const std::string& key);
    // Stores value under key beside the other answers. False (and a log line) when it cannot be written.
    static bool remember(const std::string& key, const std::string& value);
    // Drops every refusal, so each refused question is asked again; granted access stays.
    // False (and a log line) when the answers cannot be written.
    static bool forgetRefusals();
};

}  // namespace zanvio
