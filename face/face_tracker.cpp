#include "face/face_tracker.h"

#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "base/log.h"
#include "face/face_detector.h"
#include "face/face_smoother.h"

namespace zanvio {
namespace {

class ThreadedFaceTracker final : public FaceTracker {
public:
    explicit ThreadedFaceTracker(const FaceTrackerOptions& options)
        : detector_(options.model),
          shortestInterval_(options.maximumDetectionsPerSecond > 0.0 ? 1.0 / options.maximumDetectionsPerSecond : 0.0),
          searchWholeFrames_(options.maximumDetectionsPerSecond <= 0.0),
          thread_([this] { run(); }) {}

    ~ThreadedFaceTracker() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    void submit(std::shared_ptr<const RgbaImage> frame, int rotationCode, MediaTime time) override {
        if (!frame) {
            return;
        }
        {
            std::lock_guard lock(mutex_);
            if (tooSoon(time)) {
                ++statistics_.framesSkipped;
                return;
            }
            if (waiting_) {
                ++statistics_.framesSkipped;
            }
            waiting_ = Frame{std::move(frame), rotationCode, time};
        }
        wake_.notify_one();
    }

    FaceFeatures featuresAt(MediaTime time) const override {
        std::lock_guard lock(mutex_);
        return smoother_.featuresAt(time);
    }

    FaceTrackerStatistics statistics() const override {
        std::lock_guard lock(mutex_);
        return statistics_;
    }

private:
    struct Frame {
        std::shared_ptr<const RgbaImage> picture;
        int rotationCode = 2;
        MediaTime time;
    };

    // Whether a frame comes too soon after the last one looked at, give or take the wobble of
    // camera stamps (so a limit of half the frame rate takes every other frame). A frame from
    // before it means the camera's clock started again, and is taken.
    bool tooSoon(MediaTime time) const {
        constexpr double kStampWobble = 0.005;
        const double sinceLast = time.seconds() - lastLookedAt_;
        return sinceLast >= 0.0 && sinceLast < shortestInterval_ - kStampWobble;
    }

    void run() {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return stopping_ || waiting_; });
            if (stopping_) {
                return;
            }
            Frame frame = std::move(*waiting_);
            waiting_.reset();
            lastLookedAt_ = frame.time.seconds();
            lock.unlock();
            const std::optional<FaceFeatures> found = detectIn(frame);
            lock.lock();
            ++statistics_.detections;
            if (found) {
                ++statistics_.facesFound;
                smoother_.addFace(frame.time, *found);
            }
        }
    }

    // A frame the detector fails on counts as one without a face: the effects stay where they are
    // drawn rather than the program ending on the tracker's thread.
    std::optional<FaceFeatures> detectIn(const Frame& frame) {
        try {
            return searchWholeFrames_ ? detector_.find(*frame.picture, frame.rotationCode)
                                      : detector_.look(*frame.picture, frame.rotationCode);
        } catch (const std::exception& error) {
            if (!failureLogged_) {
                logWarning(std::string("Face tracking failed on a frame: ") + error.what());
                failureLogged_ = true;
            }
            return std::nullopt;
        }
    }

    FaceDetector detector_;  // the thread's own
    bool failureLogged_ = false;  // the thread's own
    const double shortestInterval_;  // seconds between frames looked at
    // Frames that wait for the tracker are searched whole; a camera's are searched a part a look.
    const bool searchWholeFrames_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Frame> waiting_;
    FaceSmoother smoother_;
    FaceTrackerStatistics statistics_;
    double lastLookedAt_ = -std::numeric_limits<double>::infinity();  // seconds
    bool stopping_ = false;
    std::thread thread_;  // last: it starts once everything it uses is there
};

}  // namespace

std::unique_ptr<FaceTracker> createFaceTracker() { return createFaceTracker(FaceTrackerOptions{}); }

std::unique_ptr<FaceTracker> createFaceTracker(const FaceTrackerOptions& options) {
    return std::make_unique<ThreadedFaceTracker>(options);
}

}  // namespace zanvio
