#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "support/console_capture.h"
#include "trackmap/datum.h"

namespace trackmap {
namespace {

int RowOf(const Datum& datum) { return static_cast<int>(&datum - datumTable); }

TEST(EllipsoidTable, EccentricityFollowsFromTheFlatteningInDouble)
{
    // The exact values the conversions use; a wrong 1/f or a different
    // evaluation order shows up in the last digits.
    const double e2[28] = {
        0.006670539999985363, 0.006670539999985363, 0.006694541854587637, 0.006674372231802145,
        0.006674372231802145, 0.006674372516903723, 0.006785161574131431, 0.006768657997609644,
        0.006803511282849064, 0.006803487653095534, 0.006803488139112318, 0.006637846630199688,
        0.006637846630199688, 0.006637846630199688, 0.006637846630199688, 0.006637846630199688,
        0.006637846630199688, 0.006693421622965943, 0.006694380022900787, 0.006723590685723179,
        0.006693421622965943, 0.006722670022333322, 0.006694609080409096, 0.006722670022333322,
        0.006693421622965943, 0.006694541854587637, 0.006694317778266722, 0.0066943799901413165,
    };
    for (int i = 0; i < 28; ++i) {
        const Ellipsoid& row = ellipsoidTable[i];
        EXPECT_EQ(row.e2, e2[i]) << i << " " << row.name;
        EXPECT_EQ(row.ep2, row.e2 / (1 - row.e2)) << i << " " << row.name;
    }
    EXPECT_STREQ(ellipsoidTable[27].name, "WGS 84");
    EXPECT_EQ(ellipsoidTable[27].a, 6378137.0);
}

TEST(DatumTable, KeepsTheSinglePrecisionRowsExactly)
{
    struct Case {
        int row;
        double dx, dy, dz, wx, wy, wz, m;
    } cases[] = {
        {53, 23.920000076293945, -141.27000427246094, -80.9000015258789, 0, -0.3499999940395355,
         -0.8199999928474426, -1.199999957179898e-07},
        {59, 23.739999771118164, -123.83000183105469, -81.80999755859375, 0, 0, 0, 0},
        {64, 414.10552978515625, 41.3265495300293, 603.0582275390625, 0.8551163673400879,
         -2.141317367553711, 7.022729873657227, 0},
    };
    for (const auto& c : cases) {
        const Datum& datum = datumTable[c.row];
        EXPECT_EQ(datum.dx, c.dx) << c.row;
        EXPECT_EQ(datum.dy, c.dy) << c.row;
        EXPECT_EQ(datum.dz, c.dz) << c.row;
        EXPECT_EQ(datum.wx, c.wx) << c.row;
        EXPECT_EQ(datum.wy, c.wy) << c.row;
        EXPECT_EQ(datum.wz, c.wz) << c.row;
        EXPECT_EQ(datum.m, c.m) << c.row;
    }
}

TEST(FindDatum, MatchesTheFileNameExactlyAndSaysWhichDatumIsUsed)
{
    const std::string fallback = "Using datum by default WGS 84\n";
    struct Case {
        const char* line;
        int row;
        std::string out, err;
    } cases[] = {
        {"WGS 84", 0, "Using datum WGS 84\n", ""},
        {"NAD83", 41, "Using datum NAD 83\n", ""},
        {"NAD27 CONUS", 36, "Using datum NAD 27 CONUS\n", ""},
        {"RT 90", 64, "Using datum RT90\n", ""},
        {"European 1950 (Mean France)", 11, "Using datum European 1950 France\n", ""},
        {"Zanderij", 72, "Using datum Zanderij\n", ""},
        // The two other names OziExplorer writes for the same Pulkovo datum.
        {"Pulkovo 1942 (1)", 53, "Using datum Pulkovo 1942 (GOST R 51794-2001)\n", ""},
        {"Pulkovo 1942 (2)", 53, "Using datum Pulkovo 1942 (GOST R 51794-2001)\n", ""},
        {"Pulkovo 1942", 53, "Using datum Pulkovo 1942 (GOST R 51794-2001)\n", ""},
        {"Pulkovo 1942 POL", 59, "Using datum Pulkovo 1942 Poland\n", ""},
        // Only whole, case-sensitive file names count; display names do not.
        {"Pulkovo 1942 ", 0, "", fallback},
        {"Pulkovo 1942 (2) ", 0, "", fallback},
        {"wgs 84", 0, "", fallback},
        {"WGS 84\r", 0, "", fallback},
        {"", 0, "", fallback},
        {"NAD 27 CONUS", 0, "", fallback},
        {"RT90", 0, "", fallback},
        // Rows without a file name are never chosen.
        {"France NTF IGN", 0, "", fallback},
        {"Indian India and Nepal", 0, "", fallback},
        {"Indian 1960 Vietnam (near 16N)", 0, "", fallback},
        {"North Sahara 1959", 0, "", fallback},
        {"Porto Santo 1936", 0, "", fallback},
        {"RD (Dutch)", 0, "", fallback},
    };
    for (const auto& c : cases) {
        test::ConsoleCapture console;
        EXPECT_EQ(RowOf(FindDatum(c.line)), c.row) << '"' << c.line << '"';
        EXPECT_EQ(console.out, c.out) << '"' << c.line << '"';
        EXPECT_EQ(console.err, c.err) << '"' << c.line << '"';
    }
}

TEST(FindDatum, NullLineFallsBackToTheDefault)
{
    test::ConsoleCapture console;
    EXPECT_EQ(RowOf(FindDatum(nullptr)), 0);
    EXPECT_EQ(console.err, "Using datum by default WGS 84\n");
}

// Stated to seven decimals.
constexpr double kSeventhDecimal = 5e-8;

TEST(DatumTransform, ConvertsToWgs84)
{
    struct Case {
        int row;
        Point in, out;
    } cases[] = {
        {10, {48.0, 2.0}, {47.9990583, 1.9987283}},     // shifts only
        {53, {55.75, 37.62}, {55.7500364, 37.6181268}},  // with rotations and scale
        {70, {0.0, 0.0}, {0.0000452, 0.0}},              // on the equator only dz acts
    };
    for (const auto& c : cases) {
        Point out;
        const Point& result = datumTable[c.row].Transform(out, c.in);
        EXPECT_EQ(&result, &out);
        EXPECT_NEAR(out.lat, c.out.lat, kSeventhDecimal) << c.row;
        EXPECT_NEAR(out.lng, c.out.lng, kSeventhDecimal) << c.row;
        // Readers convert in place.
        Point inPlace = c.in;
        datumTable[c.row].Transform(inPlace, inPlace);
        EXPECT_EQ(inPlace.lat, out.lat) << c.row;
        EXPECT_EQ(inPlace.lng, out.lng) << c.row;
    }
}

TEST(DatumTransform, DatumsWithoutParametersLeaveThePositionBitForBit)
{
    // "NAD 83" sits on GRS 80, yet converts as the identity.
    const Point positions[] = {{55.123456789012345, 37.987654321098765}, {-90, 180}, {0, -0.0}};
    for (int row : {0, 41}) {
        for (const Point& in : positions) {
            Point out{1, 1};
            datumTable[row].Transform(out, in);
            EXPECT_EQ(std::signbit(out.lng), std::signbit(in.lng));
            EXPECT_EQ(out.lat, in.lat) << row;
            EXPECT_EQ(out.lng, in.lng) << row;
        }
    }
}

TEST(DatumTransform, ANanRotationCountsAsSet)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Datum datum{"Test", nullptr, ellipsoidTable[24], 0, 0, 0, nan};
    Point out;
    datum.Transform(out, {55.75, 37.62});
    EXPECT_TRUE(std::isnan(out.lat));
    EXPECT_FALSE(datum.IsIdentity());
}

// Readers skip the conversion where IsIdentity holds: it must hold exactly
// for the rows whose conversion copies the position.
TEST(DatumTransform, IsIdentityExactlyWhereTheConversionCopies)
{
    const Point in{55.123456789012345, 37.987654321098765};
    for (const Datum& datum : datumTable) {
        Point out{1, 1};
        datum.Transform(out, in);
        const bool copies = std::memcmp(&out, &in, sizeof in) == 0;
        EXPECT_EQ(datum.IsIdentity(), copies) << datum.displayName;
    }
    EXPECT_TRUE(datumTable[0].IsIdentity());
}

}  // namespace
}  // namespace trackmap
