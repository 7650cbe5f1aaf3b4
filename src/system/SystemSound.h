#pragma once
// The sound natives: a thin layer over the sound output (sound IDs and their properties),
// the queued effect copies and the music device.

class CDAudio;
class SoundInterface;
class VirtualMachine;

namespace SystemSound {

// The outputs the natives use; null (the default) means the process-wide ones. Tests
// put recording or silent outputs in their place.
void setSoundOutput(SoundInterface* output);
void setMusicDevice(CDAudio* device);

void sys_loadSound(VirtualMachine& machine);
void sys_freeSound(VirtualMachine& machine);
void sys_setSoundType(VirtualMachine& machine);
void sys_setSoundVolume(VirtualMachine& machine);
void sys_setSoundPriority(VirtualMachine& machine);
void sys_setSoundPanning(VirtualMachine& machine);
void sys_setSoundFrequency(VirtualMachine& machine);
void sys_playSound(VirtualMachine& machine);
void sys_stopSound(VirtualMachine& machine);
void sys_stopSoundWhenDone(VirtualMachine& machine);
void sys_isSoundPlaying(VirtualMachine& machine);
void sys_resetSoundSystem(VirtualMachine& machine);
void sys_attachSoundToObject(VirtualMachine& machine);
void sys_attachSoundToPoint(VirtualMachine& machine);
void sys_setSoundMapping(VirtualMachine& machine);
void sys_playQueuedSound(VirtualMachine& machine);
void sys_playQueuedSoundAtPoint(VirtualMachine& machine);
void sys_playTrack(VirtualMachine& machine);
void sys_loopTrack(VirtualMachine& machine);

} // namespace SystemSound
