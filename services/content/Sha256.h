// SHA-256 (FIPS 180-2) behind a begin / hash / end interface: every file that a patch archive
// adds, changes or expects is checked against the 32-byte digest it records. Works on 32-bit
// words and needs no memory beyond the context.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t SHA256_DIGEST_SIZE = 32;
constexpr size_t SHA256_BLOCK_SIZE = 64;

struct sha256_ctx
{
    // Number of bytes hashed so far, low word first.
    uint32_t count[2];
    uint32_t hash[8];
    // The bytes of the current, incomplete block, in message order.
    uint32_t wbuf[16];
};

// Sets the count to 0 and the hash to the standard's initial value.
void sha256_begin(sha256_ctx* ctx);
// Adds LEN bytes; any split of a message into calls gives the same digest.
void sha256_hash(const unsigned char* data, size_t len, sha256_ctx* ctx);
// Pads the message and writes the digest, each hash word big-endian.
void sha256_end(unsigned char hval[SHA256_DIGEST_SIZE], sha256_ctx* ctx);
// Compresses the full block in wbuf into the hash.
void sha256_compile(sha256_ctx* ctx);
