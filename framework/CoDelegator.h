#pragma once
#include "framework/SingletonBehavior.h"

/// Runs timed routines that must outlive whoever started them; lives on the Launch node.
class CoDelegator : public SingletonBehavior<CoDelegator> {};
