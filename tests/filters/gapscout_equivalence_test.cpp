// The new-road finder against its plain form (gapscout_reference.h): the
// same map and track must give the same output file, byte for byte, on
// random maps with points and tails at the edges of the proximity and the
// tail, and on the benchmark's synthetic towns.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "gapscout_reference.h"
#include "support/console_capture.h"
#include "support/recording_acceptor.h"
#include "support/test_paths.h"
#include "synthetic_drive.h"
#include "synthetic_files.h"
#include "synthetic_random.h"
#include "synthetic_roads.h"
#include "tools/Gapscout/gapscout.h"
#include "trackmap/distance.h"
#include "trackmap/file_kinds.h"
#include "trackmap/plt_writer.h"
#include "trackmap/text/utf8.h"

namespace trackmap {
namespace {

using bench::Random;

constexpr int kTrackColour = 32767;
constexpr double kMetresPerDegree = 111226.26;

struct TrackPoint {
    Point point;
    double time = 0.0;
    bool startsSegment = false;
};

struct Case {
    std::vector<std::vector<Point>> lines;
    std::vector<TrackPoint> track;
    double mapProximity = 100.0;    // while the map is filed
    double trackProximity = 100.0;  // while the track is tested
    double tail = 400.0;
    // The lines from this one on are filed only after this many track
    // points, when the grid has been searched already.
    size_t laterLines = SIZE_MAX;
    size_t laterAfterPoints = 0;
    double laterMapProximity = NAN;  // while the later lines are filed, if not mapProximity
};

class GapscoutEquivalenceTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = proximity; }
    void TearDown() override { proximity = saved_; }

    // Runs one finder over the case into a .plt file; returns its bytes.
    // A line too long to cut ends the run with an exception, at the same
    // vertex in both finders.
    template <class Finder>
    static std::string Run(const Case& c, const std::wstring& file)
    {
        try {
            PLTWriter writer(file, kTrackColour);
            proximity = c.mapProximity;
            Finder finder(&writer);
            finder.tail = c.tail;
            const auto fileLines = [&](size_t from, size_t to, double mapProximity) {
                proximity = mapProximity;
                for (size_t i = from; i < to && i < c.lines.size(); ++i) {
                    finder.BeginPolyline(0x16, L"road");
                    for (const Point& vertex : c.lines[i])
                        finder.AddPoint(vertex);
                    finder.EndFeature();
                }
                proximity = c.trackProximity;
            };
            fileLines(0, c.laterLines, c.mapProximity);
            for (size_t i = 0; i < c.track.size(); ++i) {
                if (i == c.laterAfterPoints)
                    fileLines(c.laterLines, c.lines.size(),
                              std::isnan(c.laterMapProximity) ? c.mapProximity : c.laterMapProximity);
                const TrackPoint& point = c.track[i];
                if (point.startsSegment)
                    finder.BeginTrack(0, "", 0.0);
                finder.AddPoint(point.point, point.time);
            }
            finder.BeginTrack(0, "", 0.0);
        } catch (const std::length_error& error) {
            return std::string("refused: ") + error.what();
        }
        return test::ReadFileBytes(file);
    }

    static void ExpectSameOutput(const Case& c, const std::string& what)
    {
        const std::wstring dir = test::MakeTempDir("gapscout_equivalence");
        const std::string expected = Run<ReferenceGapscout>(c, dir + L"/reference.plt");
        const std::string actual = Run<CGapscout>(c, dir + L"/finder.plt");
        ASSERT_EQ(actual, expected) << what;
    }

private:
    double saved_ = 0.0;
};

// A place on the earth and how far from it the lines reach, in degrees.
struct Place {
    double lat;
    double lng;
    double spread;
};

const Place kPlaces[] = {
    {0.001, -0.002, 0.02},  // cell 0, twice as wide, on both axes
    {55.75, 37.6, 0.03},
    {-33.9, 151.2, 0.02},
    {69.6, 18.9, 0.02},
    {88.95, -10.0, 0.01},   // near the pole, where longitude cells are narrow
    {89.5, 20.0, 0.01},     // beyond where the bounds are used
    {0.3, 179.995, 0.01},   // lines across the antimeridian
    {12.0, 0.0025, 0.01},   // on a base-cell boundary of longitude
};

