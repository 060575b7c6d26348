/*
 * Runs XMLParser over short documents and compares the elements it hands out, its error text and
 * its line number. Parse pulls elements until NextElement returns false and flattens each with
 * Describe, so a table row can state a whole document as a list of strings. Other tests drive the
 * parser directly for what that form leaves out, such as paths, undecoded attributes and
 * instruction bodies.
 */
#include "framework/data/XMLParser.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace Veze
{
namespace
{

// One item in a compact form: kind, then token, then name=value pairs in document order.
std::wstring Describe(const XMLElement& e)
{
    // Indexed by mKind, so the order must match the values of the kind enum in XMLElement.
    static const wchar_t* kKinds[] = {L"?", L"start", L"end", L"text", L"pi", L"comment"};
    std::wstring out = kKinds[e.mKind];
    out += L" " + e.mToken;
    for (const auto& entry : e.mAttributeOrder)
        out += L" " + entry->first + L"=" + entry->second;
    return out;
}

struct ParseOutcome
{
    std::vector<std::wstring> items;
    std::wstring error;
    int line = 0;
};

ParseOutcome Parse(const std::wstring& text)
{
    XMLParser parser;
    parser.SetStringSource(text);
    ParseOutcome outcome;
    XMLElement element;
    while (parser.NextElement(&element))
        outcome.items.push_back(Describe(element));
    // NextElement returns false both at a normal end and on an error; HasFailed separates the two.
    outcome.error = parser.HasFailed() ? parser.GetErrorText() : L"";
    outcome.line = parser.GetCurrentLineNum();
    return outcome;
}

using Items = std::vector<std::wstring>;

TEST(XMLParserTest, ReadsTagsTextAndInstructions)
{
    // A self-closing tag yields a start and an end, even when the slash is the last character
    // inside the quotes, as in images/. Single quotes do not quote and stay in the value. Blanks
    // in text fold to one, except between double quotes, where tags are plain text too. An unknown
    // entity such as zz becomes a bare ampersand.
    struct Case
    {
        std::wstring text;
        Items items;
    } cases[] = {
        {L"<a x=\"1\" y='2'>hi</a>", {L"start a x=1 y='2'", L"text hi", L"end a"}},
        {L"<a x=\"1\"/><b/>", {L"start a x=1", L"end a", L"start b", L"end b"}},
        {L"<a x=\"1\" />", {L"start a x=1", L"end a"}},
        {L"<a x=images/>", {L"start a x=images", L"end a"}},
        {L"<a x=\"images/\">", {L"start a x=images", L"end a"}},
        {L"<a>   three   spaced\n\twords   </a>", {L"start a", L"text three spaced words", L"end a"}},
        {L"<a>say \"<b>  x\" now</a>", {L"start a", L"text say \"<b>  x\" now", L"end a"}},
        {L"<a flag b=\"\" c=d>", {L"start a flag= b= c=d"}},
        {L"<a x=1 x=2 y=3>", {L"start a x=2 y=3"}},
        {L"<a x= 1>", {L"start a x1="}},
        {L"<a x= \"1\">", {L"start a x=1"}},
        {L"<a x=\"1\"y=2>", {L"start a x=1y2"}},
        {L"<a>&lt;&amp;&gt;&quot;&apos;&nbsp;&cr;&zz;&</a>", {L"start a", L"text <&>\"' \n&&", L"end a"}},
        {L"<!-- one\n two --><a/>", {L"start a", L"end a"}},
        {L"<!DOCTYPE a>", {L"start !DOCTYPE a="}},
        {L"<?xml version=\"1.0\"?>", {L"pi xml"}},
        {L"<a x=\"\u0007\">", {L"start a x=\u0007"}},
    };
    for (const auto& c : cases)
    {
        const ParseOutcome outcome = Parse(c.text);
        EXPECT_EQ(outcome.error, L"") << c.text;
        EXPECT_EQ(outcome.items, c.items) << c.text;
    }
}

TEST(XMLParserTest, StopsAtTheFirstErrorWithItsLine)
{
    // An element left open is no error in itself, but text, a tag or a comment cut off by the end
    // is. An unclosed quote in text runs over the end tag, and U+0007 fails in text though a
    // quoted attribute accepts it.
    struct Case
    {
        std::wstring text;
        std::wstring error;
        int line;
    } cases[] = {
        {L"</a>", L"Unexpected End", 1},
        {L"<a>\n</b>", L"End 'b' Doesn't Match Start 'a'", 2},
        {L"<a\n", L"Unexpected End of File", 2},
        {L"<a>text", L"Unexpected End of File", 1},
        {L"<a>say \"unclosed</a>", L"Unexpected End of File", 1},
        {L"<!-- never\n\nclosed", L"Unexpected End of File", 3},
        {L"<a>\n1 > 0</a>", L"Unexpected '>'", 2},
        {L"<a <b>", L"Unexpected '<'", 1},
        {L"<a>\n\n\u0007</a>", L"Illegal Character", 3},
    };
    for (const auto& c : cases)
    {
        const ParseOutcome outcome = Parse(c.text);
        EXPECT_EQ(outcome.error, c.error) << c.text;
        EXPECT_EQ(outcome.line, c.line) << c.text;
    }
}

TEST(XMLParserTest, KeepsRawAndDecodedAttributesAndThePath)
{
    XMLParser parser;
    // The slash that ends v closes item, so it is missing from both the decoded and the raw value.
    parser.SetStringSource(std::wstring(L"<root><item w=\"a&amp;b\" v=\"&lt;/\"></root>"));
    XMLElement element;
    ASSERT_TRUE(parser.NextElement(&element));
    EXPECT_EQ(element.mPath, L"");
    ASSERT_TRUE(parser.NextElement(&element));
    EXPECT_EQ(element.mToken, L"item");
    EXPECT_EQ(element.mPath, L"root");
    EXPECT_EQ(element.mAttributes[L"v"], L"<");
    EXPECT_EQ(element.mAttributesEncoded[L"v"], L"&lt;");
    EXPECT_EQ(element.mAttributes[L"w"], L"a&b");
    EXPECT_EQ(element.mAttributesEncoded[L"w"], L"a&amp;b");
    ASSERT_EQ(element.mAttributeEncodedOrder.size(), 2u);
    EXPECT_EQ(element.mAttributeEncodedOrder[0]->second, L"a&amp;b");

    // The copy's order list must refer to the copy's own attributes, or clearing the original
    // would leave it dangling.
    const XMLElement copy = element;
    element.Clear();
    ASSERT_EQ(copy.mAttributeOrder.size(), 2u);
    EXPECT_EQ(copy.mAttributeOrder[1]->first, L"v");

    ASSERT_TRUE(parser.NextElement(&element));
    EXPECT_EQ(element.mKind, XMLElement::KIND_END_TAG);
    // A start tag's path names only its parents, while an end tag's path includes the element
    // itself: root, then root/item for the same item.
    EXPECT_EQ(element.mPath, L"root/item");
    ASSERT_TRUE(parser.NextElement(&element));
    EXPECT_EQ(element.mPath, L"root");
    EXPECT_FALSE(parser.NextElement(&element));
    EXPECT_FALSE(parser.HasFailed());
}

TEST(XMLParserTest, InstructionBodyStartsAtTheFirstBlank)
{
    XMLParser parser;
    parser.SetStringSource(std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    XMLElement element;
    ASSERT_TRUE(parser.NextElement(&element));
    EXPECT_EQ(element.mKind, XMLElement::KIND_INSTRUCTION);
    EXPECT_EQ(element.mToken, L"xml");
    EXPECT_EQ(element.mBody, L" version=\"1.0\" encoding=\"UTF-8\"");
}

TEST(XMLParserTest, ReadsFilesAndReportsMissingOnes)
{
    Veze::Test::TempDir dir;
    const std::string path = dir.File("doc.xml");
    // The byte order mark is skipped, the bytes C3 A9 decode to U+00E9, and the line feeds between
    // the tags yield no text element.
    Veze::Test::WriteFile(path, "\xEF\xBB\xBF<a>\n\n<b>caf\xC3\xA9</c>");
    XMLParser parser;
    ASSERT_TRUE(parser.OpenFile(path));
    XMLElement element;
    std::vector<std::wstring> items;
    while (parser.NextElement(&element))
        items.push_back(Describe(element));
    EXPECT_EQ(items, (Items{L"start a", L"start b", L"text caf\u00E9"}));
    EXPECT_EQ(parser.GetErrorText(), L"End 'c' Doesn't Match Start 'b'");
    EXPECT_EQ(parser.GetCurrentLineNum(), 3);
    EXPECT_EQ(parser.GetFileName(), path);

    XMLParser missing;
    EXPECT_FALSE(missing.OpenFile(dir.File("none.xml")));
    EXPECT_TRUE(missing.HasFailed());
    EXPECT_EQ(missing.GetErrorText(), StringToWString("Unable to open file " + dir.File("none.xml")));
    EXPECT_EQ(missing.GetCurrentLineNum(), 0);
    EXPECT_EQ(missing.GetFileName(), "");
}

} // namespace
} // namespace Veze
