#pragma once
// Registration of the application core's commands, one function per source file, so that
// the linker keeps every file whose commands registerCoreCommands names.

void registerHelpCommands();
void registerFlagCommands();
void registerExecCommand();
void registerGlutFileCommands();
