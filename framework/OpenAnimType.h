#pragma once

/// How a window animates when it opens (and, read from `closeAnimType`, when it closes).
enum class OpenAnimType { None = 0, Position = 1, Scale = 2, Alpha = 3, ScaleAndAlpha = 4, Custom = 5 };
