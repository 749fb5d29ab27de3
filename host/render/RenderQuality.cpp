/*
 * Converts quality levels to and from their names and picks a default from the renderer string.
 * Parsing compares against RenderQualityName, so the spelling of each level is kept in one place.
 */
#include "host/render/RenderQuality.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace host {

const char* RenderQualityName(RenderQuality quality) {
  switch (quality) {
    case RenderQuality::Low: return "low";
    case RenderQuality::Medium: return "medium";
    case RenderQuality::High: return "high";
  }
  // Reached only by a value outside the enumerators.
  return "low";
}

std::optional<RenderQuality> ParseRenderQuality(std::string_view name) {
  for (RenderQuality quality : {RenderQuality::Low, RenderQuality::Medium, RenderQuality::High})
    if (name == RenderQualityName(quality)) return quality;
  return std::nullopt;
}

bool IsSoftwareRendererName(std::string_view renderer) {
  std::string lower(renderer);
  // The unsigned char parameter matters: tolower is undefined for negative values other than EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  constexpr std::array<std::string_view, 6> kSoftware{
      "llvmpipe", "softpipe", "swrast", "swiftshader", "software rasterizer", "gdi generic"};
  // Matches anywhere in the string, since drivers add versions and other details. An empty string
  // matches nothing and so gets High.
  return std::any_of(kSoftware.begin(), kSoftware.end(),
                     [&](std::string_view name) { return lower.find(name) != std::string::npos; });
}

RenderQuality DefaultRenderQuality(std::string_view renderer) {
  return IsSoftwareRendererName(renderer) ? RenderQuality::Low : RenderQuality::High;
}

}  // namespace host
