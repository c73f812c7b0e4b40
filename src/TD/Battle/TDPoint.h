#pragma once
#include "TD/Battle/TDParams.h"

// A node of the level's path graph.
struct TDPoint {
    int id = 0;
    float x = 0.0f;
    float y = 0.0f;
    TDParams params;
};

// An undirected edge of the path graph: a quadratic curve from the start point
// to the end point bent towards the anchor.
struct TDLink {
    int startId = 0;
    int endId = 0;
    float anchorX = 0.0f;
    float anchorY = 0.0f;
};
