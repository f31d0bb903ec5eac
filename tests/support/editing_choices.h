// Where the choices of a random editing session come from: a fixed seed's sequence for the tests, or
// the bytes of a fuzzer's input. Header only, so that a fuzz target can use it without the test
// support library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>

namespace editing_choices {

class Choices {
   public:
    virtual ~Choices() = default;
    // A number from 0 to bound - 1 (bound at least 1).
    virtual uint32_t Next(uint32_t bound) = 0;
    // True once the source has nothing more to give; the session then ends.
    virtual bool UsedUp() const = 0;
};

// A fixed seed's sequence, never used up.
class SeededChoices : public Choices {
   public:
    explicit SeededChoices(uint32_t seed) : generator_(seed) {}
    uint32_t Next(uint32_t bound) override { return static_cast<uint32_t>(generator_() % bound); }
    bool UsedUp() const override { return false; }

   private:
    std::mt19937 generator_;
};

// The bytes of a fuzzer's input, one for each choice below 257, two for a larger one; 0 past the end.
class ByteChoices : public Choices {
   public:
    ByteChoices(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint32_t Next(uint32_t bound) override {
        uint32_t value = 0;
        for (int i = 0; i < (bound > 256 ? 2 : 1); ++i)
            value = value * 256 + (at_ < size_ ? data_[at_++] : 0);
        return value % bound;
    }
    bool UsedUp() const override { return at_ >= size_; }

   private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace editing_choices
