#pragma once

#include <QImage>
#include <QMutex>
#include <QQuickImageProvider>

#include <map>
#include <memory>

#include "media/picture_file.h"

namespace zanvio::app {

// Serves pictures made at run time (thumbnails, movie frames) to QML as image://picture/<id>.
// Ids are handed out per picture; the newest few per holder stay served.
class PictureProvider final : public QQuickImageProvider {
public:
    PictureProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

    static PictureProvider& shared();

    // The address QML loads the picture from.
    QString publish(std::shared_ptr<const RgbaImage> picture);
    void withdraw(const QString& address);

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    QMutex mutex_;
    std::map<quint64, std::shared_ptr<const RgbaImage>> pictures_;
    quint64 nextId_ = 1;
};

}  // namespace zanvio::app
