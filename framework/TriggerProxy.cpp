/*
 * Registers TriggerProxy as a component; its forwarding is inline.
 */
#include "framework/TriggerProxy.h"

#include "engine/assets/ComponentRegistry.h"

CL_REGISTER_COMPONENT(TriggerProxy);
