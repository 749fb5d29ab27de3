/*
 * Turns a triangle soup into a tiled Detour mesh. Build checks the input, marks each triangle as
 * walkable or blocking, cuts the bounds into square tiles, gives each tile the triangles near it
 * and runs the Recast steps per tile on worker threads; the finished tiles are then added to one
 * dtNavMesh in a fixed order. The soup, the shares and the base configuration are only read while
 * the workers run, and a job is written by the one worker that claimed it. Bad input and failed
 * steps end as exceptions, a level with nothing walkable as null. Check and Repaired run the same
 * rule tables over the settings.
 */
#include "host/navigation/NavMeshBuilder.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <cmath>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "host/navigation/DetourMesh.h"
#include "host/platform/Workers.h"

namespace host {

namespace {

// Flag every walkable polygon carries; the query filter includes it.
constexpr unsigned short kWalkableFlag = 1;
// Detour's polygon references have 22 bits for tile and polygon indices together.
constexpr int kReferenceBits = 22;
// Largest tile (in cells) partitioned into layers rather than by watershed.
constexpr int kLayerTileLimit = 128;

// Keeps Recast's error lines so a failed step can say why.
class BuildContext : public rcContext {
 public:
  // rcContext(true) turns on both logging and timers; only the log is used here, so the timers go
  // off again.
  BuildContext() : rcContext(true) { enableTimer(false); }
  std::string Errors() const { return errors_.empty() ? "no reason given" : errors_; }

 protected:
  // Warnings and progress lines are dropped, and error lines are joined with "; ". A negative
  // length would become a huge size_t, so it is raised to 0 before the cast.
  void doLog(const rcLogCategory category, const char* message, const int length) override {
    if (category != RC_LOG_ERROR) return;
    if (!errors_.empty()) errors_ += "; ";
    errors_.append(message, static_cast<size_t>(std::max(length, 0)));
  }

