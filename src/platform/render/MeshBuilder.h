#pragma once
// Generated geometry: strips along a path (roads, banks, walls) and height grids (terrain).
#include <string>
#include <vector>

#include "platform/render/Mesh.h"

struct MeshBuilder {
    /// A surface through rows of points: every row holds the same number of points, ordered so that
    /// with rows running forward the front faces the viewer on the left-to-right side (a road's rows
    /// go from its left edge to its right edge and face up). `rowDistances` (metres along the path)
    /// set the texture's v at `metresPerV`; u runs 0..1 across. A closed strip joins the last row
    /// back to the first.
    static MeshPtr Strip(const std::vector<std::vector<Vector3>>& rows,
                         const std::vector<float>& rowDistances, bool closed, float metresPerV,
                         const std::string& name = "Strip");
    /// A grid of heights: `columns` x `rows` samples, row-major with rows along +z and each row
    /// along +x, starting at `origin` with `cell` metres between samples; faces up. Textures
    /// repeat every `metresPerUV` metres. Each cell is split along the diagonal from (x+1, z) to (x, z+1).
    static MeshPtr HeightGrid(const Vector3& origin, float cell, int columns, int rows,
                              const std::vector<float>& heights, float metresPerUV,
                              const std::string& name = "Grid");
    /// The part of such a grid from sample (`firstColumn`, `firstRow`) spanning `spanColumns` x
    /// `spanRows` samples, in the same space as the whole grid and shaded like it, so neighbouring
    /// parts meet without a seam. Terrain is drawn in such chunks so the camera skips the unseen.
    /// A `step` above 1 keeps only every `step`-th sample inside the part (for far away) but every
    /// sample along its edges, so it still meets neighbouring parts of any step without a crack.
    static MeshPtr HeightGridPart(const Vector3& origin, float cell, int columns, int rows,
                                  const std::vector<float>& heights, int firstColumn, int firstRow,
                                  int spanColumns, int spanRows, float metresPerUV,
                                  const std::string& name = "GridPart", int step = 1);
};
