// The graph layouts on the Graphviz C library. Its context is costly to make
// and is not safe between threads: one is made on first use and kept for the
// process, and every layout runs under one lock. The library reports errors
// through its error hook; they are gathered and handed back, and a failed
// layout leaves nothing behind.
#include "GraphLayout.h"

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include <QRectF>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <numeric>

namespace chartroom::graph {

namespace {

constexpr double kPointsPerInch = 72.0;

std::mutex& LibraryLock() {
    static std::mutex lock;
    return lock;
}

// What the library said since the hook was set (under the lock only).
std::string& Said() {
    static std::string text;
    return text;
}

int GatherError(char* message) {
    if (message)
        Said() += message;
    return 0;
}

class Context {
public:
    static GVC_t* Get() {
        static Context context;
        return context.m_gvc;
    }
    ~Context() {
        if (m_gvc)
            gvFreeContext(m_gvc);
    }

private:
    Context() : m_gvc(gvContext()) {}
    GVC_t* m_gvc;
};

std::string Inches(double mapUnits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", std::max(0.01, mapUnits / kPointsPerInch));
    return text;
}

std::string Points(double mapUnits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", mapUnits);
    return text;
}

void Set(void* object, const char* name, const std::string& value) {
    agsafeset(object, const_cast<char*>(name), const_cast<char*>(value.c_str()), const_cast<char*>(""));
}

void XSet(void* object, Agsym_t* attribute, const std::string& value) {
    agxset(object, attribute, const_cast<char*>(value.c_str()));
}

double MeanSide(const Graph& graph) {
    if (graph.boxes.empty())
        return 60;
    double sum = 0;
    for (const Box& b : graph.boxes)
        sum += (b.size.width() + b.size.height()) / 2;
    return sum / static_cast<double>(graph.boxes.size());
}

// The graph as the library holds it, freed with it.
class LibraryGraph {
public:
    LibraryGraph(const Graph& graph, Engine engine) {
        const bool layered = engine == Engine::Layered;
        char name[] = "map";
        m_g = agopen(name, layered ? Agdirected : Agundirected, nullptr);
        if (!m_g)
            return;
        const double mean = MeanSide(graph);
        if (layered) {
            Set(m_g, "rankdir", graph.direction == Direction::LeftToRight ? "LR" : "TB");
            Set(m_g, "nodesep", Inches(graph.gap));
            Set(m_g, "ranksep", Inches(graph.gap * 1.5));
            Set(m_g, "newrank", "true");
            // Fewer ordering passes on large graphs: crossings matter less
            // there than a layout that comes at once.
            if (graph.boxes.size() > 1500) {
                Set(m_g, "mclimit", "0.2");
                Set(m_g, "nslimit", "2");
                Set(m_g, "nslimit1", "2");
                Set(m_g, "remincross", "false");
            }
        } else {
            Set(m_g, "mode", "major");
            Set(m_g, "start", "random7");
            // Large graphs are only spread until no two boxes meet: many
            // times faster than moving boxes apart one by one, as readable.
            Set(m_g, "overlap", engine == Engine::Multilevel ? "scale" : "prism");
            Set(m_g, "sep", "+" + Points(graph.gap / 2));
            Set(m_g, "pack", Points(graph.gap));
            if (engine == Engine::Multilevel)
                Set(m_g, "K", Inches(mean + graph.gap));
        }
        // Links are drawn straight by the map: no routing needed.
        Set(m_g, "splines", "none");

        std::vector<Agraph_t*> clusters;
        for (int c = 0; c < graph.clusters; ++c) {
            std::string cname = "cluster_" + std::to_string(c);
            Agraph_t* sub = agsubg(m_g, cname.data(), 1);
            // Room inside the cluster for the site's frame and its title.
            Set(sub, "margin", Points(graph.gap + 10));
            clusters.push_back(sub);
        }
        // Plain boxes of the given size, without text (no text layout runs).
        agattr(m_g, AGNODE, const_cast<char*>("shape"), const_cast<char*>("box"));
        agattr(m_g, AGNODE, const_cast<char*>("fixedsize"), const_cast<char*>("true"));
        agattr(m_g, AGNODE, const_cast<char*>("label"), const_cast<char*>(""));
        Agsym_t* width = agattr(m_g, AGNODE, const_cast<char*>("width"), const_cast<char*>("0.5"));
        Agsym_t* height = agattr(m_g, AGNODE, const_cast<char*>("height"), const_cast<char*>("0.5"));
        for (std::size_t i = 0; i < graph.boxes.size(); ++i) {
            std::string nname = "n" + std::to_string(i);
            Agnode_t* n = agnode(m_g, nname.data(), 1);
            XSet(n, width, Inches(graph.boxes[i].size.width()));
            XSet(n, height, Inches(graph.boxes[i].size.height()));
            const int c = graph.boxes[i].cluster;
            if (c >= 0 && c < graph.clusters)
                agsubnode(clusters[c], n, 1);
            m_nodes.push_back(n);
        }
        Agsym_t* constraint =
            layered ? agattr(m_g, AGEDGE, const_cast<char*>("constraint"), const_cast<char*>("true"))
                    : nullptr;
        Agsym_t* weight = agattr(m_g, AGEDGE, const_cast<char*>("weight"), const_cast<char*>("1"));
        Agsym_t* len =
            layered ? nullptr : agattr(m_g, AGEDGE, const_cast<char*>("len"), const_cast<char*>("1"));
        const std::string edgeLength = Inches(mean + graph.gap);
        for (const Edge& e : graph.edges) {
            if (e.from < 0 || e.to < 0 || e.from >= static_cast<int>(m_nodes.size()) ||
                e.to >= static_cast<int>(m_nodes.size()) || e.from == e.to)
                continue;
            Agedge_t* edge = agedge(m_g, m_nodes[e.from], m_nodes[e.to], nullptr, 1);
            if (!edge)
                continue;
            if (constraint && !e.ranks)
                XSet(edge, constraint, "false");
            if (e.weight != 1)
                XSet(edge, weight, std::to_string(std::max(0, e.weight)));
            if (len)
                XSet(edge, len, edgeLength);
        }
    }
    ~LibraryGraph() {
        if (m_g)
            agclose(m_g);
    }
    LibraryGraph(const LibraryGraph&) = delete;
    LibraryGraph& operator=(const LibraryGraph&) = delete;