 private:
  std::string errors_;
};

// These deleters pair each Recast or Detour object with its own free function, so that unique_ptr
// releases it on early returns and when a step throws halfway through a tile.
struct HeightfieldFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursFree {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
struct NavMeshFree {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};

// Smallest number of bits that can number `count` things: 1 gives 0, 12 gives 4 because 8 is too
// few and 16 is enough.
int BitsFor(int count) {
  int bits = 0;
  while ((1 << bits) < count) ++bits;
  return bits;
}

// The parts of a Recast configuration shared by every tile.
rcConfig BaseConfig(const NavMeshBuildSettings& s, int tileCells) {
  // The bounds stay zero here; BuildTiles fills them in on its own copy for each tile.
  rcConfig config{};
  config.cs = s.cellSize;
  config.ch = s.cellHeight;
  config.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius round up and climb rounds down, so the voxel agent is never smaller or more
  // agile than the one asked for. With the defaults the height is 20 cells, the climb 4, and the
  // radius 0.5 / 0.3 = 1.67 becomes 2.
  config.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  config.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  config.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  config.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
  config.maxSimplificationError = 1.3f;
  // Recast counts regions in cells, so the area is divided by that of one cell: 2 / 0.09 gives 22
  // with the defaults.
  config.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
  // Used by the watershed branch of BuildTile only; layer regions take no merge size.
  config.mergeRegionArea = 20 * 20;
  config.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  config.tileSize = tileCells;
  // Overlap with the neighbouring tiles, so that erosion and region building near a tile's side
  // see the geometry beyond it. With a radius of 2 cells the border is 5, and a tile of 64 cells
  // is sampled on 64 + 2 * 5 = 74.
  config.borderSize = config.walkableRadius + 3;
  config.width = tileCells + 2 * config.borderSize;
  config.height = tileCells + 2 * config.borderSize;
  config.detailSampleDist = s.cellSize * 6.0f;
  config.detailSampleMaxError = s.cellHeight;
  return config;
}

// Builds one tile's Detour data from the triangles touching it; null data for an empty tile.
struct TileData {
  // Block allocated by Detour. The struct does not free it: AddTiles either passes it to the mesh
  // or releases it.
  unsigned char* data = nullptr;
  int size = 0;
  int polygons = 0;
};

// Runs the Recast steps for one tile, from voxels through regions and contours to polygons, and
// packs the result for Detour. A step that fails throws with the errors logged in `context`; a
// tile where nothing walkable is left returns early with null data, which is no error.
TileData BuildTile(BuildContext& context, const rcConfig& config, const NavMeshBuildSettings& settings,
                   const float* vertices, int vertexCount, const std::vector<int>& triangles,
                   const std::vector<unsigned char>& areas, int tileX, int tileY) {
  TileData tile;
  auto fail = [&context](const char* step) {
    throw std::runtime_error(std::string("navigation mesh build failed at ") + step + ": " + context.Errors());
  };
  std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax, config.cs,
                                     config.ch))
    fail("the height field");
  // `areas` holds one entry per triangle, so its size is the triangle count; `triangles` holds
  // three indices for each.
  const int triangleCount = static_cast<int>(areas.size());
  if (!rcRasterizeTriangles(&context, vertices, vertexCount, triangles.data(), areas.data(), triangleCount, *solid,
                            config.walkableClimb))
    fail("rasterising");
  // The order matters: this filter makes low obstacles within the climb height walkable again, so
  // run after the ledge filter it could bring back spans that one had just removed.
  rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
  rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactFree> compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact))
    fail("the compact height field");
  // The compact field replaces the solid one from here on. Freeing it now keeps peak memory down
  // while several tiles are built at once.
  solid.reset();
  // Only walkable spans are counted, so zero means the filters left nothing to stand on.
  if (compact->spanCount == 0) return tile;
  // Must come before the regions are made, since it takes the cells too close to walls or
  // drop-offs out of the walkable area.
  if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact)) fail("eroding");
  // Layer partitioning is the fastest for tiles of up to a few hundred cells but grows badly with
  // size; one big tile is partitioned by watershed.
  if (config.tileSize <= kLayerTileLimit) {
    if (!rcBuildLayerRegions(&context, *compact, config.borderSize, config.minRegionArea)) fail("regions");
  } else {
    // rcBuildRegions floods outwards from the cells farthest from a border, so it needs the
    // distance field first; the layer method does without one.
    if (!rcBuildDistanceField(&context, *compact)) fail("the distance field");
    if (!rcBuildRegions(&context, *compact, config.borderSize, config.minRegionArea, config.mergeRegionArea))
      fail("regions");
  }

  // The flag splits long edges along walls only; edges between two regions keep their length.
  std::unique_ptr<rcContourSet, ContoursFree> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours,
                                    RC_CONTOUR_TESS_WALL_EDGES))
    fail("contours");
  // Can happen although spans were found, for instance when all the walkable surface lies in the
  // border, which belongs to the neighbouring tiles.
  if (contours->nconts == 0) return tile;
  std::unique_ptr<rcPolyMesh, PolyMeshFree> polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polys)) fail("polygons");
  if (polys->npolys == 0) return tile;
  // Adds height detail by sampling the compact field, which is why that field has to live until
  // this step is done.
  std::unique_ptr<rcPolyMeshDetail, DetailFree> detail(rcAllocPolyMeshDetail());
  if (!detail ||
      !rcBuildPolyMeshDetail(&context, *polys, *compact, config.detailSampleDist, config.detailSampleMaxError, *detail))
    fail("the detail mesh");
  compact.reset();
  contours.reset();

  // A polygon without an included flag is rejected by Detour's query filter, so walkable ones must
  // be marked here before the data is packed.
  for (int i = 0; i < polys->npolys; ++i) polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

  // Zeroed, so the tile has no off-mesh connections. The pointers borrow from `polys` and
  // `detail`, which must stay alive until dtCreateNavMeshData has copied them into its own block.
  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // Detour's tile y runs along world z; the caller passes the job's z for it.
  params.tileX = tileX;
  params.tileY = tileY;
  params.tileLayer = 0;
  // These are the tile's bounds without the border, as Recast takes the border off when it builds
  // contours, so neighbouring tiles meet edge to edge.
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  // Detour wants the agent in world units here, not the cell counts held in `config`.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentMaxClimb;
  params.cs = config.cs;
  params.ch = config.ch;
  params.buildBvTree = true;
  // Detour stores vertex indices in 16 bits and refuses a tile that has more vertices than they
  // can number.
  if (!dtCreateNavMeshData(&params, &tile.data, &tile.size))
    throw std::runtime_error("navigation mesh build failed: a tile has too many vertices (" +
                             std::to_string(polys->nverts) + "); use a smaller tileSize");
  tile.polygons = polys->npolys;
  return tile;
}

