#include "services/haptics.h"

namespace zanvio {

void Haptics::playLightImpact() {}

}  // namespace zanvio
