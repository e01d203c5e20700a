#include "framework/LoadingWindow.h"

#include "engine/assets/ComponentRegistry.h"

CL_REGISTER_COMPONENT(LoadingWindow);
