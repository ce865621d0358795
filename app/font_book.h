#pragma once

#include <QFont>
#include <QHash>
#include <QString>

namespace zanvio::app {

// The app's font names ("GeneralSans-Bold", ...) on the font files installed for them.
class FontBook {
public:
    static FontBook& shared();
    // Adds every named font file to the application; missing files are skipped.
    void registerFonts();
    // The font for a name at a size in points; the default family for unknown names.
    QFont font(const QString& name, double pointSize) const;

private:
    QHash<QString, QString> families_;
};

}  // namespace zanvio::app