Point Offset(const Point& from, double northMetres, double eastMetres)
{
    const double cosine = std::cos(from.lat * 3.14159265358979 / 180);
    return {from.lat + northMetres / kMetresPerDegree,
            from.lng + eastMetres / (kMetresPerDegree * (cosine > 1e-6 ? cosine : 1e-6))};
}

std::vector<Point> RandomLine(Random& random, const Place& place)
{
    std::vector<Point> line;
    Point at{place.lat + random.Uniform(-place.spread, place.spread),
             place.lng + random.Uniform(-place.spread, place.spread)};
    const int vertices = 2 + random.Below(5);
    for (int v = 0; v < vertices; ++v) {
        line.push_back(at);
        const int kind = random.Below(10);
        if (kind == 0)
            continue;  // the same vertex twice
        double step = kind < 3 ? random.Uniform(1e-9, 1e-6) : kind < 8 ? random.Uniform(1e-4, 2e-3)
                                                                        : random.Uniform(5e-3, 2e-2);
        const int direction = random.Below(6);
        if (direction == 0)
            at.lat += step;  // along a meridian
        else if (direction == 1)
            at.lng -= step;  // along a parallel
        else
            at = {at.lat + step * random.Uniform(-1, 1), at.lng + step * random.Uniform(-1, 1)};
        // Now and then across the antimeridian, straight in degrees through
        // every longitude: tens of thousands of pieces, so not often.
        if (place.lng > 179 && at.lng > 180)
            at.lng = random.Chance(0.05) ? at.lng - 360 : 360 - at.lng;
    }
    return line;
}

// Moves `point` along `northMetres, eastMetres` from `base` until its
// distance to `piece` is within `sideMetres` of `target`, on a random side.
Point NearDistance(const Segment& piece, const Point& base, double north, double east, double target,
                   Random& random, double sideMetres = 1e-3)
{
    double low = 0.0;
    double high = 4.0 * target + 10.0;
    for (int i = 0; i < 80; ++i) {
        const double middle = (low + high) / 2;
        const Point p = Offset(base, north * middle, east * middle);
        (SegmentDistance(piece, p) < target ? low : high) = middle;
    }
    const double side = random.Uniform(-sideMetres, sideMetres);
    return Offset(base, north * (low + side), east * (low + side));
}

