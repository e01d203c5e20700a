#include "framework/FrameworkVersion.h"
