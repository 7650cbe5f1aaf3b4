#pragma once
// The OpenGL 1.1 scalar types, declared here so that code calling GL through the
// entry-point table (GLEntryPoints.h) never includes a system GL header.

#include <cstdint>

typedef unsigned int GLenum;
typedef unsigned char GLboolean;
typedef unsigned int GLbitfield;
typedef void GLvoid;
typedef signed char GLbyte;
typedef short GLshort;
typedef int GLint;
typedef unsigned char GLubyte;
typedef unsigned short GLushort;
typedef unsigned int GLuint;
typedef int GLsizei;
typedef float GLfloat;
typedef float GLclampf;
typedef double GLdouble;
typedef double GLclampd;

// The window a rendering context draws into; the device context of the window system
// the game was written for. Opaque outside the platform layer.
struct PlatformWindow;
using DeviceContext = PlatformWindow*;
// A rendering context; null when none.
using GLContextHandle = void*;

// The pixel-format request and description the wgl-style entry points exchange.
struct PixelFormatDescriptor {
    uint16_t size = 40;
    uint16_t version = 1;
    uint32_t flags = 0;
    uint8_t pixelType = 0;      // PFD_TYPE_RGBA
    uint8_t colorBits = 0;
    uint8_t alphaBits = 0;
    uint8_t accumBits = 0;
    uint8_t depthBits = 0;
    uint8_t stencilBits = 0;
    uint8_t auxBuffers = 0;
    uint8_t layerType = 0;      // main plane
};

// PixelFormatDescriptor::flags bits.
inline constexpr uint32_t PFD_DOUBLEBUFFER = 0x00000001;
inline constexpr uint32_t PFD_DRAW_TO_WINDOW = 0x00000004;
inline constexpr uint32_t PFD_SUPPORT_OPENGL = 0x00000020;
inline constexpr uint32_t PFD_GENERIC_FORMAT = 0x00000040;
inline constexpr uint32_t PFD_GENERIC_ACCELERATED = 0x00001000;
inline constexpr uint8_t PFD_TYPE_RGBA = 0;
