/*
 * Checks the exact bytes WriteConfigFile leaves on disk, and that it returns false when the parent
 * folder is missing.
 */
#include "tools/writers/ConfigFileWriter.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

TEST(ConfigFileWriterTest, WritesAMarkAndLittleEndianUnits)
{
    Veze::Test::TempDir dir;
    const std::string path = dir.File("out.cfg");
    ASSERT_TRUE(WriteConfigFile(path, L"A\u20AC" + std::wstring(1, static_cast<wchar_t>(0x1F600))));
    // U+1F600 becomes the pair D83D DE00, low bytes first; the length 10 keeps the zero bytes, and
    // the split literal stops A from extending \xFE.
    EXPECT_EQ(Veze::Test::ReadFile(path), std::string("\xFF\xFE"
                                                      "A\0\xAC\x20\x3D\xD8\x00\xDE",
                                                      10));
    EXPECT_FALSE(WriteConfigFile(dir.File("missing/out.cfg"), L"x"));
}

} // namespace
} // namespace Veze
