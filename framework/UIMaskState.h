#pragma once

/// Whether a pooled dimming mask is free or behind a window.
enum class UIMaskState { None = 0, Use = 1 };