Case RandomCase(Random& random, const std::vector<double>& proximities = {15.0, 100.0, 3.7, 40.0, 900.0, 2500.0})
{
    Case c;
    const Place& place = kPlaces[random.Below(static_cast<int>(std::size(kPlaces)))];
    c.mapProximity = proximities[static_cast<size_t>(random.Below(static_cast<int>(proximities.size())))];
    c.trackProximity = c.mapProximity;
    const int lines = 3 + random.Below(15);
    for (int i = 0; i < lines; ++i) {
        std::vector<Point> line = RandomLine(random, place);
        // Now and then a road goes on in a polyline of its own.
        if (i > 0 && random.Chance(0.25))
            line.front() = c.lines.back().back();
        c.lines.push_back(line);
    }

    // The pieces as the plain finder files them, to aim points at.
    proximity = c.mapProximity;
    test::RecordingAcceptor unused;
    ReferenceGapscout plain(&unused);
    for (const auto& line : c.lines) {
        plain.BeginPolyline(0, nullptr);
        for (const Point& vertex : line)
            plain.AddPoint(vertex);
        plain.EndFeature();
    }
    std::vector<Segment> pieces;
    for (const auto& cell : plain.Pieces())
        pieces.insert(pieces.end(), cell.second.begin(), cell.second.end());

    double time = 40000.0;
    const int points = 100 + random.Below(200);
    for (int i = 0; i < points; ++i) {
        TrackPoint t;
        t.time = time += 1.0 / 86400;
        t.startsSegment = random.Chance(0.03);
        if (pieces.empty() || random.Chance(0.1)) {
            t.point = {place.lat + random.Uniform(-place.spread, place.spread),
                       place.lng + random.Uniform(-place.spread, place.spread)};
        } else {
            const Segment& piece = pieces[static_cast<size_t>(random.Below(static_cast<int>(pieces.size())))];
            const double along = random.Uniform(-0.5, 1.5);
            const Point base{piece.a.lat + (piece.b.lat - piece.a.lat) * along,
                             piece.a.lng + (piece.b.lng - piece.a.lng) * along};
            const double angle = random.Uniform(0, 6.283185307179586);
            const double north = std::cos(angle);
            const double east = std::sin(angle);
            if (random.Chance(0.4)) {
                t.point = NearDistance(piece, base, north, east, c.trackProximity, random);
            } else {
                const double metres = std::fabs(random.Gaussian()) * c.trackProximity;
                t.point = Offset(base, north * metres, east * metres);
            }
        }
        c.track.push_back(t);
    }

    // Tails at the edge: the distance between two track points a few apart,
    // or a millimetre either side of it.
    const int kind = random.Below(6);
    const double proximityTail = 4 * c.trackProximity;
    if (kind < 3 && c.track.size() > 6) {
        const size_t at = 6 + static_cast<size_t>(random.Below(static_cast<int>(c.track.size()) - 6));
        const double distance = GreatCircleDistance(c.track[at - 1 - static_cast<size_t>(random.Below(5))].point,
                                                    c.track[at].point);
        c.tail = kind == 0 ? distance : distance + random.Uniform(-1e-3, 1e-3);
    } else {
        c.tail = kind == 3 ? proximityTail : kind == 4 ? -1.0 : 0.0;
    }

    // A track proximity exactly at the distance of some point to some piece.
    if (!pieces.empty() && random.Chance(0.25)) {
        const Segment& piece = pieces[static_cast<size_t>(random.Below(static_cast<int>(pieces.size())))];
        const Point& point = c.track[static_cast<size_t>(random.Below(static_cast<int>(c.track.size())))].point;
        c.trackProximity = SegmentDistance(piece, point);
        if (random.Chance(0.5))
            c.trackProximity = std::nextafter(c.trackProximity, random.Chance(0.5) ? 0.0 : 1e300);
    }
    return c;
}

// Every piece, bit for bit, in the same cell and the same order, the later
// lines cut at their own proximity.
template <class Finder>
std::string FiledPieces(const Case& c)
{
    test::RecordingAcceptor unused;
    Finder finder(&unused);
    try {
        for (size_t i = 0; i < c.lines.size(); ++i) {
            proximity = i >= c.laterLines && !std::isnan(c.laterMapProximity) ? c.laterMapProximity : c.mapProximity;
            finder.BeginPolyline(0, nullptr);
            for (const Point& vertex : c.lines[i])
                finder.AddPoint(vertex);
            finder.EndFeature();
        }
    } catch (const std::length_error&) {
        return "refused";
    }
    std::string bytes;
    for (const auto& [key, pieces] : finder.Pieces()) {
        bytes.append(reinterpret_cast<const char*>(&key.first), sizeof key.first);
        bytes.append(reinterpret_cast<const char*>(&key.second), sizeof key.second);
        for (const Segment& piece : pieces)
            bytes.append(reinterpret_cast<const char*>(&piece), sizeof piece);
    }
    return bytes;
}

TEST_F(GapscoutEquivalenceTest, RandomMapsAndTracks)
{
    Random random(20240613);
    for (int round = 0; round < 400; ++round) {
        const Case c = RandomCase(random);
        ASSERT_EQ(FiledPieces<CGapscout>(c), FiledPieces<ReferenceGapscout>(c)) << "random case " << round;
        ExpectSameOutput(c, "random case " + std::to_string(round));
        if (HasFatalFailure())
            return;
    }
}

// Proximities around a thousand metres, where the search once stopped
// using the bounds, and on to where the pieces of four cells lie within
// reach of every point.
TEST_F(GapscoutEquivalenceTest, ProximitiesAroundAThousandMetres)
{
    Random random(1001);
    const std::vector<double> proximities = {1000.0, std::nextafter(1000.0, 2000.0), 1000.5, 1001.0, 1002.0,
                                             1500.0, 2000.0, 5000.0};
    for (int round = 0; round < 120; ++round) {
        const Case c = RandomCase(random, proximities);
        ExpectSameOutput(c, "random case " + std::to_string(round));
        if (HasFatalFailure())
            return;
    }
}