// Throws std::invalid_argument naming what is unusable in the settings or the geometry.
void CheckInput(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices,
                const NavMeshBuildSettings& settings) {
  // All the settings' problems go into one message, so the caller can correct them in one go.
  if (std::vector<std::string> problems = NavMeshBuilder::Check(settings); !problems.empty()) {
    std::string text = "navigation mesh settings: " + problems.front();
    for (size_t i = 1; i < problems.size(); ++i) text += "; " + problems[i];
    throw std::invalid_argument(text);
  }
  if (indices.size() % 3 != 0)
    throw std::invalid_argument("navigation geometry: " + std::to_string(indices.size()) +
                                " indices do not make whole triangles");
  const int vertexCount = static_cast<int>(vertices.size());
  // Also catches indices without any vertices: with a count of 0 every index is out of range. Soup
  // depends on this when it takes the first vertex.
  for (size_t i = 0; i < indices.size(); ++i)
    if (indices[i] < 0 || indices[i] >= vertexCount)
      throw std::invalid_argument("navigation geometry: index " + std::to_string(i) + " is " +
                                  std::to_string(indices[i]) + ", outside the " + std::to_string(vertexCount) +
                                  " vertices");
  // Unused vertices are checked as well because the bounds are taken over all of them; one NaN or
  // infinity would spoil the grid size and the tile positions.
  for (size_t i = 0; i < vertices.size(); ++i)
    if (!std::isfinite(vertices[i].x) || !std::isfinite(vertices[i].y) || !std::isfinite(vertices[i].z))
      throw std::invalid_argument("navigation geometry: vertex " + std::to_string(i) + " is not a finite point");
}

// The triangles of one build as Recast reads them.
struct Soup {
  // Borrows both vectors, so it must not outlive them, and needs at least one vertex.
  Soup(const std::vector<glm::vec3>& vertexList, const std::vector<int>& indexList)
      : vertices(vertexList),
        indices(indexList),
        raw(&vertexList.front().x),
        vertexCount(static_cast<int>(vertexList.size())),
        triangleCount(static_cast<int>(indexList.size() / 3)) {
    rcCalcBounds(raw, vertexCount, boundsMin, boundsMax);
  }

  const std::vector<glm::vec3>& vertices;
  const std::vector<int>& indices;
  // The same vertices read as x, y, z floats in a row, which relies on glm::vec3 being three
  // packed floats.
  const float* raw;
  int vertexCount;
  int triangleCount;
  float boundsMin[3];
  float boundsMax[3];
};

// Each triangle's area: walkable, or null (it only blocks).
std::vector<unsigned char> WalkableAreas(const Soup& soup, const NavMeshBuildSettings& settings) {
  BuildContext context;
  // Everything starts as blocking, since rcMarkWalkableTriangles only writes the triangles that
  // pass. A triangle passes when the y of its unit normal exceeds the cosine of the slope limit,
  // about 0.71 for 45 degrees; one facing down has a negative y and stays null.
  std::vector<unsigned char> areas(static_cast<size_t>(soup.triangleCount), RC_NULL_AREA);
  rcMarkWalkableTriangles(&context, settings.agentMaxSlope, soup.raw, soup.vertexCount, soup.indices.data(),
                          soup.triangleCount, areas.data());
  return areas;
}

