#include "face/face_tracker.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "face/face_detector.h"
#include "face/face_smoother.h"

namespace zanvio {
namespace {

class ThreadedFaceTracker final : public FaceTracker {
public:
    explicit ThreadedFaceTracker(const std::filesystem::path& landmarkModel)
        : detector_(landmarkModel), thread_([this] { run(); }) {}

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

    void run() {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return stopping_ || waiting_; });
            if (stopping_) {
                return;
            }
            const Frame frame = std::move(*waiting_);
            waiting_.reset();
            lock.unlock();
            const std::optional<FaceFeatures> found = detector_.find(*frame.picture, frame.rotationCode);
            lock.lock();
            ++statistics_.detections;
            if (found) {
                ++statistics_.facesFound;
                smoother_.addFace(frame.time, *found);
            }
        }
    }

    FaceDetector detector_;  // the thread's own
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Frame> waiting_;
    FaceSmoother smoother_;
    FaceTrackerStatistics statistics_;
    bool stopping_ = false;
    std::thread thread_;  // last: it starts once everything it uses is there
};

}  // namespace

std::unique_ptr<FaceTracker> createFaceTracker() { return createFaceTracker(kDefaultLandmarkModel); }

std::unique_ptr<FaceTracker> createFaceTracker(const std::filesystem::path& landmarkModel) {
    return std::make_unique<ThreadedFaceTracker>(landmarkModel);
}

}  // namespace zanvio