// A line a metre from the south pole somewhere in the map, as a world or
// Antarctic layer has: the other lines are searched as without it, and the
// points near it measure it.
TEST_F(GapscoutEquivalenceTest, ALineNearThePoleInTheMap)
{
    Random random(29);
    for (const double proximityValue : {600.0, 900.0, 1000.0, 15.0}) {
        for (int round = 0; round < 15; ++round) {
            Case c = RandomCase(random, {proximityValue});
            c.lines.push_back({{-89.9999, 0.0}, {-89.9999, 90.0}, {-89.9999, 180.0}});
            double time = 50000.0;
            for (int i = 0; i < 30; ++i)
                c.track.push_back({{-89.9999 - random.Uniform(-1e-4, 2e-2), random.Uniform(-10.0, 190.0)},
                                   time += 1.0 / 86400, random.Chance(0.1)});
            ExpectSameOutput(c, "proximity " + std::to_string(proximityValue) + ", case " + std::to_string(round));
            if (HasFatalFailure())
                return;
        }
    }
}

// Straight lines of two vertices, as long roads, ferries and borders have:
// 100 km at a metre, longer than the length bounds of a whole line serve;
// 20 m at a millimetre, 80,000 pieces; and lines of more pieces than are filed: 3,300 km
// at half a metre, and a meridian from pole to pole at 4.7 m. Points are
// walked toward a piece to within a thousandth of the proximity either side
// of it, or lie a few proximities off.
TEST_F(GapscoutEquivalenceTest, LongStraightLines)
{
    struct Line {
        Point a, b;
        double proximity;
        int points;
    };
    const Line lines[] = {{{54.27, 35.31}, {54.81, 36.56}, 1.0, 100},
                          {{-33.9, 151.2}, {-33.90012, 151.20017}, 1e-3, 40},
                          {{0.0, 0.0}, {0.0, 30.0}, 0.5, 3},
                          {{-90.0, 20.0}, {90.0, 20.0}, 4.7, 3}};
    Random random(100);
    for (const Line& line : lines) {
        Case c;
        c.lines = {{line.a, line.b}};
        c.mapProximity = c.trackProximity = line.proximity;
        c.tail = 4 * line.proximity;
        const double cellTerm = std::trunc(std::fabs(line.b.lng - line.a.lng) * 200) +
                                std::trunc(std::fabs(line.b.lat - line.a.lat) * 200);
        const double lengthTerm = std::trunc(GreatCircleDistance(line.b, line.a) / line.proximity * 4);
        const auto n = static_cast<std::int64_t>(std::max(cellTerm, lengthTerm));
        double time = 40000.0;
        for (int i = 0; i < line.points; ++i) {
            const auto j = static_cast<std::int64_t>(random.Uniform() * static_cast<double>(n + 1));
            const Segment piece = ReferenceGapscout::PieceOf(line.a, line.b, n, j);
            const Point base{(piece.a.lat + piece.b.lat) / 2, (piece.a.lng + piece.b.lng) / 2};
            const double angle = random.Uniform(0, 6.283185307179586);
            const Point point =
                random.Chance(0.8)
                    ? NearDistance(piece, base, std::cos(angle), std::sin(angle), line.proximity, random,
                                   line.proximity * 1e-3)
                    : Offset(base, std::cos(angle) * line.proximity * 3, std::sin(angle) * line.proximity * 3);
            c.track.push_back({point, time += 1.0 / 86400, false});
        }
        ExpectSameOutput(c, "proximity " + std::to_string(line.proximity));
    }
}

