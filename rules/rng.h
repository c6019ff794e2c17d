#pragma once
// The host's source of chance: the shuffle and the computer's fallback discard
// draw from it. The program seeds it from the system; tests seed it to pin a deal.
#include <cstdint>
#include <random>

class Rng {
  public:
    Rng() : engine_(std::random_device{}()) {}
    explicit Rng(std::uint32_t seed) : engine_(seed) {}
    void seed(std::uint32_t s) { engine_.seed(s); }
    // Uniform integer in lo..hi.
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine_); }

  private:
    std::mt19937 engine_;
};
