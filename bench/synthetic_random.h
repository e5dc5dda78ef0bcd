#pragma once

#include <cstdint>

namespace trackmap::bench {

// The same numbers from the same seed on every platform and library: a
// generator of our own (splitmix64) instead of <random>'s distributions,
// whose results the standard leaves to each implementation.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}

    uint64_t Next()
    {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // [0, 1) with 53 random bits.
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Uniform(double low, double high) { return low + (high - low) * Uniform(); }
    int Below(int count) { return static_cast<int>(Uniform() * count); }
    bool Chance(double probability) { return Uniform() < probability; }

    // Approximately normal with mean 0 and deviation 1, bounded to +-6: the
    // sum of twelve uniforms needs no library function whose last bit could
    // differ between platforms.
    double Gaussian()
    {
        double sum = 0.0;
        for (int i = 0; i < 12; ++i)
            sum += Uniform();
        return sum - 6.0;
    }

private:
    uint64_t state_;
};

}  // namespace trackmap::bench
