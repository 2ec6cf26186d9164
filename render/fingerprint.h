#pragma once
// A cheap 64-bit fingerprint of raw bytes (FNV-1a, eight bytes at a time), for telling whether
// what is drawn changed: collisions between two real frames are not a practical concern.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vt {

class Fingerprint {
public:
    void bytes(const void* data, size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (; n >= 8; n -= 8, p += 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            mix(word);
        }
        if (n) {
            uint64_t word = 0;
            std::memcpy(&word, p, n);
            mix(word ^ (static_cast<uint64_t>(n) << 56));
        }
    }
    template <class T>
    Fingerprint& value(const T& v) {
        bytes(&v, sizeof v);
        return *this;
    }
    uint64_t result() const { return h_; }

private:
    void mix(uint64_t word) {
        h_ ^= word;
        h_ *= 1099511628211ull;
        h_ ^= h_ >> 29;
    }
    uint64_t h_ = 1469598103934665603ull;
};

}  // namespace vt
