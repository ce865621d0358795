#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "base/plist_dictionary.h"

namespace zanvio {

// The keys the application keeps between launches; there are no others.
inline constexpr const char* kIsAllSetup = "isAllSetup";
inline constexpr const char* kIsCameraPermissionShown = "isCameraPermissionShown";
inline constexpr const char* kVideoWatchCount = "videoWatchCount";
inline constexpr const char* kIsSoundEnable = "isSoundEnable";
// Distortions follow the tracked face instead of staying at their own places.
inline constexpr const char* kIsFaceTrackingEnable = "isFaceTrackingEnable";
// The version of the app the rating request was last shown for.
inline constexpr const char* kRatingPromptVersion = "ratingPromptVersion";
// The camera and microphone picked in the settings, by the names they are opened with
// ("pipewire:NODE", "v4l2:/dev/video0", "demo"; "default", "none"); absent: chosen at start.
inline constexpr const char* kCameraName = "cameraName";
inline constexpr const char* kMicrophoneName = "microphoneName";
// The language picked in the settings ("en", "de"); absent: the system's.
inline constexpr const char* kAppLanguage = "appLanguage";

// The user-defaults store: Preferences/defaults.plist under the Zanvio home, read once and
// rewritten whole, through a temporary file, on every change. Main queue only.
class UserDefaults {
public:
    // The store of the Zanvio home in force when first used.
    static UserDefaults& standard();
    // Forgets what standard() read, so the next use reads the home in force then (tests).
    static void resetStandard();

    explicit UserDefaults(std::filesystem::path file);

    bool hasValue(const std::string& key) const { return values_.contains(key); }
    // Absent or of another kind: false, 0 and nothing.
    bool boolForKey(const std::string& key) const;
    int64_t integerForKey(const std::string& key) const;
    std::optional<std::string> stringForKey(const std::string& key) const;

    void set(const std::string& key, bool value) { store(key, PlistValue{value}); }
    void set(const std::string& key, int64_t value) { store(key, PlistValue{value}); }
    void set(const std::string& key, const std::string& value) { store(key, PlistValue{value}); }
    void removeValue(const std::string& key);

private:
    void store(const std::string& key, PlistValue value);
    void save() const;

    std::filesystem::path file_;
    PlistDictionary values_;
};

}  // namespace zanvio
