#include "app/desktop_entry.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <span>
#include <string>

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

}  // namespace

void writeDesktopEntry(const std::vector<ui::ShortcutItem>& items) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        return;
    }
    const std::string program = quotedArgument(QCoreApplication::applicationFilePath().toStdString());
    const auto icon = OperatingSystem::resourcesDirectory() / "images" / "zanvio-app.png";
    std::string entry = "[Desktop Entry]\nType=Application\nName=Zanvio\nComment=Funny face videos\nExec=" + program +
                        "\nIcon=" + icon.string() + "\nCategories=AudioVideo;Video;\nActions=";
    for (const auto& item : items) {
        entry += item.type + ";";
    }
    entry += "\n";
    for (const auto& item : items) {
        entry += "\n[Desktop Action " + item.type + "]\nName=" + oneLine(item.localizedTitle) +
                 "\nComment=" + oneLine(item.localizedSubtitle) + "\nExec=" + program + " --shortcut " + item.type + "\n";
    }
    const std::filesystem::path file = folder.toStdString() + "/zanvio-app.desktop";
    try {
        writeFileAtomically(file, std::span(reinterpret_cast<const uint8_t*>(entry.data()), entry.size()));
    } catch (const std::exception& error) {
        logWarning(std::string("Could not write the desktop entry: ") + error.what());
    }
}

}  // namespace zanvio::app
