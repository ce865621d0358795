#include "camera/v4l2_camera_device.h"

#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <sys/select.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "audio/alsa_microphone.h"
#include "base/log.h"

namespace zanvio {
namespace {

constexpr int kSampleRate = 44100;

// The middle of a landscape RGB24 picture with a 9:16 portrait shape, as RGBA.
RgbaImage portraitMiddle(const std::vector<uint8_t>& rgb, int width, int height) {
    const int cropWidth = std::min(width, (height * 9 / 16) & ~1);
    const int left = (width - cropWidth) / 2;
    RgbaImage upright(cropWidth, height);
    for (int j = 0; j < height; ++j) {
        const uint8_t* source = rgb.data() + (static_cast<size_t>(j) * width + left) * 3;
        for (int i = 0; i < cropWidth; ++i) {
            uint8_t* pixel = upright.pixel(i, j);
            pixel[0] = source[i * 3];
            pixel[1] = source[i * 3 + 1];
            pixel[2] = source[i * 3 + 2];
            pixel[3] = 255;
        }
    }
    return upright;
}

}  // namespace

V4l2CameraDevice::V4l2CameraDevice(std::string path) : path_(std::move(path)) {
    descriptor_ = v4l2_open(path_.c_str(), O_RDWR | O_NONBLOCK);
    if (descriptor_ < 0) {
        throw CameraError("cannot open camera " + path_ + ": " + std::strerror(errno));
    }
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.width = 1280;
    format.fmt.pix.height = 720;
    format.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
    format.fmt.pix.field = V4L2_FIELD_ANY;
    if (v4l2_ioctl(descriptor_, VIDIOC_S_FMT, &format) < 0 || format.fmt.pix.pixelformat != V4L2_PIX_FMT_RGB24) {
        v4l2_close(descriptor_);
        throw CameraError("camera " + path_ + " does not deliver RGB pictures");
    }
    width_ = static_cast<int>(format.fmt.pix.width);
    height_ = static_cast<int>(format.fmt.pix.height);
}

V4l2CameraDevice::~V4l2CameraDevice() {
    stopCapture();
    v4l2_close(descriptor_);
}

void V4l2CameraDevice::capture() {
    std::vector<uint8_t> rgb(static_cast<size_t>(width_) * height_ * 3);
    // The sound card's input, read between frames on this thread; silence without one.
    const auto microphone = AlsaMicrophone::open(kSampleRate);
    std::vector<float> silence;
    int64_t soundDelivered = 0;
    while (!stopRequested()) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(descriptor_, &readable);
        timeval timeout{0, 100000};
        if (select(descriptor_ + 1, &readable, nullptr, nullptr, &timeout) <= 0) {
            continue;
        }
        const ssize_t count = v4l2_read(descriptor_, rgb.data(), rgb.size());
        if (count < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                continue;
            }
            logError("Camera " + path_ + " stopped: " + std::strerror(errno));
            return;
        }
        const double now = clockSeconds();
        std::span<const float> sound;
        if (microphone) {
            sound = microphone->takeAvailable();
        } else {
            const auto due = static_cast<int64_t>(now * kSampleRate);
            silence.assign(static_cast<size_t>(std::max<int64_t>(due - soundDelivered, 0)), 0.0f);
            sound = silence;
        }
        if (!sound.empty()) {
            deliverSound(sound, kSampleRate, 1, MediaTime{soundDelivered, kSampleRate});
            soundDelivered += static_cast<int64_t>(sound.size());
        }
        deliverFrame(std::make_shared<const RgbaImage>(landscapeBufferFromUpright(portraitMiddle(rgb, width_, height_))),
                     MediaTime::fromSeconds(now, 600));
    }
}

}  // namespace zanvio
