/*
 * Captures pictures from a Video4Linux device through buffers shared with the driver. The
 * constructor opens the node, lists its modes, lets chooseCaptureMode() pick one and starts
 * streaming. capture() then takes filled buffers, has each decoded and delivered, and returns them
 * to the driver. The buffers go round between the two sides, so each one taken has to be queued
 * again. What the driver answered, not what was asked, decides the size, stride and encoding used
 * for reading.
 */
#include "camera/v4l2_camera_device.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "base/log.h"
#include "camera/camera_sound.h"
#include "camera/captured_frame_reader.h"

namespace zanvio {
namespace {

// A wish only: the driver may grant another number, and the count it writes back is the one used.
constexpr uint32_t kBufferCount = 4;

// Codes without a match are formats the reader cannot take; listModes() passes over them.
std::optional<CaptureEncoding> encodingOf(uint32_t fourcc) {
    switch (fourcc) {
        case V4L2_PIX_FMT_MJPEG:
        case V4L2_PIX_FMT_JPEG: return CaptureEncoding::jpeg;
        case V4L2_PIX_FMT_YUYV: return CaptureEncoding::yuyv;
        case V4L2_PIX_FMT_NV12: return CaptureEncoding::nv12;
        case V4L2_PIX_FMT_YUV420: return CaptureEncoding::i420;
        case V4L2_PIX_FMT_RGB24: return CaptureEncoding::rgb24;
        case V4L2_PIX_FMT_BGR24: return CaptureEncoding::bgr24;
        default: return std::nullopt;
    }
}

uint32_t fourccOf(CaptureEncoding encoding) {
    switch (encoding) {
        case CaptureEncoding::jpeg: return V4L2_PIX_FMT_MJPEG;
        case CaptureEncoding::yuyv: return V4L2_PIX_FMT_YUYV;
        case CaptureEncoding::nv12: return V4L2_PIX_FMT_NV12;
        case CaptureEncoding::i420: return V4L2_PIX_FMT_YUV420;
        case CaptureEncoding::rgb24: return V4L2_PIX_FMT_RGB24;
        case CaptureEncoding::bgr24: return V4L2_PIX_FMT_BGR24;
        // No device code maps to these two in encodingOf(), so modes listed here never carry them.
        case CaptureEncoding::rgbx:
        case CaptureEncoding::bgrx: break;
    }
    return 0;
}

// Retries a request the driver was interrupted in.
int request(int descriptor, unsigned long code, void* argument) {
    int result;
    do {
        result = ioctl(descriptor, code, argument);
    } while (result < 0 && errno == EINTR);
    return result;
}

}  // namespace

struct V4l2CameraDevice::MappedBuffer {
    void* start = MAP_FAILED;
    size_t length = 0;
};

V4l2CameraDevice::V4l2CameraDevice(std::string path) : path_(std::move(path)) {
    // Read and write access is needed for the shared writable mappings. Non-blocking mode makes
    // taking a buffer return EAGAIN instead of hanging, which would keep capture() from seeing a
    // stop request.
    descriptor_ = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (descriptor_ < 0) {
        throw CameraError("cannot open camera " + path_ + ": " + std::strerror(errno));
    }
    // The destructor doesn't run when a constructor throws, so the handler below releases the
    // mappings and the descriptor itself.
    try {
        v4l2_capability capability{};
        if (request(descriptor_, VIDIOC_QUERYCAP, &capability) < 0) {
            fail("is not a Video4Linux device");
        }
        // A device can have several nodes. The general field covers all of them together, while
        // device_caps describes just this one, so it is preferred when the driver fills it in.
        const uint32_t caps = (capability.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability.device_caps
                                                                                : capability.capabilities;
        if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING)) {
            throw CameraError("camera " + path_ + " does not stream pictures (a metadata or output node?)");
        }
        const auto mode = chooseCaptureMode(listModes());
        if (!mode) {
            throw CameraError("camera " + path_ + " offers no picture format we read");
        }
        startMode(*mode);
    } catch (...) {
        for (const auto& buffer : buffers_) {
            munmap(buffer.start, buffer.length);
        }
        ::close(descriptor_);
        throw;
    }
}

V4l2CameraDevice::~V4l2CameraDevice() {
    // Capture stops first, because it reads the mapped buffers and uses the descriptor released
    // below.
    stopCapture();
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request(descriptor_, VIDIOC_STREAMOFF, &type);
    for (const auto& buffer : buffers_) {
        munmap(buffer.start, buffer.length);
    }
    ::close(descriptor_);
}

