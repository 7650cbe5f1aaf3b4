#pragma once
// A GL table whose entries do nothing and answer zeros (empty strings from glGetString,
// texture and list names counting up from 1, a fake context from the wgl calls): for
// benchmarks and headless runs that draw nowhere.
//
//     installGLTable(&nullGLTable());

#include "platforms/GLEntryPoints.h"

GLFunctionTable& nullGLTable();