// Map lines that come after track points: the searched grid grows again.
// Now and then at another proximity, before or after the first point: each
// line is cut at the proximity it came with, whenever it is cut.
TEST_F(GapscoutEquivalenceTest, MapLinesAfterTrackPoints)
{
    Random random(77);
    for (int round = 0; round < 100; ++round) {
        Case c = RandomCase(random);
        c.laterLines = static_cast<size_t>(random.Below(static_cast<int>(c.lines.size()) + 1));
        c.laterAfterPoints = random.Chance(0.2) ? 0 : static_cast<size_t>(random.Below(static_cast<int>(c.track.size())));
        if (random.Chance(0.5))
            c.laterMapProximity = c.mapProximity * (random.Chance(0.5) ? 0.25 : 3.0);
        ASSERT_EQ(FiledPieces<CGapscout>(c), FiledPieces<ReferenceGapscout>(c)) << "random case " << round;
        ExpectSameOutput(c, "random case " + std::to_string(round));
        if (HasFatalFailure())
            return;
    }
}

// Lines shorter than a millimetre, whose pieces are measured exactly
// whenever their lines are cut, among lines of metres and kilometres; points
// a millimetre either side of the proximity.
TEST_F(GapscoutEquivalenceTest, PiecesOfEveryLengthAtTheProximity)
{
    Random random(4242);
    for (int round = 0; round < 40; ++round) {
        Case c;
        const Place& place = kPlaces[random.Below(5)];
        c.mapProximity = c.trackProximity = random.Chance(0.5) ? 15.0 : 100.0;
        // Without a tail every point's verdict shows in the output.
        c.tail = random.Chance(0.5) ? -1.0 : 4 * c.trackProximity;
        for (int i = 0; i < 12; ++i) {
            const Point from{place.lat + random.Uniform(-place.spread, place.spread),
                             place.lng + random.Uniform(-place.spread, place.spread)};
            const int kind = random.Below(3);
            const double length = kind == 0 ? random.Uniform(2e-4, 9e-4)
                                             : kind == 1 ? random.Uniform(1.0, 300.0) : random.Uniform(3000.0, 30000.0);
            const double angle = random.Uniform(0, 6.283185307179586);
            c.lines.push_back({from, Offset(from, length * std::cos(angle), length * std::sin(angle))});
        }
        // Walks toward a line from a few metres beyond the proximity to one
        // inside it, the last point a millimetre from the proximity.
        double time = 40000.0;
        for (int walk = 0; walk < 25; ++walk) {
            const auto& line = c.lines[static_cast<size_t>(random.Below(static_cast<int>(c.lines.size())))];
            const Segment whole = MakeSegment(line[0], line[1]);
            const double along = random.Uniform(0.0, 1.0);
            const Point base{whole.a.lat + (whole.b.lat - whole.a.lat) * along,
                             whole.a.lng + (whole.b.lng - whole.a.lng) * along};
            const double angle = random.Uniform(0, 6.283185307179586);
            const double north = std::cos(angle);
            const double east = std::sin(angle);
            for (double metres = c.trackProximity + 3.0; metres > c.trackProximity - 1.0; metres -= 0.25)
                c.track.push_back({Offset(base, north * metres, east * metres), time += 1.0 / 86400, false});
            c.track.push_back({NearDistance(whole, base, north, east, c.trackProximity, random), time += 1.0 / 86400,
                               false});
        }
        ExpectSameOutput(c, "case " + std::to_string(round));
        if (HasFatalFailure())
            return;
    }
}

