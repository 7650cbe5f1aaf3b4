#pragma once
// The settings read by the application core, the asset layer and the virtual machine,
// with the default each reader uses when the value does not exist. The readers live in
// their own modules; they take the paths and defaults from here.

#include <array>
#include <cstdint>

namespace util::settings {

// Error log filter: "0".."3" (a level) or a class filter.
inline constexpr char errorLevelPath[] = "user/daruzeviv/world/errorLevel";
inline constexpr char errorLevelDefault[] = "e";
// Non-zero enables CD music.
inline constexpr char cdAudioPath[] = "user/daruzeviv/world/cdAudio";
inline constexpr double cdAudioDefault = 1.0;
// 1 switches CD music off; absent by default.
inline constexpr char noCdRomPath[] = "user/daruzeviv/world/nocdrom";
inline constexpr char sampleRatePath[] = "user/daruzeviv/world/sampleRate";
inline constexpr double sampleRateDefault = 22050.0;
inline constexpr char numChannelsPath[] = "user/daruzeviv/world/numChannels";
inline constexpr double numChannelsDefault = 16.0;
inline constexpr char eventMapPath[] = "user/event/eventmap";
inline constexpr char eventMapDefault[] = "text/eventmap1.map";
inline constexpr char debuggingPath[] = "user/daruzeviv/world/debugging";
inline constexpr int32_t debuggingDefault = 0;
inline constexpr char useGLScissorPath[] = "user/daruzeviv/world/useGLScissor";
inline constexpr int32_t useGLScissorDefault = 1;
// Degrees.
inline constexpr char viewAnglePath[] = "user/daruzeviv/camera/viewangle";
inline constexpr int32_t viewAngleDefault = 55;
// Mouse sensitivity.
inline constexpr char mousePath[] = "user/daruzeviv/world/mouse";
inline constexpr double mouseDefault = 0.005;
// Only its presence counts.
inline constexpr char invertMousePath[] = "user/daruzeviv/world/invertmouse";
// Physics ticks per second; must be above 0.
inline constexpr char physicsRatePath[] = "user/daruzeviv/world/PhysicsRate";
inline constexpr double physicsRateDefault = 20.0;
// Must be above the physics rate.
inline constexpr char physicsThrottlePath[] = "user/daruzeviv/world/PhysicsThrottle";
inline constexpr double physicsThrottleDefault = 30.0;
// Default: the current time.
inline constexpr char randomSeedPath[] = "user/daruzeviv/world/randomseed";
// The program directory: the user value, then the machine value, then the named string
// variable "homeDirectory".
inline constexpr char userProgramDirectoryPath[] = "user/Program_Directory";
inline constexpr char machineProgramDirectoryPath[] = "machine/Program_Directory";
inline constexpr char programDirectoryDefaultVariable[] = "homeDirectory";
inline constexpr char maxTicksPath[] = "user/daruzeviv/world/maxTicks";
inline constexpr int32_t maxTicksDefault = 200000;
// Compared with the name of the class being loaded; absent by default (nothing recorded).
inline constexpr char recordVMPath[] = "user/daruzeviv/world/recordVM";

enum class SettingKind { Text, Float, Integer, Presence };

struct SettingInfo {
    const char* path;
    SettingKind kind;
    const char* defaultText; // how the reader's default reads; empty when the default is "absent"
};

inline constexpr std::array<SettingInfo, 18> knownSettings{{
    {errorLevelPath, SettingKind::Text, errorLevelDefault},
    {cdAudioPath, SettingKind::Float, "1"},
    {noCdRomPath, SettingKind::Float, ""},
    {sampleRatePath, SettingKind::Float, "22050"},
    {numChannelsPath, SettingKind::Float, "16"},
    {eventMapPath, SettingKind::Text, eventMapDefault},
    {debuggingPath, SettingKind::Integer, "0"},
    {useGLScissorPath, SettingKind::Integer, "1"},
    {viewAnglePath, SettingKind::Integer, "55"},
    {mousePath, SettingKind::Float, "0.005"},
    {invertMousePath, SettingKind::Presence, ""},
    {physicsRatePath, SettingKind::Float, "20"},
    {physicsThrottlePath, SettingKind::Float, "30"},
    {randomSeedPath, SettingKind::Integer, "the current time"},
    {userProgramDirectoryPath, SettingKind::Text, "the variable homeDirectory"},
    {machineProgramDirectoryPath, SettingKind::Text, "the variable homeDirectory"},
    {maxTicksPath, SettingKind::Integer, "200000"},
    {recordVMPath, SettingKind::Text, ""},
}};

} // namespace util::settings
