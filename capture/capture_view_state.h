#pragma once

#include <string>

#include "base/observable.h"

namespace zanvio {

// A short notice over the preview.
enum class CaptureNotice { none, cameraDisconnected, noMicrophone };

// What the capture screen shows of the making loop, as plain observable values; the screen binds
// its controls to them.
struct CaptureViewState {
    Observable<bool> recordButtonSelected{false};
    Observable<std::string> timerText{"00:00"};
    Observable<bool> timerVisible{false};
    Observable<bool> backButtonHidden{false};
    Observable<bool> flipButtonHidden{false};
    Observable<bool> flashButtonHidden{false};
    Observable<bool> sideControlsEnabled{true};
    Observable<bool> progressHidden{true};
    Observable<bool> viewInteractionEnabled{true};
    Observable<CaptureNotice> notice{CaptureNotice::none};
};

}  // namespace zanvio
