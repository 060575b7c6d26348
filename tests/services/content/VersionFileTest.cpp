/*
 * Pins down how a line of the form "version,hours" is parsed, how two versions are ordered, when a
 * loaded file is old enough to make an update check due, and how path pieces are joined. Parsing
 * and loading share one rule: a line that is refused leaves the version and interval already held.
 * The age tests set the file's modification time and hand load the current time as a number, so no
 * result depends on the clock.
 */
#include "services/content/VersionFile.h"
#include "services/content/PathBuilder.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace
{

using DynamicContent::VersionFile;

// The version is kept as written, leading zeros included, while the hours become a decimal number:
// "024" gives 24. Blanks and repeated commas may separate the two. Text after the hours is ignored
// if a blank or comma comes first, so "1.0,24 extra" passes and "1.0,24x" does not.
TEST(VersionFileTest, ParsesVersionLines)
{
    const struct
    {
        const char* mLine;
        const char* mVersion;
        int mHours;
    } valid[] = {
        {"1.0.0.0,24", "1.0.0.0", 24},
        {"1.2 , ,7", "1.2", 7},
        {"1.0,24 extra", "1.0", 24},
        {"3,0\n", "3", 0},
        {"2.5 ,,12\r\n", "2.5", 12},
        {"10.20,5,junk", "10.20", 5},
        {"2147483647.0,2147483647", "2147483647.0", 2147483647},
        {"00000000003.1,024", "00000000003.1", 24},
    };
    for (const auto& test : valid)
    {
        VersionFile file("9", 99);
        EXPECT_TRUE(file.parseVersionInfo(test.mLine)) << test.mLine;
        EXPECT_EQ(file.getVersion(), test.mVersion);
        EXPECT_EQ(file.getUpdateInterval(), test.mHours);
    }
    // Numbers beyond 32 bits are refused, not wrapped.
    for (const char* line : {"1.0 24", "1..0,24", "1.,24", ".1,24", "1.0,", "1.0,24x", "", "a.0,24", "1.0;24",
                             "1.0,\xB1", "3000000000.0,24", "4294967297,24", "1.2147483648,24",
                             "1.0,2147483648", "1.0,99999999999999999999"})
    {
        // No half-parsed result may stick: "1.0," has a good version, yet the old "9" must stay
        // along with the 99 hours.
        VersionFile file("9", 99);
        EXPECT_FALSE(file.parseVersionInfo(line)) << line;
        EXPECT_EQ(file.getVersion(), "9");
        EXPECT_EQ(file.getUpdateInterval(), 99);
    }
}

// Numbers compare by value, so 1.10 is above 1.9 and 1.00 equals 1.0. Missing numbers count as
// zero: 1.0.1 is above 1.0, but 1.0.0 is not. Equal versions are not newer in either direction.
TEST(VersionFileTest, ComparesNumberByNumber)
{
    const struct
    {
        const char* mA;
        const char* mB;
        bool mNewer;
    } cases[] = {
        {"1.10", "1.9", true},
        {"1.9", "1.10", false},
        {"1.0.1", "1.0", true},
        {"1.0", "1.0.1", false},
        {"1.0", "1.00", false},
        {"1.00", "1.0", false},
        {"2", "1.9.9", true},
        {"", "1.0", false},
        {"1.0", "", true},
        {"1.0", "1.0", false},
        {"1.0.10", "1.0.9", true},
        {"1.0.0", "1.0", false},
        {"1.0", "1.0.0", false},
        // Numbers of any length compare without wrapping.
        {"4294967297", "1", true},
        {"1", "4294967297", false},
        {"99999999999999999999.1", "99999999999999999999.0", true},
    };
    for (const auto& test : cases)
        EXPECT_EQ(VersionFile(test.mA, 24) > VersionFile(test.mB, 24), test.mNewer)
            << test.mA << " > " << test.mB;
}

TEST(VersionFileTest, SetVersionKeepsTheInterval)
{
    VersionFile file("1.0.0.0", 24);
    file.setVersion("1.2.3");
    EXPECT_EQ(file.getVersion(), "1.2.3");
    EXPECT_EQ(file.getUpdateInterval(), 24);
    // A version that does not parse is refused and the last good one stays.
    file.setVersion("bad");
    EXPECT_EQ(file.getVersion(), "1.2.3");
}

class VersionFileAgeTest : public testing::Test
{
protected:
    // Writes the file with its modification time at MTIME.
    std::string Write(const std::string& line, int64_t mtime)
    {
        const std::string path = mDir.File("current.txt");
        Veze::Test::WriteFile(path, line);
        // The second entry is the modification time. It has to be set after the write, which would
        // otherwise leave the present time there.
        const timespec times[2] = {{time_t(mtime), 0}, {time_t(mtime), 0}};
        EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        return path;
    }

    Veze::Test::TempDir mDir{"version"};
};

// The check is due only when the age exceeds the interval: with 2 hours, 7200 seconds is not
// enough and 7201 is. One object goes through all the loads, so their order matters; the garbage
// line is judged by the 2 hours loaded before it.
TEST_F(VersionFileAgeTest, CheckIsDueOnceTheFileIsOlderThanTheInterval)
{
    const int64_t mtime = 1700000000;
    VersionFile file("1.0", 24);
    file.load(Write("1.5,0\n", mtime), mtime);
    EXPECT_EQ(file.getVersion(), "1.5");
    EXPECT_FALSE(file.updateCheckNeeded());
    file.load(Write("1.5,0\n", mtime), mtime + 1);
    EXPECT_TRUE(file.updateCheckNeeded());

    file.load(Write("1.6,2\n", mtime), mtime + 2 * 3600);
    EXPECT_FALSE(file.updateCheckNeeded());
    file.load(Write("1.6,2\n", mtime), mtime + 2 * 3600 + 1);
    EXPECT_TRUE(file.updateCheckNeeded());

    // An invalid line keeps version and interval but still ages the file.
    file.load(Write("garbage", mtime), mtime + 3600);
    EXPECT_EQ(file.getVersion(), "1.6");
    EXPECT_FALSE(file.updateCheckNeeded());

    // Intervals far beyond 32 bits of seconds do not wrap.
    file.load(Write("1.7,2000000\n", mtime), mtime + 1);
    EXPECT_FALSE(file.updateCheckNeeded());
}

TEST_F(VersionFileAgeTest, MissingFileChangesNothing)
{
    VersionFile file("1.0", 24);
    file.load(mDir.File("missing.txt"), 0);
    EXPECT_TRUE(file.updateCheckNeeded());
    EXPECT_EQ(file.getVersion(), "1.0");
}

// A slash is added only where the left part lacks one, and an empty builder gives neither a
// leading nor a trailing slash. The + operator leaves its builder unchanged, as the line after it
// shows.
TEST(PathBuilderTest, JoinsWithOneSlash)
{
    DynamicContent::PathBuilder url("https://example.test/updates/");
    url += "Gorvel";
    EXPECT_EQ(url.ToString(), "https://example.test/updates/Gorvel");
    EXPECT_EQ(url + "1.0.0.0", "https://example.test/updates/Gorvel/1.0.0.0");
    EXPECT_EQ(url.ToStringWithTrailingSlash(), "https://example.test/updates/Gorvel/");
    EXPECT_EQ(DynamicContent::PathBuilder().ToStringWithTrailingSlash(), "");
    DynamicContent::PathBuilder folder;
    folder += "/caches/";
    EXPECT_EQ(folder + "tmpcontent", "/caches/tmpcontent");
}

} // namespace
