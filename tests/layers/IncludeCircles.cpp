// The include graph walked breadth first from each include, so that a circle is reported
// along its shortest way back.
#include "tests/layers/IncludeCircles.h"

#include <deque>
#include <map>
#include <set>

namespace velmora::layers {
namespace {

using Graph = std::map<std::string, std::vector<std::string>>;

Graph GraphOf(const std::vector<IncludeLine>& includes)
{
    Graph graph;
    for (const IncludeLine& include : includes)
        if (include.found)
            graph[include.file].push_back(*include.found);
    return graph;
}

// The shortest way from `start` to a file of `targets`, both ends included; empty when
// there is none.
std::vector<std::string> WayBack(const Graph& graph, const std::string& start, const std::set<std::string>& targets)
{
    std::map<std::string, std::string> cameFrom{{start, {}}};
    std::deque<std::string> queue{start};
    while (!queue.empty()) {
        std::string file = queue.front();
        queue.pop_front();
        if (targets.contains(file)) {
            std::vector<std::string> way;
            for (std::string step = file; !step.empty(); step = cameFrom[step])
                way.insert(way.begin(), step);
            return way;
        }
        auto next = graph.find(file);
        if (next == graph.end())
            continue;
        for (const std::string& included : next->second)
            if (cameFrom.emplace(included, file).second)
                queue.push_back(included);
    }
    return {};
}

} // namespace

std::string OwnHeader(const std::string& file)
{
    constexpr std::string_view source = ".cpp";
    if (file.size() > source.size() && file.ends_with(source))
        return file.substr(0, file.size() - source.size()) + ".h";
    return file;
}

std::vector<IncludeCircle> FindIncludeCircles(const std::vector<IncludeLine>& includes)
{
    const Graph graph = GraphOf(includes);
    std::vector<IncludeCircle> circles;
    for (const IncludeLine& include : includes) {
        if (!include.found)
            continue;
        const std::set<std::string> own{include.file, OwnHeader(include.file)};
        if (own.contains(*include.found))
            continue;
        if (std::vector<std::string> way = WayBack(graph, *include.found, own); !way.empty())
            circles.push_back({include.file, include.line, std::move(way)});
    }
    return circles;
}

} // namespace velmora::layers