// How the bounds are cut into square tiles, and the bits of a polygon reference the tiles take.
struct TileGrid {
  int cells = 0;  // a tile's side in cells
  int tilesX = 1;
  int tilesZ = 1;
  float world = 0.0f;  // a tile's side in metres
  int tileBits = 0;
  int polyBits = 0;
};

// Chooses the tile size and count and splits the reference bits between them. With 200 by 150
// cells and a tileSize of 64 there are 4 by 3 tiles; 12 tiles take 4 bits, which leaves 18 for
// polygons.
TileGrid CutIntoTiles(const Soup& soup, const NavMeshBuildSettings& settings) {
  int gridWidth = 0;
  int gridHeight = 0;
  rcCalcGridSize(soup.boundsMin, soup.boundsMax, settings.cellSize, &gridWidth, &gridHeight);
  TileGrid grid;
  // Without a tile size, the longer side of the grid becomes the tile's edge.
  grid.cells = settings.tileSize > 0 ? settings.tileSize : std::max(gridWidth, gridHeight);
  // Rounds up, so a partly filled last tile counts: (200 + 63) / 64 = 4. The lower limit of 1
  // keeps a row of tiles when the geometry has no extent along an axis.
  grid.tilesX = std::max(1, (gridWidth + grid.cells - 1) / grid.cells);
  grid.tilesZ = std::max(1, (gridHeight + grid.cells - 1) / grid.cells);
  grid.tileBits = BitsFor(grid.tilesX * grid.tilesZ);
  grid.polyBits = kReferenceBits - grid.tileBits;
  // At least 1024 polygons per tile must stay addressable, so tiles may take up to 12 bits, which
  // is 4096 tiles.
  if (grid.polyBits < 10)
    throw std::invalid_argument("navigation mesh: " + std::to_string(grid.tilesX * grid.tilesZ) +
                                " tiles are too many; raise tileSize or cellSize");
  grid.world = static_cast<float>(grid.cells) * settings.cellSize;
  return grid;
}

std::unique_ptr<dtNavMesh, NavMeshFree> EmptyMesh(const Soup& soup, const TileGrid& grid) {
  dtNavMeshParams meshParams{};
  // Tile (0, 0) starts at this corner. BuildTiles measures its bounds from the same one; if the
  // two differed, polygons would not lie in the tile Detour looks them up in.
  rcVcopy(meshParams.orig, soup.boundsMin);
  meshParams.tileWidth = grid.world;
  meshParams.tileHeight = grid.world;
  // Detour divides the reference by powers of two, so 12 tiles reserve 16 slots.
  meshParams.maxTiles = 1 << grid.tileBits;
  meshParams.maxPolys = 1 << grid.polyBits;
  std::unique_ptr<dtNavMesh, NavMeshFree> mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&meshParams)))
    throw std::runtime_error("navigation mesh could not be set up (out of memory)");
  return mesh;
}

// Each tile's triangles (three indices each) and their areas, by tile slot (z * tilesX + x).
struct TileShares {
  std::vector<std::vector<int>> triangles;
  std::vector<std::vector<unsigned char>> areas;
};

