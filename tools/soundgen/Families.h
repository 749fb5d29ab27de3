#pragma once

#include <vector>

#include "tools/soundgen/ClipCatalog.h"
#include "tools/soundgen/Random.h"
#include "tools/soundgen/Signal.h"

namespace soundgen {

// Each family adds its clips to the catalogue (one source file each).
void AddFootsteps(std::vector<ClipRecipe>& clips);  // footsteps on stone, wood and earth
void AddPigs(std::vector<ClipRecipe>& clips);       // grunts, the pen loops, squeals, the slaughter
void AddChores(std::vector<ClipRecipe>& clips);     // slop, harvest, digging, the stew, eating
void AddHousehold(std::vector<ClipRecipe>& clips);  // doors, the gate, the chest, paper
void AddFire(std::vector<ClipRecipe>& clips);       // fire crackle loop
void AddAmbience(std::vector<ClipRecipe>& clips);   // day and night loops, flies
void AddPigMan(std::vector<ClipRecipe>& clips);     // the pig man, the scare steps, the player's death
void AddHandgun(std::vector<ClipRecipe>& clips);    // shot and loading
void AddStingers(std::vector<ClipRecipe>& clips);   // the attention sting and the end screens
void AddMusic(std::vector<ClipRecipe>& clips);      // the menu theme
void AddTension(std::vector<ClipRecipe>& clips);    // the hunt's drone and heartbeat

// Ground a foot lands on.
enum class Surface { Stone, Wood, Earth };
// One footstep (heel, then the roll onto the toe) on `surface`, about 0.45 s; `weight` 1 is the
// farmer, more is heavier; `creak` lets a wooden board creak under it.
Signal Footstep(Random& random, Surface surface, double weight, bool creak = false);
// One pig grunt of about `seconds`: `pitch` 1 for an adult pig, lower for a bigger throat.
Signal Grunt(Random& random, double seconds, double pitch);
// One pig squeal of about `seconds`, `pitch` 1 for an adult pig.
Signal Squeal(Random& random, double seconds, double pitch);

}  // namespace soundgen