void V4l2CameraDevice::fail(const std::string& what) const {
    // Saved before anything else, as building the message can change errno. Call this right after
    // the request that failed.
    const int error = errno;
    if (error == EBUSY) {
        throw CameraError("camera " + path_ + " is busy: another program is using it");
    }
    throw CameraError("camera " + path_ + " " + what + ": " + std::strerror(error));
}

// Walks formats, then sizes, then intervals, each by counting an index up until the driver refuses
// it. Every combination becomes one mode, so a format with two sizes of three intervals each gives
// six. A size for which the driver names no interval adds none.
std::vector<CaptureMode> V4l2CameraDevice::listModes() const {
    std::vector<CaptureMode> modes;
    v4l2_fmtdesc format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    for (format.index = 0; request(descriptor_, VIDIOC_ENUM_FMT, &format) == 0; ++format.index) {
        const auto encoding = encodingOf(format.pixelformat);
        if (!encoding) {
            continue;
        }
        v4l2_frmsizeenum size{};
        size.pixel_format = format.pixelformat;
        // Stepwise sizes stand for their largest; cameras list discrete ones.
        for (size.index = 0; request(descriptor_, VIDIOC_ENUM_FRAMESIZES, &size) == 0; ++size.index) {
            const bool discrete = size.type == V4L2_FRMSIZE_TYPE_DISCRETE;
            const uint32_t width = discrete ? size.discrete.width : size.stepwise.max_width;
            const uint32_t height = discrete ? size.discrete.height : size.stepwise.max_height;
            v4l2_frmivalenum interval{};
            interval.pixel_format = format.pixelformat;
            interval.width = width;
            interval.height = height;
            // Intervals are seconds per picture, so 1/30 stands for 30 pictures a second and the
            // shortest is the fastest.
            for (interval.index = 0; request(descriptor_, VIDIOC_ENUM_FRAMEINTERVALS, &interval) == 0; ++interval.index) {
                // A range of intervals stands for its shortest.
                const v4l2_fract shortest =
                    interval.type == V4L2_FRMIVAL_TYPE_DISCRETE ? interval.discrete : interval.stepwise.min;
                modes.push_back({*encoding, static_cast<int>(width), static_cast<int>(height),
                                 static_cast<int>(shortest.numerator), static_cast<int>(shortest.denominator)});
                // A range is described in a single answer, so there is nothing further to ask for.
                if (interval.type != V4L2_FRMIVAL_TYPE_DISCRETE) {
                    break;
                }
            }
            if (!discrete) {
                break;
            }
        }
    }
    return modes;
}

// Follows the order the driver needs: format, rate, buffers, queueing, then streaming. A throw
// midway leaves the clean-up to the constructor, which knows the buffers mapped so far from
// buffers_.
void V4l2CameraDevice::startMode(const CaptureMode& mode) {
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.width = static_cast<uint32_t>(mode.width);
    format.fmt.pix.height = static_cast<uint32_t>(mode.height);
    format.fmt.pix.pixelformat = fourccOf(mode.encoding);
    format.fmt.pix.field = V4L2_FIELD_NONE;
    if (request(descriptor_, VIDIOC_S_FMT, &format) < 0) {
        fail("refused its own format");
    }
    // The driver may change the request to what it can do and writes the result back, so the size,
    // stride and encoding are read from its answer. The stride can exceed the picture's width in
    // bytes: a YUYV row of 1280 pixels needs 2560, and padding may follow.
    mode_ = mode;
    mode_.width = static_cast<int>(format.fmt.pix.width);
    mode_.height = static_cast<int>(format.fmt.pix.height);
    stride_ = static_cast<int>(format.fmt.pix.bytesperline);
    const auto encoding = encodingOf(format.fmt.pix.pixelformat);
    if (!encoding) {
        throw CameraError("camera " + path_ + " switched to a picture format we do not read");
    }
    mode_.encoding = *encoding;

    v4l2_streamparm rate{};
    rate.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    rate.parm.capture.timeperframe.numerator = static_cast<uint32_t>(mode.intervalNumerator);
    rate.parm.capture.timeperframe.denominator = static_cast<uint32_t>(mode.intervalDenominator);
    // Setting the rate is optional for a driver. If it refuses or answers with a zero denominator,
    // the interval of the chosen mode stays.
    if (request(descriptor_, VIDIOC_S_PARM, &rate) == 0 && rate.parm.capture.timeperframe.denominator > 0) {
        mode_.intervalNumerator = static_cast<int>(rate.parm.capture.timeperframe.numerator);
        mode_.intervalDenominator = static_cast<int>(rate.parm.capture.timeperframe.denominator);
    }

    v4l2_requestbuffers buffers{};
    buffers.count = kBufferCount;
    buffers.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffers.memory = V4L2_MEMORY_MMAP;
    if (request(descriptor_, VIDIOC_REQBUFS, &buffers) < 0 || buffers.count == 0) {
        fail("has no buffers to stream into");
    }
    for (uint32_t index = 0; index < buffers.count; ++index) {
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        buffer.index = index;
        // Fills in the buffer's length and the offset that mmap() needs to find it.
        if (request(descriptor_, VIDIOC_QUERYBUF, &buffer) < 0) {
            fail("did not describe its buffers");
        }
        MappedBuffer mapped;
        mapped.length = buffer.length;
        mapped.start = mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor_, buffer.m.offset);
        if (mapped.start == MAP_FAILED) {
            fail("buffers cannot be mapped");
        }
        // Recorded before queueing, so that a refusal on the next step still gets this mapping
        // released.
        buffers_.push_back(mapped);
        if (request(descriptor_, VIDIOC_QBUF, &buffer) < 0) {
            fail("did not take its buffers");
        }
    }
    // Streaming starts with all buffers queued, so the driver has somewhere to put the first
    // pictures.
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (request(descriptor_, VIDIOC_STREAMON, &type) < 0) {
        fail("did not start streaming");
    }
    logLine(formatString("Camera %s: %s %dx%d at %.2f frames a second", path_.c_str(),
                         mode_.encoding == CaptureEncoding::jpeg ? "JPEG" : "raw", mode_.width, mode_.height,
                         mode_.framesPerSecond()));
}

