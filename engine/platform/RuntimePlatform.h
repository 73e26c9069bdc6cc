#pragma once
// What the program runs on, as the game code asks it.

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer };

enum class DeviceType { Unknown, Handheld, Console, Desktop };

}  // namespace engine
