#include "random_labels.h"

namespace trackmap::test {

namespace {
constexpr char kSeparators[] = " \t,;\"[]=()\r\n";
constexpr size_t kLongestLabel = 40;
}  // namespace

std::string RandomLabel(std::mt19937& random)
{
    std::uniform_int_distribution<size_t> length(0, kLongestLabel);
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<int> cyrillic(0xC0, 0xFF);
    std::uniform_int_distribution<int> high(0x80, 0xFF);
    std::uniform_int_distribution<int> latin('a', 'z');
    std::uniform_int_distribution<int> digit('0', '9');
    std::uniform_int_distribution<size_t> separator(0, sizeof kSeparators - 2);
    std::string label(length(random), ' ');
    for (char& c : label) {
        switch (kind(random)) {
        case 0: case 1: case 2: c = static_cast<char>(cyrillic(random)); break;
        case 3: c = static_cast<char>(random() % 2 ? 0xA8 : 0xB8); break;  // Ё ё
        case 4: c = static_cast<char>(high(random)); break;
        case 5: case 6: c = static_cast<char>(latin(random)); break;
        case 7: c = static_cast<char>(digit(random)); break;
        default: c = kSeparators[separator(random)]; break;
        }
    }
    return label;
}

RandomPosition RandomPlace(std::mt19937& random)
{
    std::uniform_real_distribution<double> lat(-90.0, 90.0);
    std::uniform_real_distribution<double> lng(-180.0, 180.0);
    return {lat(random), lng(random)};
}

}  // namespace trackmap::test
