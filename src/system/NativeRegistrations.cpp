// The 228 natives in registration order, with the exact signature texts scripts and
// headers see.

#include "system/NativeRegistrations.h"

#include "system/Natives.h"
#include "system/SystemGeneralOutput.h"
#include "system/SystemLayout.h"
#include "system/SystemParticle.h"
#include "system/SystemSound.h"

// clang-format off
const NativeRegistration kNativeRegistrations[] = {
    {"display", 0x001, "text as string, colorIndex as integer", "", "append text to the command console, in the specified color", SystemGeneral::sys_display}, // 1
    {"printToLog", 0x001, "text as string", "", "print string to ombrix.log", SystemGeneral::sys_printToLog}, // 2
    {"printFloatToLog", 0x001, "text as string, num as float", "", "", SystemGeneral::sys_printFloatToLog}, // 3
    {"printIntToLog", 0x001, "text as string, num as integer", "", "", SystemGeneral::sys_printIntToLog}, // 4
    {"getAllocatedHeapSize", 0x001, "", "as integer", "", SystemGeneral::sys_getAllocatedHeapSize}, // 5
    {"getAllocatedPoolSize", 0x001, "", "as integer", "", SystemGeneral::sys_getAllocatedPoolSize}, // 6
    {"registerUpdateHandler", 0x018, "updateHandler as handler", "", "", SystemGeneral::sys_registerUpdateHandler}, // 7
    {"unregisterUpdateHandler", 0x018, "updateHandler as handler", "", "", SystemGeneral::sys_unregisterUpdateHandler}, // 8
    {"registerTimerHandler", 0x018, "tickHandler as handler, deltaT as float, repeat as boolean", "as integer", "", SystemGeneral::sys_registerTimerHandler}, // 9
    {"pauseTimer", 0x018, "timerID as integer, pause as boolean", "as boolean", "", SystemGeneral::sys_pauseTimer}, // 10
    {"unregisterTimerHandler", 0x018, "timerID as integer", "as boolean", "", SystemGeneral::sys_unregisterTimerHandler}, // 11
    {"registerCollisionHandler", 0x008, "objectID as integer, collisionHandler as handler", "", "", SystemGeneral::sys_registerCollisionHandler}, // 12
    {"unregisterCollisionHandler", 0x154, "parentID as integer, collisionHandler as handler", "", "", SystemGeneral::sys_unregisterCollisionHandler}, // 13
    {"registerNamedHandler", 0x001, "handlerType as string, parentID as integer, h as handler", "", "", SystemGeneral::sys_registerNamedHandler}, // 14
    {"unregisterNamedHandler", 0x001, "handlerType as string, parentID as integer, h as handler", "", "", SystemGeneral::sys_unregisterNamedHandler}, // 15
    {"registerCollision2Handler", 0x008, "obj1 as integer, obj2 as integer, notify as handler", "", "", SystemGeneral::sys_registerCollision2Handler}, // 16
    {"unregisterCollision2Handler", 0x008, "obj1 as integer, obj2 as integer, notify as handler", "", "", SystemGeneral::sys_unregisterCollision2Handler}, // 17
    {"displayString", 0x001, "ID as integer, message as string, color as integer", "as integer", "Create, alter or delete a HUD message during a running scenario\nTo create a HUD message:\nsavedID as integer\nsavedID = system.displayString(0, \"initial message text\", colorNum)\nTo change a HUD message:\ncall system.displayString(savedID, \"updated message text\", newColor)\nTo destroy a HUD message:\ncall system.displayString(savedID, \"\", -1)\n", SystemGeneral::sys_displayString}, // 18
    {"getObjectAbsolutePosition", 0x008, "", "as Position", "", SystemGeneral::sys_getObjectAbsolutePosition}, // 19
    {"getObjectLinearVelocity", 0x008, "", "as Vector", "", SystemGeneral::sys_getObjectLinearVelocity}, // 20
    {"setObjectLinearVelocity", 0x008, "objectID as integer, vel as Vector", "as boolean", "", SystemGeneral::sys_setObjectLinearVelocity}, // 21
    {"getObjectLinearVelocityAt", 0x008, "myPos as Point", "as Vector", "", SystemGeneral::sys_getObjectLinearVelocityAt}, // 22
    {"highlightObject", 0x008, "objectID as integer, color as integer", "as boolean", "", SystemGeneral::sys_highlightObject}, // 23
    {"getGlobalProperty", 0x001, "propName as string", "as string", "", SystemGeneral::sys_getGlobalProperty}, // 24
    {"setGlobalProperty", 0x050, "propName as string, value as string", "", "", SystemGeneral::sys_setGlobalProperty}, // 25
    {"getNamedData", 0x001, "className as string, objectName as string, scope as integer", "as NamedData", "Allow 'common' data between Qel objects which don't directly reference\neach other.\nclassName specifies a class which must be a subclass of NamedData. The first\ncall for an object with the specified objectName in the specified scope\nwill implicitly instantiate an object of the specified className.  For subsequent\ncalls, className is ignored.\nobjectName is a unique string that allows other callers to gain access to the\nsame object.\nscope specifies one of three pools where objectName can be looked up:\nscope > 0:  objectName is local to the calling vehicle\nscope = 0:  objectName is global (found in the scenario's pool)\nscope < 0:  objectName is in a special pool shared by this vehicle's teammates", SystemGeneral::sys_getNamedData}, // 26
    {"getTeamNamedData", 0x010, "className as string, objectName as string, teamNum as integer", "as NamedData", "Allow a scenario to communicate with shared data for any team.\nLike getNamedData(), but scope is always team-local, and teamNum specifies\nwhich team's pool to search.", SystemScenario::sys_getTeamNamedData}, // 27
    {"getVehicleNamedData", 0x010, "className as string, objectName as string, objectID as integer", "as NamedData", "Allow a scenario to communicate with shared data for any vehicle.\nLike getNamedData(), but scope is always vehicle-local, and objectID specifies\nwhich vehicle's pool to search.", SystemScenario::sys_getVehicleNamedData}, // 28
    {"playAnimation", 0x008, "objectID as integer, animationName as string, playbackMode as integer", "as boolean", "", SystemGeneral::sys_playAnimation}, // 29
    {"animationJustFinished", 0x008, "objectID as integer, animationName as string", "as boolean", "", SystemGeneral::sys_animationJustFinished}, // 30
    {"createParticleSystem", 0x008, "", "as integer", "", SystemParticle::sys_createParticleSystem}, // 31
    {"deleteParticleSystem", 0x008, "ps as integer", "as boolean", "", SystemParticle::sys_deleteParticleSystem}, // 32
    {"setGenerator", 0x008, "ps as integer, generatorName as string", "", "", SystemParticle::sys_setGenerator}, // 33
    {"setDrawer", 0x008, "ps as integer, drawerName as string", "", "", SystemParticle::sys_setDrawer}, // 34
    {"setMover", 0x008, "ps as integer, moverName as string", "", "", SystemParticle::sys_setMover}, // 35
    {"setForger", 0x008, "ps as integer, forgerName as string", "", "", SystemParticle::sys_setForger}, // 36
    {"setKiller", 0x008, "ps as integer, killerName as string", "", "", SystemParticle::sys_setKiller}, // 37
    {"setMaxParticles", 0x008, "ps as integer, numParticles as integer", "", "", SystemParticle::sys_setMaxParticles}, // 38
    {"particlesSetTemporary", 0x008, "ps as integer, newState as boolean", "", "", SystemParticle::sys_particlesSetTemporary}, // 39
    {"particlesSetLifetime", 0x008, "ps as integer, lifetime as float", "", "", SystemParticle::sys_particlesSetLifetime}, // 40
    {"particlesSetSourcePosition", 0x008, "ps as integer, pos as Position", "", "", SystemParticle::sys_particlesSetSourcePosition}, // 41
    {"particlesAttachToID", 0x008, "ps as integer, objectID as integer", "", "", SystemParticle::sys_particlesAttachToID}, // 42
    {"particlesAttachToIDWithOffset", 0x008, "ps as integer, objectID as integer, p as Position", "", "", SystemParticle::sys_particlesAttachToIDWithOffset}, // 43
    {"particlesTurnOff", 0x008, "ps as integer", "", "", SystemParticle::sys_particlesTurnOff}, // 44
    {"particlesTurnOn", 0x008, "ps as integer", "", "", SystemParticle::sys_particlesTurnOn}, // 45
    {"spawnEffect", 0x008, "fileSpec as string, objectID as integer, localOffset as Position, lifetime as float", "as boolean", "", SystemParticle::sys_spawnEffect}, // 46
    {"spawnEffectAtPosition", 0x008, "fileSpec as string, worldPos as Position, lifetime as float", "as boolean", "", SystemParticle::sys_spawnEffectAtPosition}, // 47
    {"registerProjectileParticles", 0x100, "src as Component, ps as integer", "", "", SystemWeapon::sys_registerProjectileParticles}, // 48
    {"registerExplosionParticles", 0x100, "src as Component, ps as integer", "", "", SystemWeapon::sys_registerExplosionParticles}, // 49
    {"registerSlowProjectile", 0x100, "src as Component, p as SlowProjectile", "", "", SystemWeapon::sys_registerSlowProjectile}, // 50
    {"registerExplosionHandler", 0x100, "src as Component, h as handler", "", "", SystemWeapon::sys_registerExplosionHandler}, // 51
    {"fireSlowProjectile", 0x100, "src as Component, startingID as integer", "", "", SystemWeapon::sys_fireSlowProjectile}, // 52
    {"objectInXYRegion", 0x008, "regionID as integer, xWidth as float, yWidth as float, targetObjectID as integer", "as boolean", "", SystemArenaObject::sys_objectInXYRegion}, // 53
    {"loadSound", 0x008, "filename as string", "as integer", "", SystemSound::sys_loadSound}, // 54
    {"freeSound", 0x008, "soundID as integer", "", "", SystemSound::sys_freeSound}, // 55
    {"setSoundType", 0x008, "soundID as integer, playbackType as integer", "as boolean", "", SystemSound::sys_setSoundType}, // 56
    {"setSoundVolume", 0x008, "soundID as integer, volume as float", "as boolean", "", SystemSound::sys_setSoundVolume}, // 57
    {"setSoundPriority", 0x008, "soundID as integer, priority as integer", "as boolean", "", SystemSound::sys_setSoundPriority}, // 58
    {"setSoundPanning", 0x008, "soundID as integer, panning as float", "as boolean", "", SystemSound::sys_setSoundPanning}, // 59
    {"setSoundFrequency", 0x008, "soundID as integer, frequency as integer", "as boolean", "", SystemSound::sys_setSoundFrequency}, // 60
    {"playSound", 0x008, "soundID as integer", "as boolean", "", SystemSound::sys_playSound}, // 61
    {"stopSound", 0x008, "soundID as integer", "as boolean", "", SystemSound::sys_stopSound}, // 62
    {"stopSoundWhenDone", 0x008, "soundID as integer", "as boolean", "", SystemSound::sys_stopSoundWhenDone}, // 63
    {"isSoundPlaying", 0x008, "soundID as integer", "as boolean", "", SystemSound::sys_isSoundPlaying}, // 64
    {"resetSoundSystem", 0x008, "", "", "", SystemSound::sys_resetSoundSystem}, // 65
    {"attachSoundToObject", 0x008, "soundID as integer, objectID as integer", "as boolean", "", SystemSound::sys_attachSoundToObject}, // 66
    {"attachSoundToPoint", 0x008, "soundID as integer, p as Point", "as boolean", "", SystemSound::sys_attachSoundToPoint}, // 67
    {"setSoundMapping", 0x008, "soundID as integer, minDistance as float, maxDistance as float, scaling as float", "as boolean", "", SystemSound::sys_setSoundMapping}, // 68
    {"playQueuedSound", 0x008, "filename as string", "as boolean", "", SystemSound::sys_playQueuedSound}, // 69
    {"playQueuedSoundAtPoint", 0x008, "filename as string, p as Point", "as boolean", "", SystemSound::sys_playQueuedSoundAtPoint}, // 70
    {"playTrack", 0x010, "trackNum as integer", "", "", SystemSound::sys_playTrack}, // 71
    {"loopTrack", 0x010, "trackNum as integer", "", "", SystemSound::sys_loopTrack}, // 72
    {"showStatus", 0x010, "statusText as string", "", "", SystemScenario::sys_showStatus}, // 73
    {"loadRoom", 0x010, "roomID as string", "as boolean", "", SystemScenario::sys_loadRoom}, // 74
    {"loadScenarioVehicle", 0x010, "vehicleFilename as string, team as integer, slot as integer", "as integer", "", SystemScenario::sys_loadScenarioVehicle}, // 75
    {"loadSlottedVehicle", 0x010, "slotNum as integer, teamNum as integer", "as integer", "", SystemScenario::sys_loadSlottedVehicle}, // 76
    {"placeScenarioComponent", 0x010, "newComponent as Component, x as float, y as float, worldAngle as float", "as boolean", "", SystemScenario::sys_placeScenarioComponent}, // 77
    {"setupVehicleSelectionScreen", 0x010, "selectString as string", "as boolean", "", SystemScenario::sys_setupVehicleSelectionScreen}, // 78
    {"authorizeComponents", 0x010, "legalComps as string, illegalComps as string", "", "", SystemScenario::sys_authorizeComponents}, // 79
    {"getScenarioComponent", 0x010, "componentName as string", "as Component", "", SystemScenario::sys_getScenarioComponent}, // 80
    {"sendEvent", 0x010, "eb as EventBinding", "", "", SystemScenario::sys_sendEvent}, // 81
    {"getComponent", 0x044, "componentName as string", "as Component", "", SystemVehicle::sys_getComponent}, // 82
    {"placePhysicalComponent", 0x004, "comp as Component, x as float, y as float, facing as integer", "as boolean", "", SystemVehicle::sys_placePhysicalComponent}, // 83
    {"getComponentPosition", 0x034, "comp as Component", "as Position", "", SystemVehicle::sys_getComponentPosition}, // 84
    {"openDoor", 0x010, "doorID as string", "as boolean", "", SystemScenario::sys_openDoor}, // 85
    {"closeDoor", 0x010, "doorID as string", "as boolean", "", SystemScenario::sys_closeDoor}, // 86
    {"setFreeLook", 0x010, "allow as boolean", "", "", SystemScenario::sys_setFreeLook}, // 87
    {"setObjectPosition", 0x008, "ObjectID as integer, newPos as Point", "as boolean", "", SystemScenario::sys_setObjectPosition}, // 88
    {"getObjectPosition", 0x008, "ObjectID as integer", "as Point", "", SystemScenario::sys_getObjectPosition}, // 89
    {"getObjectPositionAsQelPosition", 0x008, "ObjectID as integer", "as Position", "", SystemScenario::sys_getObjectPositionAsQelPosition}, // 90
    {"getObjectOrientation", 0x008, "ObjectID as integer", "as float", "", SystemScenario::sys_getObjectOrientation}, // 91
    {"setObjectOrientation", 0x008, "ObjectID as integer, worldDegrees as float", "as boolean", "", SystemScenario::sys_setObjectOrientation}, // 92
    {"setObjectWeight", 0x008, "ObjectID as integer, newWeight as float", "as boolean", "", SystemGameSystem::sys_setObjectWeight}, // 93
    {"getObjectWeight", 0x008, "ObjectID as integer", "as float", "", SystemGameSystem::sys_getObjectWeight}, // 94
    {"endScenario", 0x010, "winningTeam as integer", "", "", SystemScenario::sys_endScenario}, // 95
    {"displayText", 0x010, "winnerName as string", "", "", SystemScenario::sys_displayText}, // 96
    {"getCameraEye", 0x010, "", "as Point", "", SystemScenario::sys_getCameraEye}, // 97
    {"getCameraCenter", 0x010, "", "as Point", "", SystemScenario::sys_getCameraCenter}, // 98
    {"setCameraFovY", 0x010, "fov as float", "", "", SystemScenario::sys_setCameraFovY}, // 99
    {"getCameraFovY", 0x010, "", "as float", "", SystemScenario::sys_getCameraFovY}, // 100
    {"getCameraFovX", 0x010, "", "as float", "", SystemScenario::sys_getCameraFovX}, // 101
    {"getCameraAspect", 0x010, "", "as float", "", SystemScenario::sys_getCameraAspect}, // 102
    {"setCameraPosition", 0x010, "eye as Point, lookat as Point", "", "", SystemScenario::sys_setCameraPosition}, // 103
    {"setupCamera", 0x010, "camPos as Position", "", "", SystemScenario::sys_setupCamera}, // 104
    {"deleteObject", 0x018, "objectID as integer", "as boolean", "", SystemScenario::sys_deleteObject}, // 105
    {"grantNewChassis", 0x010, "chassis as string", "as boolean", "", SystemScenario::sys_grantNewChassis}, // 106
    {"getCurrentTime", 0x008, "", "as float", "", SystemLogical::sys_getCurrentTime}, // 107
    {"getElapsedTime", 0x008, "", "as float", "", SystemLogical::sys_getElapsedTime}, // 108
    {"scanRadar", 0x020, "worldPos as Point, coneAngle as float, scanRadius as float, scanWidth as float, me as integer", "as integer", "", SystemRadar::sys_scanRadar}, // 109
    {"radarGetNextID", 0x020, "", "as integer", "", SystemRadar::sys_radarGetNextID}, // 110
    {"isOnTrack", 0x008, "worldPos as Point", "as boolean", "Tells you whether the specified Point is or isn't on the 'track'\n(if any) loaded in the current scenario", SystemLogical::sys_isOnTrack}, // 111
    {"applyLocalForce", 0x020, "forceNormal as Vector, magnitude as float, pointOfForce as Point", "as boolean", "", SystemLogical::sys_applyLocalForce}, // 112
    {"drawDebugPoint", 0x008, "xPos as float, yPos as float, colorEnum as integer", "", "", SystemLogical::sys_drawDebugPoint}, // 113
    {"drawDebugVector", 0x008, "basePos as Point, direction as Vector, colorEnum as integer", "", "", SystemLogical::sys_drawDebugVector}, // 114
    {"setMaxTurningAngle", 0x120, "angleInDegrees as float", "as boolean", "", SystemLogical::sys_setMaxTurningAngle}, // 115
    {"setTurnRate", 0x120, "angleInDegrees as float", "as boolean", "", SystemLogical::sys_setTurnRate}, // 116
    {"setDesiredSteeringAngle", 0x020, "angleInDegrees as float", "as boolean", "", SystemLogical::sys_setDesiredSteeringAngle}, // 117
    {"getActualSteeringAngle", 0x020, "", "as float", "", SystemLogical::sys_getActualSteeringAngle}, // 118
    {"setMaxAcceleration", 0x120, "maxAccel as float", "as boolean", "", SystemLogical::sys_setMaxAcceleration}, // 119
    {"setMaxTreadAcceleration", 0x120, "maxTreadAccel as float", "as boolean", "", SystemLogical::sys_setMaxTreadAcceleration}, // 120
    {"setMaxTreadSpeed", 0x120, "maxSpeed as float", "as boolean", "", SystemLogical::sys_setMaxTreadSpeed}, // 121
    {"setLeftTreadThrottle", 0x020, "percent as float", "as boolean", "", SystemLogical::sys_setLeftTreadThrottle}, // 122
    {"setRightTreadThrottle", 0x020, "percent as float", "as boolean", "", SystemLogical::sys_setRightTreadThrottle}, // 123
    {"setThrottle", 0x020, "percent as float", "as boolean", "", SystemLogical::sys_setThrottle}, // 124
    {"getThrottle", 0x020, "", "as integer", "", SystemLogical::sys_getThrottle}, // 125
    {"getLastKeyHit", 0x080, "", "as integer", "", SystemLogical::sys_getLastKeyHit}, // 126
    {"setLastKeyHit", 0x080, "lastKeyHit as integer", "", "", SystemLogical::sys_setLastKeyHit}, // 127
    {"addLocalLinearForce", 0x100, "direction as Vector, magnitude as float", "", "", SystemLogical::sys_addLocalLinearForce}, // 128
    {"addWorldLinearForce", 0x100, "direction as Vector, magnitude as float", "", "", SystemLogical::sys_addWorldLinearForce}, // 129
    {"addTorque", 0x100, "axis as Vector, magnitude as float", "", "", SystemLogical::sys_addTorque}, // 130
    {"createRoot", 0x002, "rootName as string", "", "", SystemLayout::sys_createRoot}, // 131
    {"createNonMouseRoot", 0x002, "rootName as string", "", "", SystemLayout::sys_createNonMouseRoot}, // 132
    {"finalizeRoot", 0x002, "", "", "", SystemLayout::sys_finalizeRoot}, // 133
    {"setRootActiveState", 0x012, "rootName as string, newState as boolean", "as boolean", "", SystemLayout::sys_setRootActiveState}, // 134
    {"setRegionMode", 0x002, "regionName as string", "", "", SystemLayout::sys_setRegionMode}, // 135
    {"pushScreenRegion", 0x002, "", "", "", SystemLayout::sys_pushScreenRegion}, // 136
    {"popScreenRegion", 0x002, "", "", "", SystemLayout::sys_popScreenRegion}, // 137
    {"pushTranslation", 0x002, "", "", "", SystemLayout::sys_pushTranslation}, // 138
    {"popTranslation", 0x002, "", "", "", SystemLayout::sys_popTranslation}, // 139
    {"loadIdentityTranslation", 0x002, "", "", "", SystemLayout::sys_loadIdentityTranslation}, // 140
    {"translate", 0x002, "x as integer, z as integer", "", "", SystemLayout::sys_translate}, // 141
    {"createTestRectangle", 0x002, "compName as string, xRelativePos as integer, zRelativePos as integer, sizeX as integer, sizeZ as integer", "", "", SystemLayout::sys_createTestRectangle}, // 142
    {"createDumbText", 0x002, "compName as string, xRelativePos as integer, zRelativePos as integer, sizeX as integer, sizeZ as integer, text as string", "", "", SystemLayout::sys_createDumbText}, // 143
    {"createLabel", 0x002, "compName as string, xRelativePos as integer, zRelativePos as integer, sizeX as integer, sizeZ as integer, labelText as string, alignment as integer, colorR as integer, colorG as integer, colorB as integer", "", "", SystemLayout::sys_createLabel}, // 144
    {"createDropdown", 0x002, "compName as string, xRelativePos as integer, zRelativePos as integer, sizeX as integer, sizeZ as integer, btnWidth as integer, btnHeight as integer, width as integer, height as integer", "", "", SystemLayout::sys_createDropdown}, // 145
    {"createEditField", 0x002, "compName as string, xRelativePos as integer, zRelativePos as integer, sizeX as integer, sizeZ as integer, width as integer, text as string, editable as boolean, drawBorder as boolean", "", "", SystemLayout::sys_createEditField}, // 146
    {"createTextBox", 0x002, "compName as string, xRelativePos as integer, zRelativePos as integer, sizeX as integer, sizeZ as integer, width as integer, height as integer, text as string, editable as boolean, wordwrap as boolean", "", "", SystemLayout::sys_createTextBox}, // 147
    {"createRadioMenu", 0x002, "compName as string, xRelativePos as integer, zRelativePos as integer, sizeX as integer, sizeZ as integer, width as integer, height as integer", "", "", SystemLayout::sys_createRadioMenu}, // 148
    {"addRadioMenuItem", 0x002, "compName as string, key as string, item as string", "", "", SystemLayout::sys_addRadioMenuItem}, // 149
    {"createButton", 0x002, "compName as string, xRelativePos as integer, zRelativePos as integer, sizeX as integer, sizeZ as integer, buttonName as string, alignment as integer, colorR as integer, colorG as integer, colorB as integer", "", "", SystemLayout::sys_createButton}, // 150
    {"createVCSlider", 0x002, "compName as string, xRelativePos as integer, zRelativePos as integer, sizeX as integer, sizeZ as integer, minVal as float, maxVal as float, startVal as float, incVal as float, snapValue as float", "", "", SystemLayout::sys_createVCSlider}, // 151
    {"createVCScrollBar", 0x002, "compName as string, vertical as boolean, xRelativePos as integer, zRelativePos as integer, sizeX as integer, sizeZ as integer", "", "", SystemLayout::sys_createVCScrollBar}, // 152
    {"createVCAngle", 0x002, "compName as string, xRelativePos as integer, zRelativePos as integer, sizeX as integer, sizeZ as integer, wraps as boolean, minVal as float, maxVal as float, startVal as float, incVal as float, snapValue as float", "", "", SystemLayout::sys_createVCAngle}, // 153
    {"createVCRange", 0x002, "compName as string, xRelativePos as integer, zRelativePos as integer, sizeX as integer, sizeZ as integer, minVal as float, maxVal as float, startVal as float, incVal as float, snapValue as float", "", "", SystemLayout::sys_createVCRange}, // 154
    {"createVCButton", 0x002, "compName as string, xRelativePos as integer, zRelativePos as integer, sizeX as integer, sizeZ as integer, wraps as boolean, minVal as integer, maxVal as integer, startVal as integer, incVal as integer, textureNames as string, colorR as integer, colorG as integer, colorB as integer", "", "", SystemLayout::sys_createVCButton}, // 155
    {"createVCColor", 0x002, "compName as string, xRelativePos as integer, zRelativePos as integer, sizeX as integer, sizeZ as integer, nColors as integer, colorR as integer, colorG as integer, colorB as integer", "", "", SystemLayout::sys_createVCColor}, // 156
    {"createHolobox", 0x002, "compName as string, xRelativePos as integer, zRelativePos as integer, sizeX as integer, sizeZ as integer, hbMode as integer", "", "", SystemLayout::sys_createHolobox}, // 157
    {"createVehicleSlot", 0x002, "compName as string, xRelativePos as integer, zRelativePos as integer", "", "", SystemLayout::sys_createVehicleSlot}, // 158
    {"createCommandConsole", 0x002, "compName as string, xRelativePos as integer, zRelativePos as integer, sizeX as integer, sizeZ as integer, btnWidth as integer, btnHeight as integer, width as integer, height as integer", "", "", SystemLayout::sys_createCommandConsole}, // 159
    {"createWiringPanel", 0x002, "compName as string, xRelativePos as integer, zRelativePos as integer, sizeX as integer, sizeZ as integer", "", "", SystemLayout::sys_createWiringPanel}, // 160
    {"createVehiclePreview", 0x002, "compName as string, xRelativePos as integer, zRelativePos as integer, scaling as integer", "", "", SystemLayout::sys_createVehiclePreview}, // 161
    {"createVehiclePIP", 0x002, "compName as string, xRelativePos as integer, zRelativePos as integer, sizeX as integer, sizeZ as integer", "", "", SystemLayout::sys_createVehiclePIP}, // 162
    {"createComponentPIP", 0x002, "compName as string, wiringPanelName as string, xRelativePos as integer, zRelativePos as integer, sizeX as integer, sizeZ as integer", "", "", SystemLayout::sys_createComponentPIP}, // 163
    {"createWiringPIP", 0x002, "compName as string, vehiclePreview as string, xRelativePos as integer, zRelativePos as integer, sizeX as integer, sizeZ as integer, scaling as float", "", "", SystemLayout::sys_createWiringPIP}, // 164
    {"createScenarioPIP", 0x002, "compName as string, xRelativePos as integer, zRelativePos as integer, sizeX as integer, sizeZ as integer", "", "", SystemLayout::sys_createScenarioPIP}, // 165
    {"createLoadingIndicator", 0x002, "compName as string, xRelativePos as integer, zRelativePos as integer, sizeX as integer, sizeZ as integer, bgRed as integer, bgGreen as integer, bgBlue as integer, bgAlpha as integer, brightRed as integer, brightGreen as integer, brightBlue as integer, brightAlpha as integer, darkRed as integer, darkGreen as integer, darkBlue as integer, darkAlpha as integer", "", "", SystemLayout::sys_createLoadingIndicator}, // 166
    {"createOrnamentation", 0x002, "compName as string, xRelativePos as integer, zRelativePos as integer, sizeX as integer, sizeZ as integer", "", "", SystemLayout::sys_createOrnamentation}, // 167
    {"addLineToOrnamentation", 0x002, "compName as string, x0 as integer, z0 as integer, x1 as integer, z1 as integer, width as float, r as integer, g as integer, b as integer", "", "", SystemLayout::sys_addLineToOrnamentation}, // 168
    {"addRectToOrnamentation", 0x002, "compName as string, x0 as integer, z0 as integer, x1 as integer, z1 as integer, r as integer, g as integer, b as integer, a as integer, textureName as string, textureScalarX as float, textureScalarZ as float", "", "", SystemLayout::sys_addRectToOrnamentation}, // 169
    {"bindPreEvent", 0x002, "compName as string, eb as EventBinding", "as boolean", "", SystemLayout::sys_bindPreEvent}, // 170
    {"bindPostEvent", 0x002, "compName as string, eb as EventBinding", "as boolean", "", SystemLayout::sys_bindPostEvent}, // 171
    {"bindModeEvent", 0x002, "modeName as string, eb as EventBinding", "", "", SystemLayout::sys_bindModeEvent}, // 172
    {"bindWatchEvent", 0x002, "sourceCompName as string, sourceEventName as string, eb as EventBinding", "", "", SystemLayout::sys_bindWatchEvent}, // 173
    {"setDisabledState", 0x002, "componentName as string", "", "", SystemLayout::sys_setDisabledState}, // 174
    {"setConsoleMode", 0x002, "modeName as string", "", "", SystemLayout::sys_setConsoleMode}, // 175
    {"setConsoleModeInactive", 0x002, "modeName as string", "", "", SystemLayout::sys_setConsoleModeInactive}, // 176
    {"bindHelp", 0x002, "compName as string, quickHelp as string", "as boolean", "", SystemLayout::sys_bindHelp}, // 177
    {"prepareForDisplay", 0x002, "", "", "", SystemLayout::sys_prepareForDisplay}, // 178
    {"createEntity", 0x008, "", "as integer", "", SystemGameSystem::sys_createEntity}, // 179
    {"createMovingEntity", 0x008, "", "as integer", "", SystemGameSystem::sys_createMovingEntity}, // 180
    {"createParentedEntity", 0x008, "parentID as integer, localOffset as Position", "as integer", "", SystemGameSystem::sys_createParentedEntity}, // 181
    {"setParentedEntityLocalOffset", 0x008, "parentID as integer, localOffset as Position", "as boolean", "", SystemGameSystem::sys_setParentedEntityLocalOffset}, // 182
    {"reparentEntity", 0x008, "entityID as integer, parentID as integer", "as boolean", "", SystemGameSystem::sys_reparentEntity}, // 183
    {"getTopParent", 0x008, "entityID as integer", "as integer", "", SystemGameSystem::sys_getTopParent}, // 184
    {"addVisModel", 0x008, "entityID as integer, modelName as string, p as Position", "as integer", "", SystemGameSystem::sys_addVisModel}, // 185
    {"addVisCone", 0x008, "entityID as integer, c as Cone, localPos as Position", "as integer", "", SystemGameSystem::sys_addVisCone}, // 186
    {"addVisLine", 0x008, "entityID as integer, l as Line, localPos as Position", "as integer", "", SystemGameSystem::sys_addVisLine}, // 187
    {"addVisBox", 0x008, "entityID as integer, b as Box", "as integer", "", SystemGameSystem::sys_addVisBox}, // 188
    {"setVisualProperties", 0x008, "visibleID as integer, primitiveID as integer, p as VisualProperties", "as boolean", "", SystemGameSystem::sys_setVisualProperties}, // 189
    {"setSubModelRotation", 0x008, "visID as integer, subModelName as string, degrees as float, rotationAxis as Vector", "as boolean", "", SystemGameSystem::sys_setSubModelRotation}, // 190
    {"clearSubModelRotation", 0x008, "visID as integer, subModelName as string", "as boolean", "", SystemGameSystem::sys_clearSubModelRotation}, // 191
    {"addColModel", 0x008, "entityID as integer, modelName as string, p as Position", "as integer", "", SystemGameSystem::sys_addColModel}, // 192
    {"addColCone", 0x008, "entityID as integer, c as Cone, p as Position", "as integer", "", SystemGameSystem::sys_addColCone}, // 193
    {"addColLine", 0x008, "entityID as integer, l as Line, p as Position", "as integer", "", SystemGameSystem::sys_addColLine}, // 194
    {"addColBox", 0x008, "entityID as integer, b as Box, p as Position", "as integer", "", SystemGameSystem::sys_addColBox}, // 195
    {"lineCollisionTest", 0x008, "entityID as integer, localOffset as Position, l as Line", "as boolean", "", SystemGameSystem::sys_lineCollisionTest}, // 196
    {"worldLineCollisionTest", 0x008, "entityID as integer, l as Line", "as boolean", "", SystemGameSystem::sys_worldLineCollisionTest}, // 197
    {"getCollisionObjectA", 0x008, "", "as integer", "", SystemGameSystem::sys_getCollisionObjectA}, // 198
    {"getCollisionObjectB", 0x008, "", "as integer", "", SystemGameSystem::sys_getCollisionObjectB}, // 199
    {"getCollisionPoint", 0x008, "", "as Point", "", SystemGameSystem::sys_getCollisionPoint}, // 200
    {"getCollisionNormal", 0x008, "", "as Vector", "", SystemGameSystem::sys_getCollisionNormal}, // 201
    {"getCollisionT", 0x008, "", "as float", "", SystemGameSystem::sys_getCollisionT}, // 202
    {"getBoxFromModel", 0x008, "modelName as string", "as Box", "", SystemGameSystem::sys_getBoxFromModel}, // 203
    {"addModel", 0x008, "entityID as integer, modelName as string, p as Position", "as integer", "", SystemGameSystem::sys_addModel}, // 204
    {"loadBasicVisible", 0x008, "modelName as string", "as integer", "", SystemGameSystem::sys_loadBasicVisible}, // 205
    {"loadBasicMoving", 0x008, "modelName as string", "as integer", "", SystemGameSystem::sys_loadBasicMoving}, // 206
    {"setEntityActiveState", 0x008, "entityID as integer, newActiveState as boolean", "as boolean", "", SystemGameSystem::sys_setEntityActiveState}, // 207
    {"setEntityNonCollidable", 0x008, "entityID as integer, newState as boolean", "", "", SystemGameSystem::sys_setEntityNonCollidable}, // 208
    {"setPrimitiveActiveState", 0x008, "entityID as integer, primitiveID as integer, newActiveState as boolean", "as boolean", "", SystemGameSystem::sys_setPrimitiveActiveState}, // 209
    {"setPrimitiveLocalPosition", 0x008, "visibleID as integer, primitiveID as integer, localPos as Position", "as boolean", "", SystemGameSystem::sys_setPrimitiveLocalPosition}, // 210
    {"setEntitySolidityState", 0x008, "visibleID as integer, newSolidityState as boolean", "as boolean", "", SystemGameSystem::sys_setEntitySolidityState}, // 211
    {"setConeData", 0x008, "visID as integer, existingConeID as integer, newCone as Cone", "as boolean", "", SystemGameSystem::sys_setConeData}, // 212
    {"setLineData", 0x008, "visID as integer, existingLineID as integer, newLine as Line", "as boolean", "", SystemGameSystem::sys_setLineData}, // 213
    {"deletePrimitive", 0x008, "visID as integer, primitiveID as integer", "as boolean", "", SystemGameSystem::sys_deletePrimitive}, // 214
    {"cloneTempVisible", 0x008, "visID as integer, lifetime as float", "as boolean", "", SystemGameSystem::sys_cloneTempVisible}, // 215
    {"getEntityDescriptor", 0x008, "visID as integer", "as EntityDescription", "", SystemGameSystem::sys_getEntityDescriptor}, // 216
    {"placeObjectIfNotColliding", 0x008, "visID as integer, pos as Position", "as boolean", "", SystemGameSystem::sys_placeObjectIfNotColliding}, // 217
    {"getPointFromSpecial", 0x008, "name as string", "as Point", "", SystemGameSystem::sys_getPointFromSpecial}, // 218
    {"getPositionFromSpecial", 0x008, "name as string", "as Position", "", SystemGameSystem::sys_getPositionFromSpecial}, // 219
    {"getDimensionsFromSpecial", 0x008, "name as string", "as Point", "", SystemGameSystem::sys_getDimensionsFromSpecial}, // 220
    {"getOrientationFromSpecial", 0x008, "name as string", "as float", "", SystemGameSystem::sys_getOrientationFromSpecial}, // 221
    {"getTeam", 0x008, "vehicleID as integer", "as integer", "", SystemGameSystem::sys_getTeam}, // 222
    {"getHitPoints", 0x008, "entID as integer", "as float", "", SystemGameSystem::sys_getHitPoints}, // 223
    {"setHitPoints", 0x008, "entID as integer, newHitPoints as float", "as boolean", "", SystemGameSystem::sys_setHitPoints}, // 224
    {"changeHitPointsBy", 0x008, "entID as integer, delta as float", "as boolean", "", SystemGameSystem::sys_changeHitPointsBy}, // 225
    {"getLastDamageAmount", 0x008, "entID as integer", "as float", "", SystemGameSystem::sys_getLastDamageAmount}, // 226
    {"applyDamageWithVisuals", 0x008, "entID as integer, visualDamagePoint as Point, dmg as float", "as boolean", "", SystemGameSystem::sys_applyDamageWithVisuals}, // 227
    {"fireSlowProjectileWithVelocity", 0x100, "src as Component, startingID as integer, velocityMultiplier as float", "", "", SystemWeapon::sys_fireSlowProjectileWithVelocity}, // 228
};
// clang-format on

const size_t kNativeRegistrationCount = sizeof(kNativeRegistrations) / sizeof(kNativeRegistrations[0]);
