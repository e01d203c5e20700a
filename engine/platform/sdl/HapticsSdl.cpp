// The desktop side of Haptics: a computer has nothing to buzz.
#include "engine/platform/Haptics.h"

namespace engine {

void Haptics::DeviceVibrate(int) {}

}  // namespace engine
