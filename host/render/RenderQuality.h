#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host {

// How much of the drawing a window run does. Textures and models are the same at every level.
enum class RenderQuality {
  Low,     // no shadows, no post-processing
  Medium,  // + the sun's or moon's shadows and the post-processing pass
  High,    // + shadows of the lantern and the fires
};

// "low", "medium", "high".
const char* RenderQualityName(RenderQuality quality);
// The level of a name (exactly as RenderQualityName writes it); empty for anything else.
std::optional<RenderQuality> ParseRenderQuality(std::string_view name);
// Whether an OpenGL renderer string names a software rasteriser (llvmpipe, softpipe, swrast,
// SwiftShader, the generic software renderers).
bool IsSoftwareRendererName(std::string_view renderer);
// The level a renderer gets unless the player chose one: low in software, high on a graphics card.
RenderQuality DefaultRenderQuality(std::string_view renderer);

}  // namespace host
