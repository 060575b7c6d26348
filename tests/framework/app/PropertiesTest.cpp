/*
 * Checks the app's property tables, the loading of property documents into them, and the lookup of
 * resource paths in the bundle. The fixture points the global bundle directory at a temporary one.
 * Tests write documents there, load them through the app and read the values back, along with what
 * the load printed.
 */
#include "framework/platform/host/NativeServices.h"
#include "tests/framework/app/TestApp.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

class PropertiesTest : public testing::Test
{
protected:
    // Members are built before this body runs, so mApp exists before the host is reset and the
    // bundle redirected. The tests work because the bundle directory is looked up at load time.
    PropertiesTest()
    {
        Veze::Test::ResetHost();
        mOldBundle = GetHostServices().mBundleDir;
        GetHostServices().mBundleDir = mBundle.Path() + "/";
    }
    ~PropertiesTest() override { GetHostServices().mBundleDir = mOldBundle; }

    // Runs the load with standard output captured.
    bool Load(const std::string& name, bool required, bool checkSig, std::string* out)
    {
        // Only one capture of standard output can be open at a time, so nothing may return between
        // here and the call that ends it.
        testing::internal::CaptureStdout();
        const bool ok = mApp.LoadProperties(name, required, checkSig);
        *out = testing::internal::GetCapturedStdout();
        return ok;
    }

    Veze::Test::TempDir mBundle{"bundle"};
    Veze::Test::TempDir mDir{"properties"};
    Veze::Test::TestApp mApp{mDir.File("prefs")};
    std::string mOldBundle;
};

TEST_F(PropertiesTest, LookupsFallBackToTheirDefaultsAndSettersReplace)
{
    EXPECT_EQ(mApp.GetInteger("missing", 7), 7);
    mApp.SetInteger("missing", 3);
    EXPECT_EQ(mApp.GetInteger("missing", 7), 3);
    mApp.SetInteger("missing", 4);
    EXPECT_EQ(mApp.GetInteger("missing", 7), 4);
    EXPECT_EQ(mApp.GetInteger("Missing", 7), 7) << "names are case-sensitive";
    // Integers, strings and booleans are kept apart: the integer stored under this name is seen by
    // neither of the other two lookups.
    EXPECT_EQ(mApp.GetString("missing"), L"");
    EXPECT_EQ(mApp.GetString("missing", L"dflt"), L"dflt");
    EXPECT_TRUE(mApp.GetBoolean("missing", true));
    mApp.SetBoolean("missing", false);
    EXPECT_FALSE(mApp.GetBoolean("missing", true));
}

// A name that reads as a whole number also fills the localized table, where the first text stays:
// 87 keeps A there while the string property moves on to B. Title is not taken as number 0, so
// that lookup returns its default.
TEST_F(PropertiesTest, NumericStringNamesFillTheLocalizedTableOnce)
{
    mApp.SetString("87", L"A");
    mApp.SetString("87", L"B");
    mApp.SetString("Title", L"T");
    mApp.SetString("-4", L"N");
    EXPECT_EQ(mApp.GetString("87"), L"B");
    EXPECT_EQ(mApp.mLocalizedStrings.GetString(87, L"d"), L"A");
    EXPECT_EQ(mApp.mLocalizedStrings.GetString(-4, L"d"), L"N");
    EXPECT_EQ(mApp.mLocalizedStrings.GetString(0, L"d"), L"d");
}

TEST_F(PropertiesTest, LoadingFromTheBundle)
{
    // The document sits in the language directory but is asked for without it. Its string id 12 is
    // numeric and so reaches the localized table too.
    Veze::Test::WriteFile(mBundle.File("en.lproj/properties/default.xml"),
                          "<Properties><Integer id=\"Balls\">10</Integer><String id=\"12\">Twelve</String>"
                          "</Properties>");
    std::string out;
    EXPECT_TRUE(Load("properties/default.xml", true, false, &out));
    EXPECT_EQ(out, "");
    EXPECT_EQ(mApp.GetInteger("Balls", 0), 10);
    EXPECT_EQ(mApp.mLocalizedStrings.GetString(12, L""), L"Twelve");
    EXPECT_TRUE(mApp.LoadProperties());
}

TEST_F(PropertiesTest, MissingDocumentsFailOnlyWhenRequired)
{
    std::string out;
    EXPECT_TRUE(Load("properties/content.xml", false, false, &out));
    EXPECT_EQ(out, "");
    EXPECT_FALSE(Load("properties/content.xml", true, false, &out));
    // The printed message does not name the document that was asked for.
    EXPECT_EQ(out, "Unable to open properties file: \n");
}

TEST_F(PropertiesTest, SignatureChecksAlwaysFail)
{
    // The document exists and is well formed, so the checkSig argument alone makes this load fail.
    Veze::Test::WriteFile(mBundle.File("properties/default.xml"), "<Properties/>");
    std::string out;
    EXPECT_FALSE(Load("properties/default.xml", true, true, &out));
    EXPECT_EQ(out, "Signature check failed on '" + mBundle.File("properties/default.xml") + "'\n");
}

TEST_F(PropertiesTest, ParseErrorsArePrintedAndEarlierValuesStay)
{
    // Values are applied as they are parsed and are not rolled back: a is stored before b fails,
    // so a failed load can still have changed properties.
    Veze::Test::WriteFile(
        mBundle.File("properties/default.xml"),
        "<Properties><Integer id=\"a\">1</Integer><Integer id=\"b\">z</Integer></Properties>");
    std::string out;
    EXPECT_FALSE(Load("properties/default.xml", true, false, &out));
    EXPECT_EQ(out, "Invalid Integer Value: 'z' on Line 1\n");
    EXPECT_EQ(mApp.GetInteger("a", 0), 1);
}

TEST_F(PropertiesTest, ResourcePathsStayInsideTheBundle)
{
    // This file really exists outside the bundle, and the path below climbs out with ".." and down
    // into the last element of mDir's path.
    Veze::Test::WriteFile(mDir.File("secret.xml"), "<Properties/>");
    Veze::Test::WriteFile(mBundle.File("fr.lproj/levels/a.cfg"), "fr");
    Veze::Test::WriteFile(mBundle.File("en.lproj/levels/a.cfg"), "en");
    Veze::Test::WriteFile(mBundle.File("levels/b.cfg"), "plain");
    EXPECT_EQ(GetResourceDir("../" + mDir.Path().substr(mDir.Path().rfind('/') + 1) + "/secret.xml"), "");
    // One step down and two up also leaves the bundle.
    EXPECT_EQ(GetResourceDir("levels/../../x"), "");
    EXPECT_EQ(GetResourceDir("levels/a.cfg"), mBundle.File("en.lproj/levels/a.cfg"));
    GetHostServices().mLanguage = "fr";
    EXPECT_EQ(GetResourceDir("levels/a.cfg"), mBundle.File("fr.lproj/levels/a.cfg"));
    GetHostServices().mLanguage = "en";
    // A leading slash is accepted, and a file in no language directory is found at its plain path.
    EXPECT_EQ(GetResourceDir("/levels/b.cfg"), mBundle.File("levels/b.cfg"));
}

} // namespace
} // namespace Veze
