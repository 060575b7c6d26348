// SHA-256 after the Secure Hash Standard: the count, the partial block and the padding are kept
// here; blocks are compressed by the crypto library. The block buffer keeps bytes in message
// order.
#include "services/content/Sha256.h"

// The library's one-call digest has no way to lend its block function to this interface; its
// low-level calls do, and stay available.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include <cstring>

namespace
{

constexpr uint32_t kInitialHash[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                      0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

unsigned char* BlockBytes(sha256_ctx* ctx)
{
    return reinterpret_cast<unsigned char*>(ctx->wbuf);
}

// Compresses whole blocks into the hash with the crypto library's block function, which uses
// the processor's SHA instructions where it has them. The library's context only lends its
// chaining value here: the count and the partial block stay in ours.
void CompressBlocks(sha256_ctx* ctx, const unsigned char* blocks, size_t count)
{
    if (count == 0)
        return;
    SHA256_CTX state;
    SHA256_Init(&state);
    std::memcpy(state.h, ctx->hash, sizeof ctx->hash);
    SHA256_Update(&state, blocks, count * SHA256_BLOCK_SIZE);
    std::memcpy(ctx->hash, state.h, sizeof ctx->hash);
}

} // namespace

void sha256_compile(sha256_ctx* ctx)
{
    CompressBlocks(ctx, BlockBytes(ctx), 1);
}

void sha256_begin(sha256_ctx* ctx)
{
    ctx->count[0] = 0;
    ctx->count[1] = 0;
    std::memcpy(ctx->hash, kInitialHash, sizeof kInitialHash);
}

void sha256_hash(const unsigned char* data, size_t len, sha256_ctx* ctx)
{
    size_t pos = ctx->count[0] & (SHA256_BLOCK_SIZE - 1);
    size_t space = SHA256_BLOCK_SIZE - pos;

    // The byte count is a 64-bit number kept in two words.
    const uint64_t total = ((uint64_t(ctx->count[1]) << 32) | ctx->count[0]) + len;
    ctx->count[0] = uint32_t(total);
    ctx->count[1] = uint32_t(total >> 32);

    // Fill and compress a partial block first, then whole blocks straight from the input.
    if (pos > 0 && len >= space)
    {
        std::memcpy(BlockBytes(ctx) + pos, data, space);
        data += space;
        len -= space;
        pos = 0;
        sha256_compile(ctx);
    }
    if (pos == 0)
    {
        const size_t blocks = len / SHA256_BLOCK_SIZE;
        CompressBlocks(ctx, data, blocks);
        data += blocks * SHA256_BLOCK_SIZE;
        len -= blocks * SHA256_BLOCK_SIZE;
    }
    if (len > 0)
        std::memcpy(BlockBytes(ctx) + pos, data, len);
}

void sha256_end(unsigned char hval[SHA256_DIGEST_SIZE], sha256_ctx* ctx)
{
    const uint64_t bits = ((uint64_t(ctx->count[1]) << 32) | ctx->count[0]) << 3;
    size_t pos = ctx->count[0] & (SHA256_BLOCK_SIZE - 1);
    unsigned char* block = BlockBytes(ctx);

    block[pos++] = 0x80;
    // No room for the 8-byte length: pad this block with zeros and start another.
    if (pos > SHA256_BLOCK_SIZE - 8)
    {
        std::memset(block + pos, 0, SHA256_BLOCK_SIZE - pos);
        sha256_compile(ctx);
        pos = 0;
    }
    std::memset(block + pos, 0, SHA256_BLOCK_SIZE - 8 - pos);
    for (int i = 0; i < 8; ++i)
        block[SHA256_BLOCK_SIZE - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
    sha256_compile(ctx);

    for (int i = 0; i < 8; ++i)
    {
        hval[4 * i] = static_cast<unsigned char>(ctx->hash[i] >> 24);
        hval[4 * i + 1] = static_cast<unsigned char>(ctx->hash[i] >> 16);
        hval[4 * i + 2] = static_cast<unsigned char>(ctx->hash[i] >> 8);
        hval[4 * i + 3] = static_cast<unsigned char>(ctx->hash[i]);
    }
}
