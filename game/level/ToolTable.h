// Looking up a level's tool table: each level states its tools as one static array of rows, each row
// starting with the tool's tag.
#pragma once

#include "engine/base/Geometry.h"

#include <cstddef>

// A tip marker in range of the picked tool, as a table's hit function gets it; points in the level
// layer.
struct ToolHit {
    std::size_t index;   // the marker's (and its tip point's) place in the list
    eng::Vec2 marker;    // where the marker is
    eng::Vec2 reference; // the tool's working point that reached it
    eng::Vec2 tipOffset; // from the tool's position to its working point along its turn, if any
};

// The row of the table whose tag is `tag`, or nullptr.
template <class Row, std::size_t N>
const Row* rowOfTag(const Row (&table)[N], int tag) {
    for (const Row& row : table) {
        if (row.tag == tag) {
            return &row;
        }
    }
    return nullptr;
}