    Agraph_t* Get() const { return m_g; }
    const std::vector<Agnode_t*>& Nodes() const { return m_nodes; }

private:
    Agraph_t* m_g = nullptr;
    std::vector<Agnode_t*> m_nodes;
};

// The library draws its start positions and its coarsening from the C
// random generators: the same seed before every layout gives the same
// result for the same graph, however many layouts ran before.
void Reseed() {
    std::srand(7);
    srand48(7);
}

const char* EngineName(Engine engine) {
    switch (engine) {
    case Engine::Layered:
        return "dot";
    case Engine::Stress:
        return "neato";
    case Engine::Multilevel:
        return "sfdp";
    }
    return "dot";
}

int CountComponents(const Graph& graph) {
    std::vector<int> parent(graph.boxes.size());
    std::iota(parent.begin(), parent.end(), 0);
    const auto root = [&parent](int i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    const int n = static_cast<int>(graph.boxes.size());
    int count = n;
    for (const Edge& e : graph.edges) {
        if (e.from < 0 || e.to < 0 || e.from >= n || e.to >= n || e.from == e.to)
            continue;
        const int a = root(e.from), b = root(e.to);
        if (a != b) {
            parent[a] = b;
            --count;
        }
    }
    return count;
}

} // namespace

Engine EngineFor(const Graph& graph) {
    const int nodes = static_cast<int>(graph.boxes.size());
    if (graph.clusters > 0 || nodes < 3)
        return Engine::Layered;
    // Distinct links only: parallel links add no cycle worth a mesh layout.
    std::vector<std::pair<int, int>> pairs;
    for (const Edge& e : graph.edges)
        if (e.from != e.to && e.from >= 0 && e.to >= 0 && e.from < nodes && e.to < nodes)
            pairs.emplace_back(std::min(e.from, e.to), std::max(e.from, e.to));
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    const int beyondForest = static_cast<int>(pairs.size()) - (nodes - CountComponents(graph));
    // Networks are hierarchies with redundant pairs (two cores, two uplinks
    // per switch): those read best in layers. Only a graph with more than one
    // extra link for every two devices is a mesh.
    if (beyondForest * 2 <= nodes)
        return Engine::Layered;
    return nodes <= kStressLimit ? Engine::Stress : Engine::Multilevel;
}

Result Layout(const Graph& graph, Engine engine) {
    Result result;
    if (graph.boxes.empty()) {
        result.ok = true;
        return result;
    }
    const std::lock_guard<std::mutex> hold(LibraryLock());
    GVC_t* gvc = Context::Get();
    if (!gvc) {
        result.error = "the graph-layout library could not start";
        return result;
    }
    Said().clear();
    const agusererrf before = agseterrf(GatherError);
    const agerrlevel_t level = agseterr(AGERR);
    {
        LibraryGraph g(graph, engine);
        if (!g.Get()) {
            result.error = "the graph-layout library could not hold the graph";
        } else if (Reseed(), gvLayout(gvc, g.Get(), EngineName(engine)) != 0) {
            result.error = Said().empty() ? std::string("the layout failed") : Said();
            gvFreeLayout(gvc, g.Get());
        } else {
            double minX = 0, minY = 0;
            bool first = true;
            std::vector<QPointF> centres;
            for (std::size_t i = 0; i < g.Nodes().size(); ++i) {
                const pointf p = ND_coord(g.Nodes()[i]);
                // The library's y grows upwards; the map's downwards.
                const QPointF c(p.x, -p.y);
                const QSizeF s = graph.boxes[i].size;
                if (!std::isfinite(c.x()) || !std::isfinite(c.y())) {
                    result.error = "the layout gave no place to a box";
                    break;
                }
                minX = first ? c.x() - s.width() / 2 : std::min(minX, c.x() - s.width() / 2);
                minY = first ? c.y() - s.height() / 2 : std::min(minY, c.y() - s.height() / 2);
                first = false;
                centres.push_back(c);
            }
            if (result.error.empty()) {
                // Whole units, so the same graph gives the very same map.
                for (QPointF& c : centres)
                    c = QPointF(std::round(c.x() - minX), std::round(c.y() - minY));
                result.centres = std::move(centres);
                result.ok = true;
            }
            gvFreeLayout(gvc, g.Get());
        }
    }
    agseterr(level);
    agseterrf(before);
    return result;
}

} // namespace chartroom::graph
