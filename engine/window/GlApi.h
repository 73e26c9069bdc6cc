#pragma once
// OpenGL 3.3 core for the window's own sources. libGL exports every core
// entry point on Linux, so no loader is needed. Nothing outside engine/window
// includes this.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
