/*
 * Rescales the oscillator's vector to length 1 without changing its phase.
 */
#include "audio/sine_oscillator.h"

#include <cmath>

namespace zanvio {

void SineOscillator::normalise() {
    const double length = std::hypot(sine_, cosine_);
    sine_ /= length;
    cosine_ /= length;
}

}  // namespace zanvio
