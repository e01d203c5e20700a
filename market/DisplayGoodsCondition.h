#pragma once

/// What a shelf shows: hidden, its unlock pad, or open for business.
enum class DisplayGoodsCondition { None = 0, Lock = 1, UnLock = 2 };

/// The display level of an open shelf; each level has its own model and goods area.
enum class DisplayLv { small = 0, middle = 1, big = 2 };

/// A goods area is `Full` once every slot is reserved (landed or in flight).
enum class GoodsRootCondition { None = 0, Full = 1 };