// Proximities far below a metre, down to where rounding decides and to
// those no line of length can be cut at: lines of a few to thousands of
// pieces, points on their division points, a rounding's width either side
// of the proximity, and metres off.
TEST_F(GapscoutEquivalenceTest, ProximitiesFarBelowAMetre)
{
    Random random(1009);
    const double proximities[] = {1e-3, 3e-4, 1e-4, 2e-6, 1e-9, 5e-324};
    for (int round = 0; round < 24; ++round) {
        Case c;
        const Place& place = kPlaces[random.Below(static_cast<int>(std::size(kPlaces)))];
        c.mapProximity = c.trackProximity = proximities[round % std::size(proximities)];
        c.tail = random.Chance(0.5) ? -1.0 : 4 * c.trackProximity;
        // Now and then the track is tested at another proximity than the
        // map was cut at, from either side of where the bins stop serving.
        const bool trackElsewhere = round % 4 == 3;
        const double trackProximity = random.Chance(0.5) ? 15.0 : 900.0;
        for (int i = 0; i < 4; ++i) {
            const Point from{place.lat + random.Uniform(-place.spread, place.spread),
                             place.lng + random.Uniform(-place.spread, place.spread)};
            // Up to some 4000 pieces, which the plain finder measures for
            // every point of the track.
            const double length = c.mapProximity * std::exp(random.Uniform(std::log(0.5), std::log(1000.0)));
            const double angle = random.Uniform(0, 6.283185307179586);
            std::vector<Point> line{from, Offset(from, length * std::cos(angle), length * std::sin(angle))};
            if (random.Chance(0.3))
                line.push_back(Offset(line.back(), length * std::sin(angle), -length * std::cos(angle)));
            c.lines.push_back(line);
        }
        std::vector<Segment> pieces;
        {
            proximity = c.mapProximity;
            test::RecordingAcceptor unused;
            ReferenceGapscout plain(&unused);
            try {
                for (const auto& line : c.lines) {
                    plain.BeginPolyline(0, nullptr);
                    for (const Point& vertex : line)
                        plain.AddPoint(vertex);
                    plain.EndFeature();
                }
            } catch (const std::length_error&) {
            }
            for (const auto& cell : plain.Pieces())
                pieces.insert(pieces.end(), cell.second.begin(), cell.second.end());
        }
        double time = 40000.0;
        for (int i = 0; i < 60; ++i) {
            TrackPoint t;
            t.time = time += 1.0 / 86400;
            const int kind = random.Below(4);
            if (pieces.empty() || kind == 0) {
                t.point = {place.lat + random.Uniform(-place.spread, place.spread),
                           place.lng + random.Uniform(-place.spread, place.spread)};
            } else {
                const Segment& piece = pieces[static_cast<size_t>(random.Below(static_cast<int>(pieces.size())))];
                const double angle = random.Uniform(0, 6.283185307179586);
                if (kind == 1) {
                    t.point = random.Chance(0.5) ? piece.a : piece.b;
                } else if (kind == 2) {
                    t.point = NearDistance(piece, piece.a, std::cos(angle), std::sin(angle), c.trackProximity, random,
                                           c.trackProximity * 1e-3);
                } else {
                    const double metres = std::fabs(random.Gaussian()) * c.trackProximity * 3;
                    t.point = Offset(piece.b, std::cos(angle) * metres, std::sin(angle) * metres);
                }
            }
            c.track.push_back(t);
        }
        if (trackElsewhere)
            c.trackProximity = trackProximity;
        ASSERT_EQ(FiledPieces<CGapscout>(c), FiledPieces<ReferenceGapscout>(c)) << "case " << round;
        ExpectSameOutput(c, "case " + std::to_string(round));
        if (HasFatalFailure())
            return;
    }
}

TEST_F(GapscoutEquivalenceTest, PointsOnCellBoundariesAndOddValues)
{
    Case c;
    c.lines = {{{0.0, 0.0}, {0.0, 0.021}},
               {{0.005, 0.0}, {0.0075, 0.0025}},
               {{-0.005, -0.005}, {0.005, 0.005}},
               {{10.0, 10.0}, {10.0, 10.0}},
               {{0.0101, 0.0001}, {0.0102, 0.0001}},  // in a cell some points do not search
               {{0.0101, 0.0201}, {0.0101, 0.0202}},
               {{1e300, 0.0}, {1e300, 1e-3}},
               {{std::nan(""), 0.0}, {0.0, 0.001}}};
    const double odd[] = {0.0, 0.0025, 0.005, 0.0075, -0.0025, -0.005, 10.0, 1e300, -1e300, HUGE_VAL,
                          std::nan("")};
    double time = 1.0;
    for (double lat : odd)
        for (double lng : odd)
            c.track.push_back({{lat, lng}, time++, false});
    for (double lat : {0.008, 0.003, 0.0124, 0.0126})
        for (double lng : {0.0001, 0.0199, 0.0201})
            c.track.push_back({{lat, lng}, time++, false});
    for (double proximityValue : {100.0, 15.0, 300.0, 900.0, 1e-9, 0.0, -1.0, 5e4, HUGE_VAL}) {
        c.mapProximity = c.trackProximity = proximityValue;
        for (double tailValue : {400.0, 0.0, -1.0}) {
            c.tail = tailValue;
            ExpectSameOutput(c, "proximity " + std::to_string(proximityValue));
        }
    }
}

