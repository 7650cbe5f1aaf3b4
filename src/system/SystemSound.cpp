/*
 * Implements the sound natives declared in SystemSound.h. Each native pops `this` and then its
 * arguments from the VM stack, top-down, and calls the sound output, the queued sound list or the
 * music device. Fifteen of them answer through a SysReturnValue; freeSound, resetSoundSystem,
 * playTrack and loopTrack push nothing. output() and music() look up their target on every call,
 * so a pointer set through setSoundOutput or setMusicDevice reaches the next native. Volume,
 * panning and frequency changes go through rewrite, which reads a sound's properties, edits them,
 * writes them back and applies them.
 */
#include "system/SystemSound.h"

#include "sound/CDAudio.h"
#include "sound/QueuedSoundList.h"
#include "sound/SoundInterface.h"
#include "system/NativeSupport.h"
#include "util/ErrorLog.h"
#include "vm/StackOpsX.h"
#include "vm/VirtualMachine.h"

using natives::SysReturnValue;

namespace SystemSound {

namespace {

// Overrides set by setSoundOutput and setMusicDevice. Only the raw pointer is kept and later
// dereferenced, so the object must stay alive while it is set.
SoundInterface* sOutput = nullptr;
CDAudio* sMusic = nullptr;

// Chosen again on every call rather than cached, so swapping or clearing the override takes effect
// at once.
SoundInterface& output() { return sOutput != nullptr ? *sOutput : *SoundInterface::getInstance(); }
// With no override, the music device falls back to MIDIAudio's instance.
CDAudio& music() { return sMusic != nullptr ? *sMusic : *MIDIAudio::getInstance(); }

// Pops `this` and the sound ID.
int32_t popSoundID(StackOpsX& ops)
{
    // `this` sits above the arguments, so it is popped first. Each caller then pops its remaining
    // arguments in the same top-down order the script pushed them.
    ops.popDiscard();
    return ops.popInt();
}

// A native of one sound ID answering the output's answer.
template <class Call>
void onSound(VirtualMachine& machine, Call call)
{
    StackOpsX ops(machine.getStackOps());
    const int32_t id = popSoundID(ops);
    // The native is decided entirely by the lambda it passes; that lambda's bool becomes the
    // script's answer.
    SysReturnValue<bool> result(ops, call(output(), id));
}

// Reads the properties, changes them, writes them back, then applies them (also after a
// failed write); answers the write's answer.
template <class Change>
bool rewrite(int32_t id, Change change)
{
    SoundInterface& out = output();
    // Works on a copy, so the change reaches the sound only through setSoundProperties.
    SoundProperties properties = out.getSoundProperties(id);
    change(properties);
    const bool written = out.setSoundProperties(id, properties);
    out.applySoundProperties(id);
    return written;
}

int32_t mappedPlaybackType(int32_t given)
{
    // Script values map like this: 1 gives Plain, 2 gives PlainLooping and 4 gives
    // PositionalLooping; anything else, such as 0, 3 or -1, falls to Positional.
    switch (given) {
    case 1:
        return SoundProperties::Plain;
    case 2:
        return SoundProperties::PlainLooping;
    case 4:
        return SoundProperties::PositionalLooping;
    default:
        return SoundProperties::Positional;
    }
}

void playTrack(VirtualMachine& machine, bool loop)
{
    // Pops `this` and then the track number; the loop flag comes from the caller, and no answer is
    // pushed.
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const int32_t track = ops.popInt();
    music().playTrack(track, loop);
}

} // namespace

// Passing null returns to the process-wide instance; these setters never delete what they were
// given.
void setSoundOutput(SoundInterface* output) { sOutput = output; }
void setMusicDevice(CDAudio* device) { sMusic = device; }

void sys_loadSound(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const std::string fileName = ops.popString();
    // Answers whatever ID the output's loadSound gives for the file name.
    SysReturnValue<int32_t> result(ops, output().loadSound(fileName));
}

void sys_freeSound(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    // Frees the ID without pushing an answer.
    output().freeSound(popSoundID(ops));
}

void sys_setSoundType(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    const int32_t id = popSoundID(ops);
    const int32_t type = ops.popInt();
    // Always answers false, whatever setSoundProperties returns. The new type is written but
    // applySoundProperties is not called here.
    SysReturnValue<bool> result(ops, false);
    SoundInterface& out = output();
    SoundProperties properties = out.getSoundProperties(id);
    properties.setPlaybackType(mappedPlaybackType(type));
    out.setSoundProperties(id, properties);
}

void sys_setSoundVolume(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    const int32_t id = popSoundID(ops);
    const float volume = ops.popFloat();
    SysReturnValue<bool> result(ops, false);
    // NaN is no volume either.
    if (!(volume >= 0.0f)) {
        ErrorLog::error("SystemSound::sys_setSoundVolume(): Must pass a non-negative number for volume.\n");
        return;
    }
    result = rewrite(id, [volume](SoundProperties& p) { p.setVolume(volume); });
}

void sys_setSoundPriority(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    // Both arguments are popped only to keep the stack balanced; the answer is always false.
    popSoundID(ops);
    ops.popInt();
    SysReturnValue<bool> result(ops, false);
    ErrorLog::error("SystemSound::sys_setSoundPriority(): Function is not implemented.\n");
}

void sys_setSoundPanning(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    const int32_t id = popSoundID(ops);
    // No range check: any float, NaN included, is passed on to setPanning.
    const float panning = ops.popFloat();
    SysReturnValue<bool> result(ops, rewrite(id, [panning](SoundProperties& p) { p.setPanning(panning); }));
}

void sys_setSoundFrequency(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    const int32_t id = popSoundID(ops);
    const int32_t hertz = ops.popInt();
    SysReturnValue<bool> result(ops, false);
    // A frequency of 0 passes this check; -1 is logged and answered with false.
    if (hertz < 0) {
        ErrorLog::error("SystemSound::sys_setSoundFrequency(): Must pass a non-negative frequency.\n");
        return;
    }
    result = rewrite(id, [hertz](SoundProperties& p) { p.setFrequency(hertz); });
}

void sys_playSound(VirtualMachine& machine)
{
    onSound(machine, [](SoundInterface& out, int32_t id) { return out.playSound(id); });
}

void sys_stopSound(VirtualMachine& machine)
{
    onSound(machine, [](SoundInterface& out, int32_t id) { return out.stopSound(id); });
}

void sys_stopSoundWhenDone(VirtualMachine& machine)
{
    onSound(machine, [](SoundInterface& out, int32_t id) { return out.stopSoundWhenDone(id); });
}

void sys_isSoundPlaying(VirtualMachine& machine)
{
    onSound(machine, [](SoundInterface& out, int32_t id) { return out.isSoundPlaying(id); });
}

void sys_resetSoundSystem(VirtualMachine& machine)
{
    // Pops only `this`; the native takes no arguments and pushes no answer.
    StackOpsX(machine.getStackOps()).popDiscard();
    output().resetSoundSystem();
}

void sys_attachSoundToObject(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    const int32_t id = popSoundID(ops);
    const int32_t objectID = ops.popInt();
    SysReturnValue<bool> result(ops, output().attachSoundToObject(id, objectID));
}

void sys_attachSoundToPoint(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    const int32_t id = popSoundID(ops);
    const math::Point point = ops.popPoint();
    SoundInterface& out = output();
    const bool attached = out.attachSoundToPoint(id, point);
    // Applies the properties whether or not the attach succeeded, and answers the attach's result.
    out.applySoundProperties(id);
    SysReturnValue<bool> result(ops, attached);
}

void sys_setSoundMapping(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    const int32_t id = popSoundID(ops);
    // Pops minimum, then maximum, then scale; the values are passed on unchecked, with no ordering
    // test between minimum and maximum.
    const float minimum = ops.popFloat();
    const float maximum = ops.popFloat();
    const float scale = ops.popFloat();
    SoundInterface& out = output();
    const bool mapped = out.setSoundMapping(id, minimum, maximum, scale);
    out.applySoundProperties(id);
    SysReturnValue<bool> result(ops, mapped);
}

void sys_playQueuedSound(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const std::string fileName = ops.popString();
    // Goes to the QueuedSoundList singleton, so setSoundOutput does not redirect the queued
    // natives.
    SysReturnValue<bool> result(ops, QueuedSoundList::getInstance()->playSound(fileName));
}

void sys_playQueuedSoundAtPoint(VirtualMachine& machine)
{
    StackOpsX ops(machine.getStackOps());
    ops.popDiscard();
    const std::string fileName = ops.popString();
    const math::Point point = ops.popPoint();
    SysReturnValue<bool> result(ops, QueuedSoundList::getInstance()->playSoundAtPosition(fileName, point));
}

void sys_playTrack(VirtualMachine& machine) { playTrack(machine, false); }
void sys_loopTrack(VirtualMachine& machine) { playTrack(machine, true); }

} // namespace SystemSound
