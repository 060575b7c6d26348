// Copies of a few bytes, as the strings of small records are, made with inline moves instead of
// a library call; and the test that lets a record's adjacent members be copied together.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Veze
{

// Copies N bytes between buffers that do not overlap: up to 16 bytes as at most two pairs of
// fixed-size moves (overlapping in the middle), longer runs through memcpy.
inline void CopyShort(void* to, const void* from, size_t n)
{
    auto* out = static_cast<unsigned char*>(to);
    const auto* in = static_cast<const unsigned char*>(from);
    if (n > 16)
        std::memcpy(out, in, n);
    else if (n >= 8)
    {
        uint64_t head, tail;
        std::memcpy(&head, in, 8);
        std::memcpy(&tail, in + n - 8, 8);
        std::memcpy(out, &head, 8);
        std::memcpy(out + n - 8, &tail, 8);
    }
    else if (n >= 4)
    {
        uint32_t head, tail;
        std::memcpy(&head, in, 4);
        std::memcpy(&tail, in + n - 4, 4);
        std::memcpy(out, &head, 4);
        std::memcpy(out + n - 4, &tail, 4);
    }
    else if (n > 0)
    {
        out[0] = in[0];
        out[n / 2] = in[n / 2];
        out[n - 1] = in[n - 1];
    }
}

// Whether VALUES lie one after another, STRIDE bytes apart, as far as the compiler can tell where
// the call is inlined (the members of a record it has inlined): false whenever it cannot tell, so
// that a faster way for adjacent members costs nothing elsewhere.
template <size_t Stride, class... T> [[gnu::always_inline]] inline bool KnownToLieInARow(const T&... values)
{
    const char* const places[] = {reinterpret_cast<const char*>(&values)...};
    bool inARow = true;
    for (size_t i = 1; i < sizeof...(T); ++i)
        inARow = inARow && places[i] == places[0] + Stride * i;
    return __builtin_constant_p(inARow) && inARow;
}

} // namespace Veze
