#pragma once

#include <random>
#include <string>

namespace trackmap::test {

// A label of up to 40 bytes drawn from what names really hold, and what
// breaks text formats: Latin and code page 1251 Cyrillic letters (Ё and ё
// included), digits, blanks, tabs, commas, semicolons, quotes, brackets,
// equals signs, CR and LF, and the other bytes from 0x80 up.
std::string RandomLabel(std::mt19937& random);

// A position anywhere on the earth.
struct RandomPosition {
    double lat;
    double lng;
};
RandomPosition RandomPlace(std::mt19937& random);

}  // namespace trackmap::test
