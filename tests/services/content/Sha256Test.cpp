/*
 * Runs the incremental SHA-256 code over whole messages and over the same messages cut into
 * pieces, and expects the same digest however the input is split. Digest drives a fresh context
 * through begin, one hash call per piece and end; Hex turns its raw bytes into text that can be
 * compared and printed.
 */
#include "services/content/Sha256.h"

#include "tests/support/PatchArchiveWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// PIECE must not be zero, or the loop never advances on a non-empty message. The last call takes
// what is left: 65 bytes in pieces of 64 go in as 64 and 1. An empty message makes no hash call,
// so end directly follows begin.
std::string Digest(const std::string& message, size_t piece)
{
    sha256_ctx ctx;
    sha256_begin(&ctx);
    const auto* bytes = reinterpret_cast<const unsigned char*>(message.data());
    for (size_t done = 0; done < message.size(); done += piece)
        sha256_hash(bytes + done, std::min(piece, message.size() - done), &ctx);
    unsigned char digest[SHA256_DIGEST_SIZE];
    sha256_end(digest, &ctx);
    // The length is given because a digest may contain zero bytes.
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

std::string Hex(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes)
    {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

TEST(Sha256Test, PublishedDigests)
{
    EXPECT_EQ(Hex(Digest("", 64)), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Hex(Digest("abc", 64)), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Hex(Digest("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 64)),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

// Lengths around the padding boundary (55 fits one final block, 56 needs two) and around block
// edges, fed whole, one byte per call and in odd pieces, against OpenSSL.
TEST(Sha256Test, MatchesOpenSslForEverySplit)
{
    for (size_t length : {0u, 1u, 55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 1000u, 4099u})
    {
        std::string message(length, '\0');
        // Gives 7, 138, 13 and so on, with no value repeated within 256 bytes, so lost or
        // misplaced input alters the message.
        for (size_t i = 0; i < length; ++i)
            message[i] = char((i * 131 + 7) & 0xFF);
        const std::string expected = Veze::Test::Sha256Of(message);
        // The last size feeds everything in one call and stays above zero for length 0.
        for (size_t piece : {size_t(1), size_t(3), size_t(64), size_t(2048), length + 1})
            EXPECT_EQ(Hex(Digest(message, piece)), Hex(expected))
                << "length " << length << " piece " << piece;
    }
}

} // namespace
