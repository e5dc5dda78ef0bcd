#pragma once

#include <cstdint>

#include "plain_math.h"
#include "road_pieces.h"

// What filing the map and searching it share: the cells' and bins' extent in
// degrees and the cell keys as the cell table takes them.
namespace trackmap::grid_cells {

// Margin, in degrees, for the rounding of positions derived from a line.
constexpr double kPlacementMarginDegrees = 1e-9;

// The span of cell k in degrees: cell 0 reaches from -1/200 to +1/200.
// Multiplied rather than divided: bins are placed and looked up with a
// margin far wider than the rounding.
constexpr double kDegreesPerCell = 1.0 / kCellsPerDegree;

inline double CellLow(std::int32_t k)
{
    return (static_cast<double>(k) - static_cast<double>(k <= 0)) * kDegreesPerCell;
}

inline double CellWidth(std::int32_t k) { return k == 0 ? 2.0 * kDegreesPerCell : kDegreesPerCell; }

// Bins of a cell that [low, high] overlaps, as [first, last]; false if none.
inline bool BinRange(std::int32_t cell, double low, double high, int bins, int& first, int& last)
{
    const double origin = CellLow(cell);
    const double perDegree = (cell == 0 ? 0.5 : 1.0) * kCellsPerDegree * bins;
    // Within [0, bins) truncation is the floor, and the clamps take the
    // rest: no floor needed.
    const double from = (low - origin) * perDegree;
    const double to = (high - origin) * perDegree;
    if (!((to >= 0.0) & (from < bins)))
        return false;
    first = static_cast<int>(Max(from, 0.0));
    last = static_cast<int>(Min(to, bins - 1.0));
    return true;
}

inline std::uint64_t PackKey(const CellKey& key)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.lat)) << 32) |
           static_cast<std::uint32_t>(key.lng);
}

inline CellKey UnpackKey(std::uint64_t key)
{
    return {static_cast<std::int32_t>(static_cast<std::uint32_t>(key >> 32)),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(key))};
}

// The bins are filed a tile of kTileSide x kTileSide cells at a time.
constexpr int kTileShift = 3;
constexpr int kTileSide = 1 << kTileShift;
constexpr int kCellsPerTile = kTileSide * kTileSide;

// Arithmetic shifts: the tiles of negative cells count down from -1.
inline std::uint64_t TileOf(const CellKey& cell)
{
    return PackKey({cell.lat >> kTileShift, cell.lng >> kTileShift});
}

// A cell's place within its tile.
inline std::uint32_t PlaceInTile(const CellKey& cell)
{
    constexpr std::uint32_t mask = kTileSide - 1;
    return (static_cast<std::uint32_t>(cell.lat) & mask) << kTileShift | (static_cast<std::uint32_t>(cell.lng) & mask);
}

}  // namespace trackmap::grid_cells