// A road across the longitude from which the tail is only measured exactly,
// and across the one from which lines are, with detours off it: lead-ins
// trimmed on both sides of each edge.
TEST_F(GapscoutEquivalenceTest, TailsWhereTheBoundsStopServing)
{
    for (const double edge : {9999.0, 999999.0}) {
        Case c;
        c.lines = {{{20.0, edge - 0.01}, {20.0, edge + 0.01}}};
        double time = 1.0;
        for (double lng = edge - 0.008; lng < edge + 0.008; lng += 0.00009) {
            const bool detour = std::fmod(lng * 1e4, 40.0) < 4.0;
            c.track.push_back({{detour ? 20.003 : 20.00005, lng}, time++, false});
        }
        for (double tailValue : {60.0, 35.0, 0.0}) {
            c.mapProximity = c.trackProximity = 15.0;
            c.tail = tailValue;
            ExpectSameOutput(c, "edge " + std::to_string(edge) + ", tail " + std::to_string(tailValue));
        }
    }
}

// Longitudes far beyond the earth's range, where converting one to radians
// rounds by micrometres: track points mostly east of a road's vertex on the
// equator (where the bounds are tightest), a few micrometres either side of
// a metre as the plain form measures it, as the proximity or as the tail
// from the uncovered point to the vertex that closes its stretch.
TEST_F(GapscoutEquivalenceTest, LargeLongitudesAtTheProximityAndTheTail)
{
    Random random(8);
    constexpr double kMetre = 1.0;
    for (const double lng : {5e5, -2e5, 3e4, 9e3}) {
        const Point road{0.0, lng};
        const Segment vertex = MakeSegment(road, road);
        for (const bool atTheTail : {false, true}) {
            Case c;
            c.lines = {{road, road}};
            c.mapProximity = c.trackProximity = atTheTail ? kMetre / 2 : kMetre;
            c.tail = atTheTail ? kMetre : -1.0;
            double time = 1.0;
            for (int i = 0; i < 300; ++i) {
                const Point base = Offset(road, 0.0, random.Uniform(0.8, 0.98) * kMetre);
                c.track.push_back({NearDistance(vertex, base, 1.0, 0.0, kMetre, random, 5e-6), time++, false});
                if (atTheTail)
                    c.track.push_back({road, time++, false});
            }
            ExpectSameOutput(c, "longitude " + std::to_string(lng) + (atTheTail ? ", at the tail" : ""));
        }
    }
}

// Shallow lines through many cells of a row, eastward and westward, rising
// and falling: a cell row's bins are gathered for the first few cells and
// filed bin row by bin row beyond them.
TEST_F(GapscoutEquivalenceTest, ShallowLinesThroughManyCells)
{
    Case c;
    c.lines = {{{55.7512, 37.6001}, {55.7538, 37.6583}},
               {{55.7641, 37.6602}, {55.7618, 37.6049}},
               {{55.7702, 37.6013}, {55.7748, 37.6011}, {55.7731, 37.6377}},
               {{0.0012, -0.0301}, {-0.0011, 0.0316}}};
    Random random(11);
    double time = 1.0;
    for (const auto& line : c.lines)
        for (size_t v = 0; v + 1 < line.size(); ++v)
            for (int i = 0; i < 60; ++i) {
                const double along = random.Uniform(0.0, 1.0);
                const Point base{line[v].lat + (line[v + 1].lat - line[v].lat) * along,
                                 line[v].lng + (line[v + 1].lng - line[v].lng) * along};
                const double metres = random.Uniform(-25.0, 25.0);
                c.track.push_back({Offset(base, metres, random.Uniform(-3.0, 3.0)), time++, random.Chance(0.1)});
            }
    for (double proximityValue : {15.0, 3.7, 100.0}) {
        c.mapProximity = c.trackProximity = proximityValue;
        c.tail = 4 * proximityValue;
        ExpectSameOutput(c, "proximity " + std::to_string(proximityValue));
    }
}

