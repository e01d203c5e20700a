#pragma once
#include <glm/vec2.hpp>

#include <vector>

#include "framework/SendType.h"

/// What one bus message carries. Every message the game sends or listens to has its one
/// specialisation here and nowhere else, so its sender and every listener read the same fields;
/// a message without one can be neither sent nor listened to.
template <SendType T>
struct SendPayload;

/// Whether message `T` has its payload declared here.
template <SendType T>
inline constexpr bool SendPayloadDeclared = requires {
    sizeof(SendPayload<T>);
};

/// A write of the gold balance (or the balance a world switch brings in).
template <>
struct SendPayload<SendType::GoldChange> {
    int change = 0;   ///< new balance - old balance; 0 when a world switch announces its balance
    int balance = 0;  ///< the balance now in force
};

/// The joystick area was pressed.
template <>
struct SendPayload<SendType::CtrlDown> {
    glm::vec2 position{0.0f};  ///< the pointer, viewport pixels from the top-left corner
};

/// A press on the joystick area moved.
template <>
struct SendPayload<SendType::CtrlDrag> {
    glm::vec2 position{0.0f};  ///< the pointer, viewport pixels from the top-left corner
};

/// The press on the joystick area ended.
template <>
struct SendPayload<SendType::CtrlUp> {
    glm::vec2 position{0.0f};  ///< the pointer, viewport pixels from the top-left corner
};

/// The cocoa the player carries changed.
template <>
struct SendPayload<SendType::ChocoaCarryChange> {
    int cocoa = 0;  ///< cocoa in the carried box; 0 once it is put down
};

/// The player's chocolate stack changed.
template <>
struct SendPayload<SendType::ChocolateNumChange> {
    /// One entry per carrying slot (as many as the player's capacity): the kind number (1..5)
    /// of the chocolate at that stack position, 0 where the position is empty.
    std::vector<int> kinds;
};

/// A write of the factory's level; listeners read the level from `FactoryMgr`.
template <>
struct SendPayload<SendType::FactoryLvChange> {};

/// A write of the garden's level.
template <>
struct SendPayload<SendType::GardenLvChange> {
    int change = 0;  ///< new level - old level
    int level = 0;   ///< the new level
};

/// The porters' speed boost changed.
template <>
struct SendPayload<SendType::PorterSpeed> {
    bool fast = false;  ///< the porters' speed rate is above 1.5
};

/// The sellers' speed boost changed.
template <>
struct SendPayload<SendType::SellerSpeed> {
    bool fast = false;  ///< the sellers' speed rate is above 1.5
};

/// Progress of a scene load (the framework's loader, which this game never calls).
template <>
struct SendPayload<SendType::LoadingProgress> {
    float progress = 0.0f;  ///< 0..1
};

/// The template shop's and task manager's messages: listened to, never sent in this game.
template <>
struct SendPayload<SendType::TryUnLockItem> {};
template <>
struct SendPayload<SendType::TaskComplete> {};
template <>
struct SendPayload<SendType::TaskValueChange> {};