// Each triangle goes to the tiles its bounds (plus the tile border) overlap.
TileShares ShareOutTriangles(const Soup& soup, const std::vector<unsigned char>& areas, const TileGrid& grid,
                             float border) {
  TileShares shares;
  shares.triangles.resize(static_cast<size_t>(grid.tilesX * grid.tilesZ));
  shares.areas.resize(shares.triangles.size());
  const std::vector<int>& indices = soup.indices;
  for (int t = 0; t < soup.triangleCount; ++t) {
    const glm::vec3& a = soup.vertices[static_cast<size_t>(indices[3 * t])];
    const glm::vec3& b = soup.vertices[static_cast<size_t>(indices[3 * t + 1])];
    const glm::vec3& c = soup.vertices[static_cast<size_t>(indices[3 * t + 2])];
    // With tiles of 19.2 m, a border of 1.5 m and the origin at 0, a triangle from 20 to 25 gives
    // floor(18.5 / 19.2) = 0 and floor(26.5 / 19.2) = 1, so it also goes to tile 0, whose border
    // reaches it. The clamp catches the border stepping outside the level and a point exactly on
    // its far edge.
    auto tileRange = [&](float lo, float hi, float origin, int tiles) {
      int first = static_cast<int>(std::floor((lo - border - origin) / grid.world));
      int last = static_cast<int>(std::floor((hi + border - origin) / grid.world));
      return std::pair{std::clamp(first, 0, tiles - 1), std::clamp(last, 0, tiles - 1)};
    };
    auto [x0, x1] = tileRange(std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}), soup.boundsMin[0], grid.tilesX);
    auto [z0, z1] = tileRange(std::min({a.z, b.z, c.z}), std::max({a.z, b.z, c.z}), soup.boundsMin[2], grid.tilesZ);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        // A triangle is copied whole into every tile in its range; rasterising clips it to the
        // tile's own grid.
        auto& list = shares.triangles[static_cast<size_t>(z * grid.tilesX + x)];
        list.insert(list.end(), {indices[3 * t], indices[3 * t + 1], indices[3 * t + 2]});
        // Pushed together with the indices so that entry n of the areas stays the area of triangle
        // n.
        shares.areas[static_cast<size_t>(z * grid.tilesX + x)].push_back(areas[static_cast<size_t>(t)]);
      }
  }
  return shares;
}

// One tile's position and outcome: after a failure `error` is set and `tile` stays empty.
struct TileJob {
  int x = 0;
  int z = 0;
  TileData tile;
  std::exception_ptr error;
};

// Tiles are independent: they are built on a few threads into jobs kept in tile order, so that the
// mesh is the same whatever the timing.
std::vector<TileJob> BuildTiles(const Soup& soup, const TileShares& shares, const TileGrid& grid, const rcConfig& base,
                                const NavMeshBuildSettings& settings, float border) {
  std::vector<TileJob> jobs;
  // Rows of z, then x, fix the order in which the tiles are later added. Tiles without triangles
  // get no job. The list must not grow once the workers hold references into it.
  for (int z = 0; z < grid.tilesZ; ++z)
    for (int x = 0; x < grid.tilesX; ++x)
      if (!shares.areas[static_cast<size_t>(z * grid.tilesX + x)].empty()) jobs.push_back(TileJob{x, z, {}, nullptr});
  // Shared by the workers: fetch_add hands each index to exactly one of them, and a worker stops
  // at its first index past the end.
  std::atomic<size_t> next{0};
  auto work = [&] {
    // One context per worker, because its error text is not guarded against use from several
    // threads.
    BuildContext context;
    for (size_t i = next.fetch_add(1); i < jobs.size(); i = next.fetch_add(1)) {
      TileJob& job = jobs[i];
      const size_t slot = static_cast<size_t>(job.z * grid.tilesX + job.x);
      rcConfig config = base;
      // The bounds include the border on both sides. Tile 1 of 19.2 m with a border of 1.5 m runs
      // from 17.7 to 39.9, which is 22.2 m or 74 cells of 0.3, the width set in BaseConfig.
      config.bmin[0] = soup.boundsMin[0] + static_cast<float>(job.x) * grid.world - border;
      // Recast rounds span tops up to the next cell; starting the grid just under one cell below
      // the lowest point keeps surfaces on the height grid (e.g. floors at y = 0) at their height.
      config.bmin[1] = soup.boundsMin[1] - 0.99f * settings.cellHeight;
      config.bmin[2] = soup.boundsMin[2] + static_cast<float>(job.z) * grid.world - border;
      config.bmax[0] = soup.boundsMin[0] + static_cast<float>(job.x + 1) * grid.world + border;
      config.bmax[1] = soup.boundsMax[1];
      config.bmax[2] = soup.boundsMin[2] + static_cast<float>(job.z + 1) * grid.world + border;
      try {
        job.tile = BuildTile(context, config, settings, soup.raw, soup.vertexCount, shares.triangles[slot],
                             shares.areas[slot], job.x, job.z);
      } catch (...) {
        // Kept in the job so that the other tiles carry on and the error can be thrown again on
        // the calling thread.
        job.error = std::current_exception();
      }
    }
  };
  RunOnWorkers(std::min<size_t>(jobs.size(), 8), work);
  return jobs;
}

