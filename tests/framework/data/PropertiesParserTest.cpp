/*
 * Feeds XML property documents to PropertiesParser and checks what reaches the application object.
 * The parser writes through AppPropertyTables, which points at mApp, so a test parses first and
 * then queries mApp by id. Each call to Parse uses a new parser on the same tables, so values from
 * one document are still there for the next within a test. The file test drives the parser
 * directly, since it checks errors that carry a path.
 */
#include "framework/data/PropertiesParser.h"
#include "framework/app/AppPropertyTables.h"
#include "framework/app/VezeAppBase.h"
#include "framework/data/Buffer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

class PropertiesParserTest : public testing::Test
{
protected:
    // Parses the text as a buffer; answers the error text, empty on success.
    std::wstring Parse(const std::string& text)
    {
        Buffer buffer;
        buffer.SetData(reinterpret_cast<const unsigned char*>(text.data()),
                       static_cast<int32_t>(text.size()));
        PropertiesParser parser(&mTables);
        return parser.ParsePropertiesBuffer(buffer) ? std::wstring() : parser.GetErrorText();
    }

    // Members are destroyed in reverse order, so declaring mApp first lets it outlive the tables
    // that hold its address.
    VezeAppBase mApp;
    AppPropertyTables mTables{&mApp};
};

TEST_F(PropertiesParserTest, EveryValueKindReachesItsTable)
{
    // The input has no byte order mark, yet C3 A9 must arrive as one character. Surrounding spaces
    // are trimmed, entities decoded, and Boolean words matched in any letter case. A second
    // Properties section in the same text is read as well.
    const std::wstring error =
        Parse("<?xml version=\"1.0\"?>\n"
              "<!-- tunables -->\n"
              "<Properties>\n"
              "  <String id=\"Title\">  Caf\xC3\xA9 &amp; more </String>\n"
              "  <String id=\"Blank\"></String>\n"
              "  <Boolean id=\"a\">yes</Boolean><Boolean id=\"b\">On</Boolean>\n"
              "  <Boolean id=\"c\">TRUE</Boolean><Boolean id=\"d\">off</Boolean>\n"
              "  <Integer id=\"Lives\"> 3 </Integer><Integer id=\"Neg\">-12</Integer>\n"
              "  <Double id=\"Speed\">1.25</Double>\n"
              "  <StringArray id=\"Names\"><String>one</String><String>tw\xC3\xB6</String>"
              "</StringArray>\n"
              "  <String>no id</String>\n"
              "</Properties>\n"
              "<Properties><Integer id=\"Second\">2</Integer></Properties>\n");
    EXPECT_EQ(error, L"");
    EXPECT_EQ(mApp.GetString("Title"), L"Caf\u00E9 & more");
    // An empty element still creates an entry, so the default is not used.
    EXPECT_EQ(mApp.GetString("Blank", L"default"), L"");
    EXPECT_EQ(mApp.GetString(""), L"no id");
    EXPECT_TRUE(mApp.GetBoolean("a", false));
    EXPECT_TRUE(mApp.GetBoolean("b", false));
    EXPECT_TRUE(mApp.GetBoolean("c", false));
    EXPECT_FALSE(mApp.GetBoolean("d", true));
    EXPECT_EQ(mApp.GetInteger("Lives", 0), 3);
    EXPECT_EQ(mApp.GetInteger("Neg", 0), -12);
    EXPECT_EQ(mApp.mDoubleProperties["Speed"], 1.25);
    // String arrays hold narrow UTF-8 text, so the accented letter stays as the two bytes C3 B6,
    // unlike the wide Title.
    EXPECT_EQ(mApp.mStringVectorProperties["Names"], (std::list<std::string>{"one", "tw\xC3\xB6"}));
    EXPECT_EQ(mApp.GetInteger("Second", 0), 2);
}

TEST_F(PropertiesParserTest, NumericStringIdsBecomeLocalizedTextsOnce)
{
    EXPECT_EQ(Parse("<Properties><String id=\"87\">Hello</String><String id=\"Title\">T</String>"
                    "<StringArray id=\"L\"><String>first</String></StringArray></Properties>"),
              L"");
    // This second document meets the entries of the first. The plain string property 87 is
    // overwritten, but the localized text under the number 87 and the string array L both keep
    // what came first.
    EXPECT_EQ(Parse("<Properties><String id=\"87\">Bonjour</String>"
                    "<StringArray id=\"L\"><String>second</String></StringArray></Properties>"),
              L"");
    EXPECT_EQ(mApp.GetString("87"), L"Bonjour");
    EXPECT_EQ(mApp.mLocalizedStrings.GetString(87, L"default"), L"Hello");
    EXPECT_EQ(mApp.mStringVectorProperties["L"], std::list<std::string>{"first"});
}

