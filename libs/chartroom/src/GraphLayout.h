// The graph-layout library behind the map layouts: a plain graph of boxes
// and links goes in, the boxes' centres come out. Nothing here knows a map.
#pragma once

#include <QPointF>
#include <QSizeF>

#include <string>
#include <vector>

namespace chartroom::graph {

// How the boxes are arranged.
//   Layered: in ranks along the links (paths, trees, hierarchies); Rows picks
//            left to right or top down.
//   Stress:  a spring model for meshes, small and middle-sized ones.
//   Multilevel: the same for large meshes, coarsened first, many times faster.
enum class Engine { Layered, Stress, Multilevel };
enum class Direction { TopDown, LeftToRight };

struct Box {
    QSizeF size;      // map units, the room the box needs with its margin
    int cluster = -1; // the cluster (site) it belongs to, -1 none
};

struct Edge {
    int from = 0;
    int to = 0;
    // A ranking edge keeps its ends in order along the direction; a loose
    // one only pulls them together (layered engine only).
    bool ranks = true;
    int weight = 1;
};

struct Graph {
    std::vector<Box> boxes;
    std::vector<Edge> edges;
    int clusters = 0;
    Direction direction = Direction::TopDown;
    double gap = 30; // extra space kept between two boxes, map units
};

struct Result {
    bool ok = false;
    std::string error;            // what the library said when it failed
    std::vector<QPointF> centres; // one per box, y growing downwards, top-left at (0, 0)
};

// The engine a graph's shape calls for. The rule:
//   - a path, a tree or a hierarchy (at most one link for every two boxes
//     beyond a spanning forest: redundant pairs stay a hierarchy), or a
//     graph with clusters (sites): Layered;
//   - otherwise a mesh: Stress up to kStressLimit boxes, Multilevel above
//     it (the stress model grows with the square of the boxes and would
//     take seconds at a few thousand).
constexpr int kStressLimit = 150;
Engine EngineFor(const Graph& graph);

// Lays the graph out with the engine. The same graph always gives the same
// centres (fixed seeds). Boxes never overlap in the result. On a failure of
// the library nothing is returned but the reason.
Result Layout(const Graph& graph, Engine engine);

} // namespace chartroom::graph