struct MeshCount {
  int polygons = 0;
  int tiles = 0;
};

// Adds the built tiles in order; after the first failure the rest are freed and it is thrown.
MeshCount AddTiles(dtNavMesh& mesh, std::vector<TileJob>& jobs) {
  MeshCount count;
  std::exception_ptr firstError;
  for (TileJob& job : jobs) {
    if (job.error && !firstError) firstError = job.error;
    // Either the tile came out empty or its build failed; there is no block to free in both cases.
    if (!job.tile.data) continue;
    // With DT_TILE_FREE_DATA the mesh owns the block once addTile succeeds. If that fails, or is
    // skipped after an earlier error, the block is still ours and is freed below.
    if (firstError || dtStatusFailed(mesh.addTile(job.tile.data, job.tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(job.tile.data);
      if (!firstError)
        firstError =
            std::make_exception_ptr(std::runtime_error("navigation mesh build failed: a tile could not be added"));
      continue;
    }
    count.polygons += job.tile.polygons;
    ++count.tiles;
  }
  // Thrown only after the loop, when each block has been freed or belongs to the mesh.
  if (firstError) std::rethrow_exception(firstError);
  return count;
}

}  // namespace

namespace {

// One rule per setting: its name, what a usable value is, and the test.
template <class T>
struct Rule {
  const char* name;
  const char* need;
  // A pointer to member lets one loop read and replace whichever setting the rule is about.
  T NavMeshBuildSettings::*field;
  bool (*usable)(T);
};

// The tests ask for a finite value first, so NaN and infinity count as unusable.
bool NonNegative(float v) { return std::isfinite(v) && v >= 0.0f; }
bool Positive(float v) { return std::isfinite(v) && v > 0.0f; }
bool Slope(float v) { return std::isfinite(v) && v >= 0.0f && v < 90.0f; }
// Serves both cell sizes. BaseConfig divides by them, so zero must not get through.
bool CellSize(float v) { return std::isfinite(v) && v >= 0.01f; }
bool TileSize(int v) { return v == 0 || (v >= 16 && v <= 1024); }

constexpr Rule<float> kFloatRules[] = {
    {"agentRadius", "0 or more", &NavMeshBuildSettings::agentRadius, NonNegative},
    {"agentHeight", "above 0", &NavMeshBuildSettings::agentHeight, Positive},
    {"agentMaxClimb", "0 or more", &NavMeshBuildSettings::agentMaxClimb, NonNegative},
    {"agentMaxSlope", "from 0 to below 90 degrees", &NavMeshBuildSettings::agentMaxSlope, Slope},
    {"cellSize", "at least 0.01", &NavMeshBuildSettings::cellSize, CellSize},
    {"cellHeight", "at least 0.01", &NavMeshBuildSettings::cellHeight, CellSize},
    {"minRegionArea", "0 or more", &NavMeshBuildSettings::minRegionArea, NonNegative},
    {"maxEdgeLength", "0 or more", &NavMeshBuildSettings::maxEdgeLength, NonNegative},
};
constexpr Rule<int> kIntRules[] = {
    {"tileSize", "0 (one tile) or from 16 to 1024 cells", &NavMeshBuildSettings::tileSize, TileSize},
};

template <class T>
std::string Text(T value) {
  // std::to_string writes six decimals; the zeros at the end go, then a bare point: 0.300000
  // becomes 0.3 and 2.000000 becomes 2. Texts such as "inf" have no zeros to lose.
  if constexpr (std::is_same_v<T, float>) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
  } else {
    return std::to_string(value);
  }
}

// Runs one rule table and adds a line per unusable value. With `repair` the value is also
// replaced: a cellSize of 0 gives "cellSize must be at least 0.01 (was 0); using 0.3". The line is
// put together before the value is overwritten, as it quotes the old one.
template <class T, size_t N>
void Apply(const Rule<T> (&rules)[N], NavMeshBuildSettings& settings, std::vector<std::string>& problems, bool repair) {
  const NavMeshBuildSettings defaults;
  for (const Rule<T>& rule : rules) {
    T& value = settings.*rule.field;
    if (rule.usable(value)) continue;
    std::string line = std::string(rule.name) + " must be " + rule.need;
    if (repair) {
      line += " (was " + Text(value) + "); using " + Text(defaults.*rule.field);
      value = defaults.*rule.field;
    }
    problems.push_back(std::move(line));
  }
}

}  // namespace