TEST_F(PropertiesParserTest, ErrorsNameTheFaultAndKeepWhatCameBefore)
{
    // Boolean text is put in upper case before it is compared, which is why the message shows
    // MAYBE for maybe. Properties is valid only at the top level, so the nested one is refused
    // with its own line, 2.
    struct Case
    {
        const char* text;
        const wchar_t* error;
    } cases[] = {
        {"<Properties><Boolean id=\"x\">2</Boolean></Properties>", L"Invalid Boolean Value: '2' on Line 1"},
        {"<Properties><Boolean id=\"x\">maybe</Boolean></Properties>",
         L"Invalid Boolean Value: 'MAYBE' on Line 1"},
        {"<Properties><Integer id=\"x\">1.5</Integer></Properties>",
         L"Invalid Integer Value: '1.5' on Line 1"},
        {"<Properties><Double id=\"x\">fast</Double></Properties>",
         L"Invalid Double Value: 'fast' on Line 1"},
        {"<Properties>\n<Properties></Properties></Properties>", L"Invalid Section 'Properties' on Line 2"},
        {"<Settings></Settings>", L"Invalid Section 'Settings' on Line 1"},
        {"<Properties>loose text</Properties>", L"Element Not Expected 'loose text' on Line 1"},
        {"<Properties><StringArray id=\"a\">loose</StringArray></Properties>",
         L"Element Not Expected 'loose' on Line 1"},
        {"<Properties><StringArray id=\"a\"><Integer>1</Integer></StringArray></Properties>",
         L"Invalid Section 'Integer' on Line 1"},
        {"<Properties><String id=\"a\"><b/></String></Properties>", L"Unexpected Section: 'b' on Line 1"},
        {"top text<Properties></Properties>", L"Element Not Expected 'top text' on Line 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.text), c.error) << c.text;

    // Parsing stops at the first bad value: kept is already stored, bad fails, and after is not
    // reached, so its lookup gives the default 0.
    EXPECT_NE(Parse("<Properties><Integer id=\"kept\">4</Integer><Integer id=\"bad\">x</Integer>"
                    "<Integer id=\"after\">5</Integer></Properties>"),
              L"");
    EXPECT_EQ(mApp.GetInteger("kept", 0), 4);
    EXPECT_EQ(mApp.GetInteger("after", 0), 0);
}

TEST_F(PropertiesParserTest, EmptyDocumentsSucceed)
{
    // Neither an empty buffer nor a document without a Properties section is an error; both store
    // nothing.
    EXPECT_EQ(Parse(""), L"");
    EXPECT_EQ(Parse("<?xml version=\"1.0\"?><!-- nothing -->"), L"");
    EXPECT_TRUE(mApp.mStringProperties.empty());
}

TEST_F(PropertiesParserTest, FileErrorsCarryTheLineAndTheFile)
{
    Veze::Test::TempDir dir("properties");
    const std::string path = dir.File("broken.xml");
    Veze::Test::WriteFile(path, "<Properties>\n\n\n\n\n\n<String id=\"a\">x</Strin>\n</Properties>\n");
    PropertiesParser parser(&mTables);
    EXPECT_FALSE(parser.ParsePropertiesFile(path));
    const std::wstring error = parser.GetErrorText();
    // Only the end of the message is compared, so the wording of the XML fault itself may vary.
    EXPECT_NE(error.find(L" on Line 7 in File '" + StringToWString(path) + L"'"), std::wstring::npos)
        << error;

    PropertiesParser missing(&mTables);
    EXPECT_FALSE(missing.ParsePropertiesFile(dir.File("none.xml")));
    // Nothing was read, so this message has the path but no line number.
    EXPECT_EQ(missing.GetErrorText(), L"Unable to open file " + StringToWString(dir.File("none.xml")));
}

} // namespace
} // namespace Veze
