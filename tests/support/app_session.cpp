#include "tests/support/app_session.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace zanvio::testing {

namespace {

class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) { setenv(name, value.c_str(), 1); }
    ~ScopedVariable() { unsetenv(name_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
};

void writePlist(const std::filesystem::path& file, const std::string& entries) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" << entries
                        << "</dict></plist>\n";
}

}  // namespace

void AppSession::markSetUp() const {
    writePlist(home() / "Preferences" / "defaults.plist", "<key>isAllSetup</key><true/>");
}

void AppSession::grantAccess(const std::vector<std::string>& kinds) const {
    std::string entries;
    for (const auto& kind : kinds) {
        entries += "<key>" + kind + "</key><string>authorized</string>";
    }
    writePlist(home() / "Preferences" / "permissions.plist", entries);
}

ProgramResult AppSession::run(const std::string& script, const std::vector<std::string>& options) const {
    std::vector<std::string> arguments = options;
    arguments.insert(arguments.end(), {"--automate", script});
    return start(arguments)->wait();
}

std::unique_ptr<RunningProgram> AppSession::start(const std::vector<std::string>& arguments) const {
    ScopedVariable zanvioHome("ZANVIO_HOME", home().string());
    ScopedVariable videos("ZANVIO_VIDEOS_DIR", (home() / "videos").string());
    ScopedVariable data("XDG_DATA_HOME", (home() / "data").string());
    ScopedVariable config("XDG_CONFIG_HOME", (home() / "config").string());
    ScopedVariable runtime("XDG_RUNTIME_DIR", home().string());
    // Qt's own libraries keep some memory to the end; the sanitizer builds should not count it.
    ScopedVariable sanitizer("ASAN_OPTIONS", "detect_leaks=0");
    const char* shownLanguage = std::getenv("LANGUAGE");
    ScopedVariable language("LANGUAGE", language_.empty() ? (shownLanguage ? shownLanguage : "") : language_);
    // An X authority file of each start's own in the home: left to itself, xvfb-run keeps it in a
    // temporary folder whose removal at the end sometimes fails, which turns the app's exit
    // status into xvfb-run's 5.
    static std::atomic<int> starts{0};
    const std::string authority = (home() / ("xauthority-" + std::to_string(++starts))).string();
    std::vector<std::string> words{"-a", "-f", authority, "-s", "-screen 0 800x1000x24", applicationProgram()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // The variables are read when the program starts, so they may go once it has.
    return std::make_unique<RunningProgram>("/usr/bin/xvfb-run", words);
}

std::string AppSession::storedDefaults() const {
    std::ifstream defaults(home() / "Preferences" / "defaults.plist");
    return std::string(std::istreambuf_iterator<char>(defaults), std::istreambuf_iterator<char>());
}

std::string clickToCaptureScreen() {
    return "expect HomeVC 10; click HomeVC btnCreateVideo; click HomeVC btnOkay; "
           "click AlertController btnSecond; click AlertController btnSecond; expect ChooseEffectVC 5; "
           "click ChooseEffectVC btnNext; expect ChooseFilterVC 5; click ChooseFilterVC btnNext; expect VoiceVC 5; "
           "click VoiceVC btnNext; expect CaptureVC 5; wait 1";
}

}  // namespace zanvio::testing
