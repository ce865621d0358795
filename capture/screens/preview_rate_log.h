#pragma once

#include <string>

namespace zanvio {

// Tells how many frames per second the live picture showed over a span (previewing, recording),
// as one log line when the span ends.
class PreviewRateLog {
public:
    // Starts a span at the given main-queue time and frame count.
    void begin(double now, int framesShown);
    // Ends the running span with a line naming what it was; nothing for a span not begun or too
    // short to tell.
    void end(double now, int framesShown, const std::string& span);

private:
    bool running_ = false;
    double start_ = 0.0;
    int frames_ = 0;
};

}  // namespace zanvio
