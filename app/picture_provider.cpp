/*
 * Keeps run-time pictures in a map by number and serves them to QML through the address that
 * publish returns. publish, withdraw and requestImage all take the same mutex, so they may run on
 * different threads. After withdraw, a request for that number gets a null image.
 */
#include "app/picture_provider.h"

namespace zanvio::app {

namespace {
constexpr const char* kScheme = "image://picture/";
}

PictureProvider& PictureProvider::shared() {
    // Owned by the QML engine once added; this one pointer outlives every request.
    static auto* provider = new PictureProvider;
    return *provider;
}

QString PictureProvider::publish(std::shared_ptr<const RgbaImage> picture) {
    QMutexLocker lock(&mutex_);
    const quint64 id = nextId_++;
    pictures_[id] = std::move(picture);
    return QString(kScheme) + QString::number(id);
}

void PictureProvider::withdraw(const QString& address) {
    if (!address.startsWith(kScheme)) {
        return;
    }
    QMutexLocker lock(&mutex_);
    // Text after the prefix that is no number parses to 0, which erases nothing because ids start
    // at 1.
    pictures_.erase(address.mid(static_cast<int>(qstrlen(kScheme))).toULongLong());
}

QImage PictureProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    std::shared_ptr<const RgbaImage> picture;
    {
        QMutexLocker lock(&mutex_);
        const auto found = pictures_.find(id.toULongLong());
        if (found != pictures_.end()) {
            picture = found->second;
        }
    }
    if (!picture || picture->width <= 0 || picture->height <= 0) {
        return {};
    }
    QImage image(picture->pixels.data(), picture->width, picture->height, picture->width * 4, QImage::Format_RGBA8888);
    // The first image only borrows the picture's pixels; the deep copy stays valid once the shared
    // pointer is gone.
    QImage copy = image.copy();
    if (size) {
        *size = copy.size();
    }
    if (requestedSize.isValid() && !requestedSize.isEmpty()) {
        return copy.scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return copy;
}

}  // namespace zanvio::app
