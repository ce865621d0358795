/*
 * Averages the frame rate between two readings of a running frame counter.
 */
#include "capture/screens/preview_rate_log.h"

#include "base/log.h"

namespace zanvio {

void PreviewRateLog::begin(double now, int framesShown) {
    running_ = true;
    start_ = now;
    frames_ = framesShown;
}

void PreviewRateLog::end(double now, int framesShown, const std::string& span) {
    const double seconds = now - start_;
    // Short spans end without a line, which also keeps the division below away from zero.
    if (!running_ || seconds < 0.5) {
        running_ = false;
        return;
    }
    running_ = false;
    const int frames = framesShown - frames_;
    // For example, 45 frames in 1.5 s log as 30.0 fps.
    logLine(formatString("Live picture while %s: %d frames in %.1f s, %.1f fps", span.c_str(), frames, seconds,
                         frames / seconds));
}

}  // namespace zanvio
