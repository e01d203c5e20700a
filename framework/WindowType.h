#pragma once

/// Which layer root of the interface a window lives under (later layers draw on top).
enum class WindowType { Normal = 0, Modal = 1, Tips = 2, System = 3 };
