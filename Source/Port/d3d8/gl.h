#pragma once
// OpenGL 3.3 core, the one graphics interface of the stand-in.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
