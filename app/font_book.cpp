/*
 * Maps the app's font names to the families Qt reports for their files, so registerFonts() has to
 * run before font() can give anything but the default family.
 */
#include "app/font_book.h"

#include <QFontDatabase>

#include "media/font_files.h"

namespace zanvio::app {

namespace {

QFont::Weight weightOf(const QString& name) {
    if (name.endsWith(QStringLiteral("-Bold"))) {
        return QFont::Bold;
    }
    if (name.endsWith(QStringLiteral("-Semibold"))) {
        return QFont::DemiBold;
    }
    return QFont::Normal;
}

}  // namespace

FontBook& FontBook::shared() {
    static FontBook book;
    return book;
}

void FontBook::registerFonts() {
    for (const auto& name : registeredFontNames()) {
        const auto file = fontFile(name);
        if (!file) {
            continue;
        }
        const int id = QFontDatabase::addApplicationFont(QString::fromStdString(file->string()));
        // A file Qt cannot load gives an empty family list, and its name then stays unknown.
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty()) {
            families_.insert(QString::fromStdString(name), families.front());
        }
    }
}

QFont FontBook::font(const QString& name, double pointSize) const {
    QFont chosen(families_.value(name, QStringLiteral("Inter")));
    // Sizes are rounded to whole pixels and kept at 1 or more, because Qt refuses a pixel size of
    // 0: 16.4 becomes 16 and 0.3 becomes 1.
    chosen.setPixelSize(std::max(1, qRound(pointSize)));
    chosen.setWeight(weightOf(name));
    return chosen;
}

}  // namespace zanvio::app
