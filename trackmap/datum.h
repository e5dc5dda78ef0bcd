#pragma once

#include "acceptors.h"
#include "geo.h"

namespace trackmap {

// A reference ellipsoid. The conversion reads `a` and `e2` only.
struct Ellipsoid {
    const char* name;
    double a;    // semi-major axis, metres
    double f;    // flattening
    double e2;   // first eccentricity squared
    double ep2;  // second eccentricity squared
};

// The row "WGS 84" is the target of every conversion.
extern const Ellipsoid ellipsoidTable[28];

// A geodetic datum and its conversion to WGS 84 by the abridged Molodensky
// formulas (GOST R 51794-2001).
struct Datum : ITransformPoint {
    constexpr Datum(const char* display, const char* nameInFile, const Ellipsoid& source,
                    double shiftX, double shiftY, double shiftZ, double rotationX = 0,
                    double rotationY = 0, double rotationZ = 0, double scale = 0)
        : displayName(display), pltName(nameInFile), ellipsoid(source), dx(shiftX), dy(shiftY),
          dz(shiftZ), wx(rotationX), wy(rotationY), wz(rotationZ), m(scale)
    {
    }

    // Converts with the rotations and scale when any is set, with the
    // shifts alone otherwise, and not at all when the shifts are zero too.
    // `out` may be `in`.
    Point& Transform(Point& out, const Point& in) const override;

    // True when Transform copies every point unchanged (WGS 84 and its
    // aliases), so that a reader may skip it. A NaN parameter counts as set.
    bool IsIdentity() const { return !(dx != 0 || dy != 0 || dz != 0 || wx != 0 || wy != 0 || wz != 0 || m != 0); }

    const char* displayName;    // printed when the datum is chosen
    const char* pltName;        // as written in track files; null: never chosen
    const Ellipsoid& ellipsoid;  // the source of the conversion
    double dx, dy, dz;           // origin shift, metres
    double wx, wy, wz;           // rotations, arc seconds
    double m;                    // scale difference (-1.2e-07 is -0.12 ppm)
    double H = 0;                // stands for the point's height, which is not known
};

// Row 0 ("WGS 84") is the default. The row order decides which record a
// name finds first.
extern const Datum datumTable[73];

// The datum named on the second line of a .plt or .wpt file. Prints which
// datum is used; a name not in the table falls back to row 0 with a message
// on standard error. The result lives as long as the program.
const Datum& FindDatum(const char* datumLine);

// The row FindDatum chooses for the line, found without a word on the
// console; null where FindDatum falls back to row 0.
const Datum* LookUpDatum(const char* datumLine);

// The two forms of the conversion; `out` may be `in`.
void TransformThreeParameter(const Point& in, const Datum& datum, Point& out);
void TransformSevenParameter(const Point& in, const Datum& datum, Point& out);

}  // namespace trackmap
