// Glint hash: 64-bit FNV-1a, the one hash of the engine, the game and its tools — the keys of
// named schedules, the scene hash of the engine's demo and the state hashes that prove two runs
// of a level alike.
//
// Depends on: nothing but the standard library.
//
// Design decisions:
// - bytes() is FNV-1a as published, one octet at a time. word() folds a whole 64-bit value in
//   one step (FNV-1a over words): eight times cheaper for the game's state hashes, which mix
//   hundreds of numbers a frame and are compared only with each other.
// - A hash is a value: copy it to branch a chain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace glint {

class Fnv1a {
  public:
    static constexpr uint64_t kOffsetBasis = 1469598103934665603ull;
    static constexpr uint64_t kPrime = 1099511628211ull;

    // Mixes n bytes, one at a time.
    Fnv1a& bytes(const void* data, size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h_ = (h_ ^ b[i]) * kPrime;
        return *this;
    }
    Fnv1a& text(std::string_view s) { return bytes(s.data(), s.size()); }
    // Mixes a whole 64-bit word in one step.
    Fnv1a& word(int64_t v) {
        h_ = (h_ ^ static_cast<uint64_t>(v)) * kPrime;
        return *this;
    }
    uint64_t value() const { return h_; }

  private:
    uint64_t h_ = kOffsetBasis;
};

}  // namespace glint