std::vector<std::string> NavMeshBuilder::Check(const NavMeshBuildSettings& settings) {
  std::vector<std::string> problems;
  // Apply takes settings it may change, so it gets a copy, although nothing is replaced without
  // `repair`.
  NavMeshBuildSettings copy = settings;
  Apply(kFloatRules, copy, problems, false);
  Apply(kIntRules, copy, problems, false);
  return problems;
}

NavMeshBuildSettings NavMeshBuilder::Repaired(const NavMeshBuildSettings& settings,
                                              std::vector<std::string>& problems) {
  NavMeshBuildSettings repaired = settings;
  // Lines are appended; whatever the caller already had in `problems` stays.
  Apply(kFloatRules, repaired, problems, true);
  Apply(kIntRules, repaired, problems, true);
  return repaired;
}

std::unique_ptr<DetourMesh> NavMeshBuilder::Build(const std::vector<glm::vec3>& vertices,
                                                  const std::vector<int>& indices,
                                                  const NavMeshBuildSettings& settings) {
  CheckInput(vertices, indices, settings);
  // Nothing to build is no error. Soup needs a vertex, and this return also covers an empty vertex
  // list.
  if (indices.empty()) return nullptr;
  const Soup soup(vertices, indices);
  const std::vector<unsigned char> areas = WalkableAreas(soup, settings);
  // Geometry that only blocks ends here, before tiles are laid out for it.
  if (std::none_of(areas.begin(), areas.end(), [](unsigned char a) { return a == RC_WALKABLE_AREA; })) return nullptr;
  const TileGrid grid = CutIntoTiles(soup, settings);
  const rcConfig base = BaseConfig(settings, grid.cells);
  std::unique_ptr<dtNavMesh, NavMeshFree> mesh = EmptyMesh(soup, grid);
  // The border back in world units, 5 * 0.3 = 1.5 m with the defaults. Sharing out and building
  // must use the same value, or tiles would lack triangles inside their own border.
  const float border = static_cast<float>(base.borderSize) * settings.cellSize;
  const TileShares shares = ShareOutTriangles(soup, areas, grid, border);
  std::vector<TileJob> jobs = BuildTiles(soup, shares, grid, base, settings, border);
  const MeshCount count = AddTiles(*mesh, jobs);
  // Triangles within the slope limit can still leave no polygon, for example when erosion removes
  // a narrow ledge.
  if (count.polygons == 0) return nullptr;
  return std::make_unique<DetourMesh>(mesh.release(), count.polygons, count.tiles);
}

}  // namespace host
