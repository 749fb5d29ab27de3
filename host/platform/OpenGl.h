#pragma once

#include <string_view>

// The OpenGL API the renderer draws with: OpenGL 3.3 core through libepoxy on the desktop, OpenGL ES 3.0
// (WebGL 2) in the web build.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#define PIGFARM_GLES 1
#else
#include <epoxy/gl.h>
#define PIGFARM_GLES 0
#endif

namespace host {

// True where the API is OpenGL ES (WebGL 2): no multisampled blit to the window, no depth blit into it.
inline constexpr bool kOpenGlEs = PIGFARM_GLES != 0;

// The first lines of every shader: the GLSL version, and on OpenGL ES the default precisions (samplers
// of shadows and arrays have none of their own there).
#if PIGFARM_GLES
inline constexpr std::string_view kShaderPrelude =
    "#version 300 es\n"
    "precision highp float;\nprecision highp int;\nprecision highp sampler2D;\nprecision highp sampler3D;\n"
    "precision highp sampler2DShadow;\nprecision highp sampler2DArray;\nprecision highp samplerCube;\n";
// The version line Dear ImGui's renderer takes.
inline constexpr const char* kImGuiGlslVersion = "#version 300 es";
#else
inline constexpr std::string_view kShaderPrelude = "#version 330 core\n";
inline constexpr const char* kImGuiGlslVersion = "#version 330 core";
#endif

}  // namespace host
