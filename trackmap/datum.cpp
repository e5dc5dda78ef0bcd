#include "datum.h"

#include <cmath>
#include <cstring>

#include "platform/console.h"

namespace trackmap {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kArcSecondsPerRadian = 206264.8062;
constexpr const Ellipsoid& kWgs84 = ellipsoidTable[27];

// Track files name the Pulkovo 1942 datum in three ways; the table knows it
// by one. Whole lines only: a trailing blank is not an alias.
constexpr const char* kPulkovoAliases[] = {"Pulkovo 1942 (2)", "Pulkovo 1942"};
constexpr const char* kPulkovoName = "Pulkovo 1942 (1)";

// The terms both forms share: the mean of the datum's ellipsoid and WGS 84,
// the radii of curvature there, and the bracket that carries the shifts.
struct Molodensky {
    Molodensky(const Point& in, const Datum& datum)
    {
        const Ellipsoid& source = datum.ellipsoid;
        a = (source.a + kWgs84.a) * 0.5;
        e2 = (source.e2 + kWgs84.e2) * 0.5;
        const double deltaA = kWgs84.a - source.a;
        const double deltaE2 = kWgs84.e2 - source.e2;

        const double latitude = in.lat * kPi / 180;
        const double longitude = in.lng * kPi / 180;
        sinB = std::sin(latitude);
        cosB = std::cos(latitude);
        sinL = std::sin(longitude);
        cosL = std::cos(longitude);

        const double w = 1 - e2 * (sinB * sinB);
        radiusN = a / std::sqrt(w);
        radiusM = a * (1 - e2) / (std::sqrt(w) * w);

        const double bracket =
            (radiusN / a) * e2 * sinB * cosB * deltaA
            + (radiusN * radiusN / (a * a) + 1) * radiusN * sinB * cosB * deltaE2 / 2
            - (datum.dx * cosL + datum.dy * sinL) * sinB + datum.dz * cosB;
        // Arc seconds, before the rotation and scale terms.
        deltaB = kArcSecondsPerRadian / (radiusM + datum.H) * bracket;
        deltaL = kArcSecondsPerRadian / ((radiusN + datum.H) * cosB)
                 * (datum.dy * cosL - datum.dx * sinL);
    }

    double a, e2;
    double sinB, cosB, sinL, cosL;
    double radiusN;  // prime vertical
    double radiusM;  // meridian
    double deltaB, deltaL;
};

// The corrections are in arc seconds; `out` may be `in`, so it is written last.
void Shift(const Point& in, double deltaB, double deltaL, Point& out)
{
    const Point shifted{in.lat + deltaB / 3600, in.lng + deltaL / 3600};
    out = shifted;
}

}  // namespace

void TransformThreeParameter(const Point& in, const Datum& datum, Point& out)
{
    const Molodensky terms(in, datum);
    Shift(in, terms.deltaB, terms.deltaL, out);
}

void TransformSevenParameter(const Point& in, const Datum& datum, Point& out)
{
    const Molodensky t(in, datum);
    const double cos2B = 2 * t.cosB * t.cosB - 1;
    const double k = 1 + t.e2 * cos2B;
    const double tanB = t.sinB / t.cosB;
    const double deltaB = t.deltaB - datum.wx * t.sinL * k + datum.wy * t.cosL * k
                          - kArcSecondsPerRadian * datum.m * t.e2 * t.sinB * t.cosB;
    const double deltaL =
        t.deltaL + tanB * (1 - t.e2) * (datum.wx * t.cosL + datum.wy * t.sinL) - datum.wz;
    Shift(in, deltaB, deltaL, out);
}

Point& Datum::Transform(Point& out, const Point& in) const
{
    // A NaN parameter counts as set.
    if (wx != 0 || wy != 0 || wz != 0 || m != 0)
        TransformSevenParameter(in, *this, out);
    else if (dx != 0 || dy != 0 || dz != 0)
        TransformThreeParameter(in, *this, out);
    else
        out = in;
    return out;
}

const Datum* LookUpDatum(const char* datumLine)
{
    const char* name = datumLine != nullptr ? datumLine : "";
    for (const char* alias : kPulkovoAliases) {
        if (std::strcmp(name, alias) == 0)
            name = kPulkovoName;
    }
    for (const Datum& datum : datumTable) {
        if (datum.pltName != nullptr && std::strcmp(datum.pltName, name) == 0)
            return &datum;
    }
    return nullptr;
}

const Datum& FindDatum(const char* datumLine)
{
    if (const Datum* datum = LookUpDatum(datumLine)) {
        NarrowOut() << "Using datum " << datum->displayName << "\n";
        return *datum;
    }
    NarrowErr() << "Using datum by default " << datumTable[0].displayName << "\n";
    return datumTable[0];
}

}  // namespace trackmap
