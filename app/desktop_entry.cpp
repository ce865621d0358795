#include "app/desktop_entry.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <cctype>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>

#include "base/atomic_file.h"
#include "base/log.h"
#include "base/os.h"

namespace zanvio::app {

namespace {

// Exec arguments are quoted, with the characters the desktop-entry format reserves escaped.
std::string quotedArgument(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += "\\\\";
        }
        quoted += c;
    }
    return quoted + "\"";
}

// Values are one line.
std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text;
}

// Action identifiers may hold only letters, digits and '-'; the quick action's type is kept for Exec.
std::string actionIdentifier(std::string type) {
    for (char& c : type) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '-';
        }
    }
    return type;
}

// An installed program comes with its own desktop entry; a second one would list the app twice.
bool installedWithDesktopEntry() {
    const std::filesystem::path program = QCoreApplication::applicationFilePath().toStdString();
    std::error_code error;
    return std::filesystem::is_regular_file(
        program.parent_path().parent_path() / "share" / "applications" / ZANVIO_DESKTOP_ENTRY, error);
}

}  // namespace

void writeDesktopEntry(const std::vector<ui::ShortcutItem>& items) {
    if (installedWithDesktopEntry()) {
        return;
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        return;
    }
    const std::string program = quotedArgument(QCoreApplication::applicationFilePath().toStdString());
    const auto icon = OperatingSystem::resourcesDirectory() / "images" / "zanvio-app.png";
    std::string entry = "[Desktop Entry]\nType=Application\nName=Zanvio\nComment=Funny face videos\nExec=" + program +
                        "\nIcon=" + icon.string() + "\nCategories=AudioVideo;Video;\nActions=";
    for (const auto& item : items) {
        entry += actionIdentifier(item.type) + ";";
    }
    entry += "\n";
    for (const auto& item : items) {
        // An action has a name and a command only: the format has no place for the subtitle.
        entry += "\n[Desktop Action " + actionIdentifier(item.type) + "]\nName=" + oneLine(item.localizedTitle) +
                 "\nExec=" + program + " --shortcut " + item.type + "\n";
    }
    const std::filesystem::path file = folder.toStdString() + "/zanvio-app.desktop";
    try {
        writeFileAtomically(file, std::span(reinterpret_cast<const uint8_t*>(entry.data()), entry.size()));
    } catch (const std::exception& error) {
        logWarning(std::string("Could not write the desktop entry: ") + error.what());
    }
}

}  // namespace zanvio::app