void V4l2CameraDevice::capture() {
    std::unique_ptr<CameraSound> sound;
    std::unique_ptr<CapturedFrameReader> reader;
    try {
        sound = openSound();
        reader = std::make_unique<CapturedFrameReader>(mode_.encoding, mode_.width, mode_.height);
    } catch (const std::exception& error) {
        logError(description() + " cannot stream: " + error.what());
        return;
    }
    while (!stopRequested()) {
        sound->poll();
        pollfd ready{descriptor_, POLLIN, 0};
        // Waits at most 100 ms, so a stop request is noticed and the sound polled even when no
        // pictures come. A timeout and an interrupted wait both go round again.
        if (::poll(&ready, 1, 100) <= 0) {
            continue;
        }
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        if (request(descriptor_, VIDIOC_DQBUF, &buffer) < 0) {
            // The wait can end without a filled buffer; nothing was taken, so there is nothing to
            // return.
            if (errno == EAGAIN) {
                continue;
            }
            // ENODEV: unplugged. Either way no more pictures come.
            logWarning(description() + " went away: " + std::strerror(errno));
            return;
        }
        // A picture the driver marks as damaged is skipped, but its buffer still goes back below.
        if (buffer.index < buffers_.size() && !(buffer.flags & V4L2_BUF_FLAG_ERROR)) {
            const MappedBuffer& mapped = buffers_[buffer.index];
            // The view covers the bytes filled for this picture, held to the mapping's length
            // should the driver report more.
            const std::span<const uint8_t> bytes(static_cast<const uint8_t*>(mapped.start),
                                                 std::min<size_t>(buffer.bytesused, mapped.length));
            // The driver's capture time when it stamps on the monotonic clock, else now.
            auto taken = CameraSound::Clock::now();
            if ((buffer.flags & V4L2_BUF_FLAG_TIMESTAMP_MASK) == V4L2_BUF_FLAG_TIMESTAMP_MONOTONIC) {
                // Seconds and microseconds are added up: 12 and 500000 give 12.5 seconds on that
                // clock.
                taken = CameraSound::Clock::time_point(std::chrono::seconds(buffer.timestamp.tv_sec) +
                                                       std::chrono::microseconds(buffer.timestamp.tv_usec));
            }
            // Data that yields no frame is dropped, and the loop goes on with the next picture.
            if (auto frame = reader->read(bytes, stride_)) {
                deliverFrame(frame, MediaTime::fromSeconds(clockSecondsAt(taken), 90000));
            }
        }
        // Queued again only after reading, since the driver may overwrite the memory from here on.
        // Leaving this out for skipped pictures would take buffers out of circulation until none
        // were left to fill.
        if (request(descriptor_, VIDIOC_QBUF, &buffer) < 0) {
            logWarning(description() + " went away: " + std::strerror(errno));
            return;
        }
    }
}

}  // namespace zanvio
