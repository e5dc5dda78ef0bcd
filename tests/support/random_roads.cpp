#include "random_roads.h"

#include <cmath>
#include <random>

#include "trackmap/text/number_text.h"

namespace trackmap::test {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kMetresPerDegreeLat = 111200.0;
constexpr Point kSouthWest{51.20, 4.75};
constexpr double kBoxDegrees = 0.08;

// Draws from the engine itself: the standard fixes its sequence, not that
// of its distributions.
class Draw {
public:
    explicit Draw(std::uint32_t seed) : engine_(seed) {}
    int Between(int low, int high) { return low + static_cast<int>(engine_() % static_cast<std::uint32_t>(high - low + 1)); }
    double Unit() { return engine_() / 4294967296.0; }
    bool Chance(double p) { return Unit() < p; }

private:
    std::mt19937 engine_;
};

const char* const kLatinLower[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                   "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
const char* const kCyrillicLower[] = {"а", "б", "в", "г", "д", "е", "ё", "ж", "з", "и", "й",
                                      "к", "л", "м", "н", "о", "п", "р", "с", "т", "у", "ф",
                                      "х", "ц", "ч", "ш", "щ", "ъ", "ы", "ь", "э", "ю", "я"};
const char* const kCyrillicUpper[] = {"А", "Б", "В", "Г", "Д", "Е", "Ё", "Ж", "З", "И", "Й",
                                      "К", "Л", "М", "Н", "О", "П", "Р", "С", "Т", "У", "Ф",
                                      "Х", "Ц", "Ч", "Ш", "Щ", "Ъ", "Ы", "Ь", "Э", "Ю", "Я"};
// Capitals that no word starts with: a hard or soft sign.
bool NoWordStart(const char* upper) { return std::string(upper) == "Ъ" || std::string(upper) == "Ь"; }

std::string Letters(Draw& draw, NameScript script, int count)
{
    std::string word;
    for (int i = 0; i < count; ++i) {
        if (script == NameScript::Latin) {
            const int letter = draw.Between(0, 25);
            word += i == 0 ? std::string(1, static_cast<char>('A' + letter)) : kLatinLower[letter];
        } else {
            int letter = draw.Between(0, 32);
            while (i == 0 && NoWordStart(kCyrillicUpper[letter]))
                letter = draw.Between(0, 32);
            word += i == 0 ? kCyrillicUpper[letter] : kCyrillicLower[letter];
        }
    }
    return word;
}

// Names of up to 40 characters: a label window holds the whole name.
constexpr size_t kMaxNameCharacters = 40;

size_t Characters(const std::string& utf8)
{
    size_t count = 0;
    for (char c : utf8)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

std::string RoadName(Draw& draw, NameScript script)
{
    std::string name;
    const int words = draw.Between(1, 4);
    for (int w = 0; w < words; ++w) {
        if (Characters(name) + 13 > kMaxNameCharacters)
            break;
        if (w > 0)
            name += ' ';
        if (draw.Chance(0.15)) {
            name += std::to_string(draw.Between(1, 999));
            continue;
        }
        name += Letters(draw, script, draw.Between(2, 12));
        if (draw.Chance(0.1) && Characters(name) < kMaxNameCharacters - 8)
            name += (draw.Chance(0.5) ? "-" : "'") + Letters(draw, script, draw.Between(1, 7));
    }
    return name;
}

const char* const kHighways[] = {"residential", "unclassified", "tertiary", "secondary", "service", "track"};

// A coordinate as the OSM file gives it, and as it reads back.
double Rounded(double degrees, std::string& text)
{
    text = FormatGeneral(degrees, 9);
    const char* pos = text.data();
    double value = 0;
    ParseClassicDouble(pos, text.data() + text.size(), value);
    return value;
}

}  // namespace

RoadExtract RandomRoadExtract(std::uint32_t seed, NameScript script)
{
    Draw draw(seed);
    RoadExtract extract;
    std::string nodes;
    std::string ways;
    std::vector<std::pair<long, Point>> known;  // every node so far
    long nextNode = 1;
    const int roads = draw.Between(5, 150);
    for (int r = 0; r < roads; ++r) {
        OsmWay way;
        way.name = RoadName(draw, script);
        std::vector<long> ids;
        Point at{kSouthWest.lat + draw.Unit() * kBoxDegrees, kSouthWest.lng + draw.Unit() * kBoxDegrees * 1.6};
        if (!known.empty() && draw.Chance(0.25)) {
            const auto& [id, point] = known[static_cast<size_t>(draw.Between(0, static_cast<int>(known.size()) - 1))];
            ids.push_back(id);
            way.nodes.push_back(point);
            at = point;
        }
        double heading = draw.Unit() * 2 * kPi;
        const int count = draw.Between(2, 12);
        while (static_cast<int>(way.nodes.size()) < count) {
            if (!way.nodes.empty()) {
                const double metres = 25 + draw.Unit() * 225;
                heading += (draw.Unit() - 0.5) * kPi / 1.5;
                at.lat += metres * std::cos(heading) / kMetresPerDegreeLat;
                at.lng += metres * std::sin(heading) / (kMetresPerDegreeLat * std::cos(at.lat * kPi / 180));
            }
            std::string lat, lng;
            const Point node{Rounded(at.lat, lat), Rounded(at.lng, lng)};
            nodes += "  <node id=\"" + std::to_string(nextNode) + "\" lat=\"" + lat + "\" lon=\"" + lng + "\"/>\n";
            known.emplace_back(nextNode, node);
            ids.push_back(nextNode++);
            way.nodes.push_back(node);
        }
        ways += "  <way id=\"" + std::to_string(r + 1) + "\">\n   ";
        for (long id : ids)
            ways += " <nd ref=\"" + std::to_string(id) + "\"/>";
        ways += "\n    <tag k=\"highway\" v=\"" + std::string(kHighways[draw.Between(0, 5)]) + "\"/><tag k=\"name\" v=\"" +
                way.name + "\"/>\n  </way>\n";
        extract.ways.push_back(std::move(way));
    }
    extract.osm = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osm version=\"0.6\" generator=\"random roads " +
                  std::to_string(seed) + "\">\n" + nodes + ways + "</osm>\n";
    return extract;
}

}  // namespace trackmap::test
