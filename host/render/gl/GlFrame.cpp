/*
 * Hands one frame's sun, fog and encoding values to a shader program as uniforms; the fog glow's
 * direction is the sun's, reversed.
 */
#include "host/render/gl/GlFrame.h"

#include "host/render/gl/GlProgram.h"

namespace host {

void SetSunAndFog(GlProgram& program, const GlFrame& frame) {
  program.Set("uSunDirection", frame.sunDirection);
  program.Set("uSunColor", frame.sunColor);
  program.Set("uFogMode", frame.fogMode);
  program.Set("uFogParams", frame.fogParams);
  program.Set("uFogColor", frame.fogColor);
  program.Set("uFogGlow", frame.fogGlow);
  program.Set("uFogGlowDirection", -frame.sunDirection);
  program.Set("uEncodeScale", frame.encodeScale);
}

}  // namespace host
