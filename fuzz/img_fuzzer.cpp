// The whole .img map reader: container bytes in, map calls out. Beyond not
// crashing, what any sound reading gives must hold: every position on the
// earth (a line over the antimeridian goes on past 180 degrees, but less
// than round the circle again), and every vertex of every line and area and
// every point of a map read whole inside the area its header declares, give
// or take a step of the level they were rounded to.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "fuzz_input.h"
#include "trackmap/img/img_error.h"
#include "trackmap/img/img_reader.h"
#include "trackmap/img/read_img_map.h"

namespace {

using trackmap::Point;

[[noreturn]] void Fail(const char* what, const Point& point)
{
    std::fprintf(stderr, "%s: latitude %.9g, longitude %.9g\n", what, point.lat, point.lng);
    std::abort();
}

// The declared area in degrees, widened by the step of the level read. Its
// longitudes run east from its west edge, past 180 degrees when it runs
// over the antimeridian (its east edge below its west edge).
struct DeclaredArea {
    double north, south, west, last;
    bool everyLongitude;  // equal edges

    bool Holds(const Point& point) const
    {
        if (point.lat < south || point.lat > north)
            return false;
        if (everyLongitude)
            return true;
        for (const double lng : {point.lng - 360, point.lng, point.lng + 360})
            if (lng >= west && lng <= last)
                return true;
        return false;
    }
};

std::optional<DeclaredArea> ReadDeclaredArea(const std::wstring& name)
{
    constexpr std::int64_t kFullCircle = std::int64_t{1} << 24;
    constexpr double kDegreesPerUnit = 360.0 / kFullCircle;
    trackmap::img::ImgReader reader;
    try {
        if (!reader.Open(name))
            return std::nullopt;
        const double step = 360.0 / static_cast<double>(std::uint64_t{1} << reader.ChooseLevel());
        const auto& area = reader.Tre().area;
        const std::int64_t width = ((std::int64_t{area.east} - area.west) % kFullCircle + kFullCircle) % kFullCircle;
        return DeclaredArea{area.north * kDegreesPerUnit + step, area.south * kDegreesPerUnit - step,
                            area.west * kDegreesPerUnit - step,
                            static_cast<double>(area.west + width) * kDegreesPerUnit + step, width == 0};
    } catch (const trackmap::img::ImgError&) {
        return std::nullopt;
    }
}

// Takes every call, refuses some boxes so that both answers are walked, and
// checks every position it is given.
class MapSink : public trackmap::IMapAcceptor {
public:
    bool AcceptBox(const trackmap::Rect&) override { return ++boxes_ % 5 != 0; }
    void AddPoint(const Point& point) override
    {
        OnTheEarth(point);
        positions.push_back(point);
    }
    void AddPOI(int, const Point& point, const wchar_t* label) override
    {
        OnTheEarth(point);
        positions.push_back(point);
        Touch(label);
    }
    void BeginPolygon(int, const wchar_t* label) override { Touch(label); }
    void BeginPolyline(int, const wchar_t* label) override { Touch(label); }
    bool EndFeature() override { return true; }

    std::vector<Point> positions;  // every vertex and point delivered

private:
    static void OnTheEarth(const Point& point)
    {
        if (!(point.lat >= -90.0 && point.lat <= 90.0 && point.lng > -360.0 && point.lng < 360.0))
            Fail("a position off the earth", point);
    }
    // Reads the label through, as a tool that keeps it would.
    void Touch(const wchar_t* label)
    {
        if (label)
            while (*label)
                characters_ += static_cast<unsigned>(*label++);
    }
    unsigned boxes_ = 0;
    unsigned characters_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static trackmap::fuzz::ReaderInput input(".img");
    const std::wstring& name = input.Serve(data, size);
    MapSink map;
    if (!trackmap::ReadImgMap(name, map, 0xF0) || map.positions.empty())
        return 0;
    const std::optional<DeclaredArea> area = ReadDeclaredArea(name);
    if (!area)
        Fail("a map read whole that does not open", map.positions.front());
    for (const Point& point : map.positions)
        if (!area->Holds(point))
            Fail("an object outside the declared area", point);
    return 0;
}