// The grid is filed block by block as the track reaches it: lines along and
// across the edges of cells 32 apart (and so of any power-of-two block up
// to that), a track that jumps between two places so that blocks are
// reached out of order, and lines added after the track began.
TEST_F(GapscoutEquivalenceTest, LinesAlongAndAcrossBlockEdges)
{
    const Point corners[] = {{55.68, 37.6}, {-33.92, 151.2}};
    Case c;
    for (const Point& at : corners)
        for (const double side : {-1e-12, 0.0, 1e-12, 2e-5}) {
            c.lines.push_back({{at.lat + side, at.lng - 0.012}, {at.lat + side, at.lng + 0.013}});
            c.lines.push_back({{at.lat - 0.011, at.lng + side}, {at.lat + 0.014, at.lng + side}});
            c.lines.push_back({{at.lat - 0.0003 + side, at.lng - 0.0004}, {at.lat + 0.0002, at.lng + 0.0003 + side}});
            c.lines.push_back({{at.lat + side, at.lng + side}, {at.lat + side, at.lng + side}});
        }
    Random random(5);
    double time = 1.0;
    for (int i = 0; i < 1500; ++i) {
        const auto& line = c.lines[static_cast<size_t>(random.Below(static_cast<int>(c.lines.size())))];
        const double along = random.Uniform(-0.1, 1.1);
        const Point base{line[0].lat + (line[1].lat - line[0].lat) * along,
                         line[0].lng + (line[1].lng - line[0].lng) * along};
        c.track.push_back({Offset(base, random.Uniform(-40.0, 40.0), random.Uniform(-40.0, 40.0)), time++,
                           random.Chance(0.05)});
    }
    for (double proximityValue : {15.0, 100.0}) {
        c.mapProximity = c.trackProximity = proximityValue;
        c.tail = 4 * proximityValue;
        for (const size_t later : {c.lines.size(), c.lines.size() / 2}) {
            c.laterLines = later;
            c.laterAfterPoints = 700;
            ExpectSameOutput(c, "proximity " + std::to_string(proximityValue) + ", later " + std::to_string(later));
        }
    }
}

// The benchmark's towns: streets, highways and the loops the map leaves out.
TEST_F(GapscoutEquivalenceTest, SyntheticTowns)
{
    Random random(3);
    const bench::RoadNetwork network = bench::BuildRoadNetwork(200, random);
    const std::wstring dir = test::MakeTempDir("gapscout_towns");
    bench::WriteMapFile(dir + L"/map.mp", network);
    {
        bench::TrackFileWriter track(dir + L"/track.plt");
        bench::Drive(network, 8000, random, [&](const bench::DrivenPoint& point) {
            track.Add(bench::ToDegrees(point.position), point.startsSegment, 450.0, point.seconds);
        });
    }
    for (double proximityValue : {15.0, 100.0}) {
        for (double tailValue : {4 * proximityValue, -1.0}) {
            std::string outputs[2];
            for (int plain = 0; plain < 2; ++plain) {
                test::ConsoleCapture quiet;
                proximity = proximityValue;
                const std::wstring name = dir + (plain ? L"/reference.plt" : L"/finder.plt");
                {
                    PLTWriter writer(name, kTrackColour);
                    if (plain) {
                        ReferenceGapscout finder(&writer);
                        finder.tail = tailValue;
                        ReadMapFile(dir + L"/map.mp", finder);
                        ReadTrackFile(dir + L"/track.plt", finder);
                        finder.BeginTrack(0, "", 0.0);
                    } else {
                        CGapscout finder(&writer);
                        finder.tail = tailValue;
                        ReadMapFile(dir + L"/map.mp", finder);
                        ReadTrackFile(dir + L"/track.plt", finder);
                        finder.BeginTrack(0, "", 0.0);
                    }
                }
                outputs[plain] = test::ReadFileBytes(name);
            }
            EXPECT_GT(outputs[1].size(), 1000u) << "the loops off the map are found";
            EXPECT_EQ(outputs[0], outputs[1]) << "proximity " << proximityValue << ", tail " << tailValue;
        }
    }
}

}  // namespace
}  // namespace trackmap
