#include "datum.h"

#include <stdexcept>

namespace trackmap {

namespace {

// The eccentricities follow from the flattening in double precision, in
// exactly this form, so that every build converts with the same numbers.
constexpr Ellipsoid MakeEllipsoid(const char* name, double a, double inverseFlattening)
{
    const double f = 1 / inverseFlattening;
    const double e2 = 2 * f - f * f;
    return {name, a, f, e2, e2 / (1 - e2)};
}

}  // namespace

// Defined before the datum table, which refers to its rows by name while
// the program is compiled.
constexpr Ellipsoid ellipsoidTable[28] = {
    MakeEllipsoid("Airy 1830", 6377563.396, 299.3249646),
    MakeEllipsoid("Modified Airy", 6377340.189, 299.3249646),
    MakeEllipsoid("Australian National", 6378160, 298.25),
    MakeEllipsoid("Bessel 1841", 6377397.155, 299.1528128),
    MakeEllipsoid("Bessel 1841 (Namibia)", 6377483.865, 299.1528128),
    MakeEllipsoid("Bessel 1841 (Norway)", 6377492.0176, 299.1528),
    MakeEllipsoid("Clarke 1858", 6378350.87, 294.26),
    MakeEllipsoid("Clarke 1866", 6378206.4, 294.9786982),
    MakeEllipsoid("Clarke 1880", 6378249.145, 293.465),
    MakeEllipsoid("Clarke 1880 IGN", 6378249.2, 293.466021),
    MakeEllipsoid("Clarke 1880 Palestine", 6378300.789, 293.466),
    MakeEllipsoid("Everest (1948)", 6377304.063, 300.8017),
    MakeEllipsoid("Everest (India 1830)", 6377276.345, 300.8017),
    MakeEllipsoid("Everest (India 1956)", 6377301.243, 300.8017),
    MakeEllipsoid("Everest (Malaysia 1969)", 6377295.664, 300.8017),
    MakeEllipsoid("Everest (Pakistan)", 6377309.613, 300.8017),
    MakeEllipsoid("Everest (Sabah Sarawak)", 6377298.556, 300.8017),
    MakeEllipsoid("Modified Fischer 1960", 6378155, 298.3),
    MakeEllipsoid("GRS 80", 6378137, 298.257222101),
    MakeEllipsoid("Hayford 1909", 6378388, 296.959263),
    MakeEllipsoid("Helmert 1906", 6378200, 298.3),
    MakeEllipsoid("Hough 1960", 6378270, 297),
    MakeEllipsoid("Indonesian 1974", 6378160, 298.247),
    MakeEllipsoid("International 1924", 6378388, 297),
    MakeEllipsoid("Krasovsky 1940", 6378245, 298.3),
    MakeEllipsoid("South American 1969", 6378160, 298.25),
    MakeEllipsoid("WGS 72", 6378135, 298.26),
    MakeEllipsoid("WGS 84", 6378137, 298.257223563),
};

namespace {

constexpr bool SameName(const char* left, const char* right)
{
    while (*left != '\0' && *left == *right) {
        ++left;
        ++right;
    }
    return *left == *right;
}

// Evaluated at compile time: a misspelt name stops the build.
constexpr const Ellipsoid& EllipsoidNamed(const char* name)
{
    for (const Ellipsoid& ellipsoid : ellipsoidTable) {
        if (SameName(ellipsoid.name, name))
            return ellipsoid;
    }
    throw std::logic_error("no such ellipsoid");
}

}  // namespace

// Shifts in metres, rotations in arc seconds. Rows 53, 59 and 64 keep the
// single-precision values their conversions have always used (float
// literals, widened to double).
constexpr Datum datumTable[73] = {
    {"WGS 84", "WGS 84", EllipsoidNamed("WGS 84"), 0, 0, 0},
    {"Adindan", "Adindan", EllipsoidNamed("Clarke 1880"), -162, -12, 206},
    {"Arc 1950", "Arc 1950", EllipsoidNamed("Clarke 1880"), -143, -90, -294},
    {"Arc 1960", "Arc 1960", EllipsoidNamed("Clarke 1880"), -160, -8, -300},
    {"Australian Geodetic 1966", "Australian Geodetic 1966", EllipsoidNamed("Australian National"),
     -133, -48, 148},
    {"Australian Geodetic 1984", "Australian Geodetic 1984", EllipsoidNamed("Australian National"),
     -134, -48, 149},
    {"Austrian", "Austrian", EllipsoidNamed("Bessel 1841"), 594, 84, 471},
    {"CH-1903", "CH-1903", EllipsoidNamed("Bessel 1841"), 674, 15, 405},
    {"Campo Inchauspe", "Campo Inchauspe", EllipsoidNamed("International 1924"), -148, 136, 90},
    {"Djakarta (Batavia)", "Djakarta (Batavia)", EllipsoidNamed("Bessel 1841"), -377, 681, -50},
    {"European 1950", "European 1950", EllipsoidNamed("International 1924"), -87, -98, -121},
    {"European 1950 France", "European 1950 (Mean France)", EllipsoidNamed("Hayford 1909"),
     -87, -96, -120},
    {"European 1950 Spain, Portugal", "European 1950 (Spain and Portugal)",
     EllipsoidNamed("International 1924"), -84, -107, -120},
    {"European 1979", "European 1979", EllipsoidNamed("International 1924"), -86, -98, -119},
    {"Easter Island 1967", "Easter Island 1967", EllipsoidNamed("International 1924"),
     211, 147, 111},
    {"Egypt", "Egypt", EllipsoidNamed("International 1924"), -130, -117, -151},
    {"Finland Hayford", "Finland Hayford", EllipsoidNamed("International 1924"), -78, -231, -97},
    {"France NTF IGN", nullptr, EllipsoidNamed("Clarke 1880 IGN"), -168, -60, 320},
    {"Geodetic Datum 1949 NZ", "Geodetic Datum 1949", EllipsoidNamed("International 1924"),
     84, -22, 209},
    {"Hermannskogel", "Hermannskogel", EllipsoidNamed("Bessel 1841"), 653, -212, 449},
    {"Hong Kong 1963", "Hong Kong 1963", EllipsoidNamed("International 1924"), -156, -271, -189},
    {"Indian Bangladesh", "Indian Bangladesh", EllipsoidNamed("Everest (India 1830)"),
     282, 726, 254},
    {"Indian India and Nepal", nullptr, EllipsoidNamed("Everest (India 1956)"), 295, 736, 257},
    {"Indian 1954 Thailand", "Indian Thailand", EllipsoidNamed("Everest (India 1830)"),
     217, 823, 299},
    {"Indian 1960 Vietnam (near 16N)", nullptr, EllipsoidNamed("Everest (India 1830)"),
     198, 881, 317},
    {"Israeli", "Israeli", EllipsoidNamed("Clarke 1880 Palestine"), -235, -85, 264},
    {"Ireland 1965", "Ireland 1965", EllipsoidNamed("Modified Airy"), 506, -122, 611},
    {"Liberia 1964", "Liberia 1964", EllipsoidNamed("Clarke 1880"), -90, 40, 88},
    {"Luzon Mindanao", "Luzon Mindanao", EllipsoidNamed("Clarke 1866"), -133, -79, -72},
    {"Luzon Philippines", "Luzon Philippines", EllipsoidNamed("Clarke 1866"), -133, -77, -51},
    {"NAD 27 Alaska", "NAD27 Alaska", EllipsoidNamed("Clarke 1866"), -5, 135, 172},
    {"NAD 27 Bahamas", "NAD27 Bahamas", EllipsoidNamed("Clarke 1866"), -4, 154, 178},
    {"NAD 27 Canada", "NAD27 Canada", EllipsoidNamed("Clarke 1866"), -10, 158, 187},
    {"NAD 27 Canal Zone", "NAD27 Canal Zone", EllipsoidNamed("Clarke 1866"), 0, 125, 201},
    {"NAD 27 Caribbean", "NAD27 Caribbean", EllipsoidNamed("Clarke 1866"), -7, 152, 178},
    {"NAD 27 Central", "NAD27 Central", EllipsoidNamed("Clarke 1866"), 0, 125, 194},
    {"NAD 27 CONUS", "NAD27 CONUS", EllipsoidNamed("Clarke 1866"), -8, 160, 176},
    {"NAD 27 Cuba", "NAD27 Cuba", EllipsoidNamed("Clarke 1866"), -9, 152, 178},
    {"NAD 27 Greenland", "NAD27 Greenland", EllipsoidNamed("Clarke 1866"), 11, 114, 195},
    {"NAD 27 Mexico", "NAD27 Mexico", EllipsoidNamed("Clarke 1866"), -12, 130, 190},
    {"NAD 27 San Salvador", "NAD27 San Salvador", EllipsoidNamed("Clarke 1866"), 1, 140, 165},
    {"NAD 83", "NAD83", EllipsoidNamed("GRS 80"), 0, 0, 0},
    {"Nahrwn Masirah Ilnd", "Nahrwn Masirah Ilnd", EllipsoidNamed("Clarke 1880"), -247, -148, 369},
    {"Nahrwn Saudi Arabia", "Nahrwn Saudi Arabia", EllipsoidNamed("Clarke 1880"), -231, -196, 482},
    {"Nahrwn United Arab", "Nahrwn United Arab", EllipsoidNamed("Clarke 1880"), -249, -156, 381},
    {"NGO 48", "NGO1948", EllipsoidNamed("Bessel 1841 (Norway)"), 315, -217, 528},
    {"Norsk", "Norsk", EllipsoidNamed("Bessel 1841 (Norway)"), 278, 93, 474},
    {"North Sahara 1959", nullptr, EllipsoidNamed("Clarke 1880"), -186, -93, 310},
    {"Oman", "Oman", EllipsoidNamed("Clarke 1880"), -346, -1, 224},
    {"Puerto Rico", "Puerto Rico", EllipsoidNamed("Clarke 1866"), 11, 72, -101},
    {"OSGB 36", "Ord Srvy Grt Britn", EllipsoidNamed("Airy 1830"), 375, -111, 431},
    {"Porto Santo 1936", nullptr, EllipsoidNamed("International 1924"), -499, -249, 314},
    {"Potsdam Rauenberg DHDN", "Potsdam Rauenberg DHDN", EllipsoidNamed("Bessel 1841"),
     606, 23, 413},
    {"Pulkovo 1942 (GOST R 51794-2001)", "Pulkovo 1942 (1)", EllipsoidNamed("Krasovsky 1940"),
     23.92f, -141.27f, -80.9f, 0, -0.35f, -0.82f, -1.2e-07f},
    {"Pulkovo 1942 Czechoslovakia", "Pulkovo 1942 CZH", EllipsoidNamed("Krasovsky 1940"),
     26, -121, -78},
    {"Pulkovo 1942 Albania", "Pulkovo 1942 ALB", EllipsoidNamed("Krasovsky 1940"), 24, -130, -92},
    {"Pulkovo 1942 Hungary", "Pulkovo 1942 HUN", EllipsoidNamed("Krasovsky 1940"), 28, -121, -77},
    {"Pulkovo 1942 Kazakhstan", "Pulkovo 1942 KAZ", EllipsoidNamed("Krasovsky 1940"),
     15, -130, -84},
    {"Pulkovo 1942 Latvia", "Pulkovo 1942 LAT", EllipsoidNamed("Krasovsky 1940"), 24, -124, -82},
    {"Pulkovo 1942 Poland", "Pulkovo 1942 POL", EllipsoidNamed("Krasovsky 1940"),
     23.74f, -123.83f, -81.81f},
    {"Pulkovo 1942 Romania", "Pulkovo 1942 ROM", EllipsoidNamed("Krasovsky 1940"), 28, -121, -77},
    {"Qatar National", "Qatar National", EllipsoidNamed("International 1924"), -128, -283, 22},
    {"Rijksdriehoeksmeting", "Rijksdriehoeksmeting", EllipsoidNamed("Bessel 1841"), 593, 26, 478},
    {"Rome 1940", "Rome 1940", EllipsoidNamed("International 1924"), -225, -65, 9},
    {"RT90", "RT 90", EllipsoidNamed("Bessel 1841"),
     414.10553f, 41.32655f, 603.0582f, 0.85511637f, -2.1413174f, 7.02273f},
    {"RD (Dutch)", nullptr, EllipsoidNamed("Bessel 1841"), 593, 26, 478},
    {"S-JTSK", "S-JTSK", EllipsoidNamed("Bessel 1841"), 589, 76, 480},
    {"South American 1969", "South American 1969", EllipsoidNamed("South American 1969"),
     -57, 1, -41},
    {"South Asia", "South Asia", EllipsoidNamed("Modified Fischer 1960"), 7, -10, -26},
    {"Tokyo", "Tokyo", EllipsoidNamed("Bessel 1841"), -128, 481, 664},
    {"WGS 72", "WGS 72", EllipsoidNamed("WGS 72"), 0, 0, 5},
    {"Yacare", "Yacare", EllipsoidNamed("International 1924"), -155, 171, 37},
    {"Zanderij", "Zanderij", EllipsoidNamed("International 1924"), -265, 120, -358},
};

}  // namespace trackmap
