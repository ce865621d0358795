/*
 * Searches the desktop's MIME association files line by line and stops at the first that assigns a
 * program to mailto addresses.
 */
#include "app/desktop_mail.h"

#include <QFile>
#include <QStandardPaths>
#include <QTextStream>

namespace zanvio::app {

namespace {

// A file that cannot be opened counts as naming no handler, so the search goes on with the next
// one.
bool namesMailHandler(const QString& file) {
    QFile associations(file);
    if (!associations.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return false;
    }
    QTextStream lines(&associations);
    const QString key = QStringLiteral("x-scheme-handler/mailto=");
    while (!lines.atEnd()) {
        const QString line = lines.readLine().trimmed();
        // The length test leaves out a key with nothing after its equals sign, which names no
        // program.
        if (line.startsWith(key) && line.size() > key.size()) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool desktopHasMailHandler() {
    QStringList files = QStandardPaths::locateAll(QStandardPaths::GenericConfigLocation, QStringLiteral("mimeapps.list"));
    files += QStandardPaths::locateAll(QStandardPaths::ApplicationsLocation, QStringLiteral("mimeapps.list"));
    files += QStandardPaths::locateAll(QStandardPaths::ApplicationsLocation, QStringLiteral("mimeinfo.cache"));
    for (const QString& file : files) {
        if (namesMailHandler(file)) {
            return true;
        }
    }
    return false;
}

}  // namespace zanvio::app
