#pragma once

// Arithmetic the finder does for every point, kept in the vector registers
// on every build: the 32-bit MinGW headers make std::fabs an x87
// instruction that goes through memory, and std::fmin and std::fmax calls.
namespace trackmap {

inline double Abs(double x) { return __builtin_fabs(x); }
inline double Min(double a, double b) { return b < a ? b : a; }
inline double Max(double a, double b) { return b > a ? b : a; }

}  // namespace trackmap
