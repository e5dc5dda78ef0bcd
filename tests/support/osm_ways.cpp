#include "osm_ways.h"

#include <map>
#include <stdexcept>

#include "test_paths.h"
#include "trackmap/text/number_text.h"

namespace trackmap::test {

namespace {

// The value of attribute `name` in the element text `element`, quoted either way.
std::string Attribute(const std::string& element, const std::string& name)
{
    for (const char quote : {'\'', '"'}) {
        const std::string key = " " + name + "=" + quote;
        const size_t at = element.find(key);
        if (at != std::string::npos) {
            const size_t start = at + key.size();
            return element.substr(start, element.find(quote, start) - start);
        }
    }
    return {};
}

double Number(const std::string& text)
{
    const char* pos = text.data();
    double value = 0;
    if (!ParseClassicDouble(pos, text.data() + text.size(), value))
        throw std::runtime_error("bad number in OSM file: " + text);
    return value;
}

std::string Unescape(std::string text)
{
    const std::pair<const char*, const char*> entities[] = {{"&apos;", "'"}, {"&quot;", "\""}, {"&lt;", "<"},
                                                            {"&gt;", ">"}, {"&amp;", "&"}};
    for (const auto& [entity, plain] : entities)
        for (size_t at; (at = text.find(entity)) != std::string::npos;)
            text.replace(at, std::string(entity).size(), plain);
    return text;
}

}  // namespace

std::vector<OsmWay> ReadOsmWays(const std::wstring& fileName)
{
    const std::string text = ReadFileBytes(fileName);
    std::map<std::string, Point> nodes;
    std::vector<OsmWay> ways;
    bool inWay = false;
    for (size_t open = text.find('<'); open != std::string::npos; open = text.find('<', open + 1)) {
        const std::string element = text.substr(open, text.find('>', open) - open);
        if (element.rfind("<node ", 0) == 0) {
            nodes[Attribute(element, "id")] = Point{Number(Attribute(element, "lat")), Number(Attribute(element, "lon"))};
        } else if (element.rfind("<way ", 0) == 0) {
            ways.emplace_back();
            inWay = true;
        } else if (element.rfind("</way", 0) == 0) {
            inWay = false;
        } else if (inWay && element.rfind("<nd ", 0) == 0) {
            ways.back().nodes.push_back(nodes.at(Attribute(element, "ref")));
        } else if (inWay && element.rfind("<tag ", 0) == 0 && Attribute(element, "k") == "name") {
            ways.back().name = Unescape(Attribute(element, "v"));
        }
    }
    return ways;
}

}  // namespace trackmap::test
