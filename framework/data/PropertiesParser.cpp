// The properties document reader.
#include "framework/data/PropertiesParser.h"

#include "framework/data/Buffer.h"
#include "framework/data/PropertyTables.h"
#include "framework/data/XMLElement.h"
#include "framework/data/XMLParser.h"

namespace Veze
{
namespace
{

// The "id" attribute, narrowed; the empty name when the element has none.
std::string ElementId(const XMLElement& element)
{
    const auto it = element.mAttributes.find(L"id");
    return it != element.mAttributes.end() ? WStringToString(it->second) : std::string();
}

// Parses the accepted words of a "Boolean" value (already upper-cased).
bool ParseBooleanWord(const VezeString& upper, bool* value)
{
    // Only whole upper-case words match, and the value is left untouched when none does.
    if (upper == L"1" || upper == L"YES" || upper == L"ON" || upper == L"TRUE")
        *value = true;
    else if (upper == L"0" || upper == L"NO" || upper == L"OFF" || upper == L"FALSE")
        *value = false;
    else
        return false;
    return true;
}

} // namespace

PropertiesParser::PropertiesParser(PropertyTables* tables) : mTables(tables) {}

// Defined here because the header only declares XMLParser, and the unique_ptr needs the complete
// type to delete it.
PropertiesParser::~PropertiesParser() = default;

bool PropertiesParser::ParsePropertiesFile(const std::string& path)
{
    mXMLParser = std::make_unique<XMLParser>();
    // The result of the open is not looked at here; DoParseProperties asks HasFailed before it
    // reads anything.
    mXMLParser->OpenFile(path);
    return DoParseProperties();
}

bool PropertiesParser::ParsePropertiesBuffer(const Buffer& buffer)
{
    mXMLParser = std::make_unique<XMLParser>();
    mXMLParser->SetStringSource(buffer.UTF8ToWideString());
    return DoParseProperties();
}

// Runs over the top level of the document. ParseProperties consumes a section together with its
// end tag, so several Properties sections may follow one another. Kinds other than start tags and
// text are passed over.
bool PropertiesParser::DoParseProperties()
{
    if (!mXMLParser->HasFailed())
    {
        XMLElement element;
        while (mXMLParser->NextElement(&element))
        {
            if (element.mKind == XMLElement::KIND_START_TAG)
            {
                if (element.mToken != L"Properties")
                {
                    Fail(L"Invalid Section '" + element.mToken + L"'");
                    break;
                }
                // False does not always mean that Fail was called: NextElement may have stopped.
                // The check after the loop asks the parser for its own error.
                if (!ParseProperties())
                    break;
            }
            else if (element.mKind == XMLElement::KIND_TEXT)
            {
                Fail(L"Element Not Expected '" + element.mToken + L"'");
                break;
            }
        }
    }
    // Must come before the reset, since Fail takes the line and file name from the parser. An
    // error recorded earlier is kept, because Fail ignores later ones.
    if (mXMLParser->HasFailed())
        Fail(mXMLParser->GetErrorText());
    mXMLParser.reset();
    return !mHasFailed;
}

// Entered just after the start tag of the section. The methods that read values consume the end
// tags of their own elements, so an end tag seen in this loop closes the section itself.
bool PropertiesParser::ParseProperties()
{
    XMLElement element;
    for (;;)
    {
        if (!mXMLParser->NextElement(&element))
            return false;
        if (element.mKind == XMLElement::KIND_START_TAG)
        {
            const VezeString name = element.mToken;
            if (name == L"StringArray")
            {
                // Filled completely before it goes to the tables, so an error inside the array
                // adds no partial list.
                std::list<std::string> list;
                if (!ParseStringArray(&list))
                    return false;
                // An id already present keeps its earlier list.
                mTables->AddStringList(ElementId(element), std::move(list));
                continue;
            }
            // Unknown names are refused before their content is read, which also means that the
            // last branch below can only be Double.
            if (name != L"String" && name != L"Boolean" && name != L"Integer" && name != L"Double")
            {
                Fail(L"Invalid Section '" + name + L"'");
                return false;
            }
            VezeString value;
            if (!ParseSingleElement(&value))
                return false;
            // ParseSingleElement reads into an element of its own, so this one still holds the
            // attributes of the start tag.
            const std::string id = ElementId(element);
            if (name == L"String")
            {
                mTables->SetString(id, value);
            }
            else if (name == L"Boolean")
            {
                // Upper-casing makes "yes" and "Yes" both match YES; the error text shows the
                // upper-cased form too.
                const VezeString upper = Upper(value);
                bool flag = false;
                if (!ParseBooleanWord(upper, &flag))
                {
                    Fail(L"Invalid Boolean Value: '" + upper + L"'");
                    return false;
                }
                mTables->SetBoolean(id, flag);
            }
            else if (name == L"Integer")
            {
                int number = 0;
                // Converted into a local first, so the table is touched only when the whole
                // conversion succeeds.
                if (!StringToInt(value, number))
                {
                    Fail(L"Invalid Integer Value: '" + value + L"'");
                    return false;
                }
                mTables->SetInteger(id, number);
            }
            else
            {
                double number = 0.0;
                if (!StringToDouble(value, number))
                {
                    Fail(L"Invalid Double Value: '" + value + L"'");
                    return false;
                }
                mTables->SetDouble(id, number);
            }
        }
        else if (element.mKind == XMLElement::KIND_TEXT)
        {
            Fail(L"Element Not Expected '" + element.mToken + L"'");
            return false;
        }
        else if (element.mKind == XMLElement::KIND_END_TAG)
        {
            return true;
        }
    }
}

// Entered after a start tag and left after its end tag. Nested elements are errors, so the first
// end tag must be the matching one. An element without text gives an empty string, which is a
// valid String but not a valid Boolean.
bool PropertiesParser::ParseSingleElement(VezeString* out)
{
    out->clear();
    XMLElement element;
    for (;;)
    {
        if (!mXMLParser->NextElement(&element))
            return false;
        switch (element.mKind)
        {
        case XMLElement::KIND_START_TAG:
            Fail(L"Unexpected Section: '" + element.mToken + L"'");
            return false;
        case XMLElement::KIND_TEXT:
            *out = element.mToken;
            // Leaves only the switch; the loop goes on until the end tag is consumed, as the
            // callers rely on.
            break;
        case XMLElement::KIND_END_TAG:
            return true;
        default:
            break;
        }
    }
}

// Works like ParseSingleElement one level up: the end tag of each String is consumed below, so the
// one seen here closes the array. Order and duplicates are kept, and an array without entries
// succeeds with an empty list.
bool PropertiesParser::ParseStringArray(std::list<std::string>* out)
{
    out->clear();
    XMLElement element;
    for (;;)
    {
        if (!mXMLParser->NextElement(&element))
            return false;
        switch (element.mKind)
        {
        case XMLElement::KIND_START_TAG:
        {
            if (element.mToken != L"String")
            {
                Fail(L"Invalid Section '" + element.mToken + L"'");
                return false;
            }
            VezeString value;
            if (!ParseSingleElement(&value))
                return false;
            // List entries are stored narrow, while single String values stay wide.
            out->push_back(WStringToString(value));
            break;
        }
        case XMLElement::KIND_TEXT:
            Fail(L"Element Not Expected '" + element.mToken + L"'");
            return false;
        case XMLElement::KIND_END_TAG:
            return true;
        default:
            break;
        }
    }
}

void PropertiesParser::Fail(const VezeString& text)
{
    // The first error wins, so callers further up may report again without hiding the original
    // cause.
    if (mHasFailed)
        return;
    mHasFailed = true;
    mErrorText = text;
    // Without a parser there is no position to add, and the bare text stands.
    if (mXMLParser == nullptr)
        return;
    if (mXMLParser->GetCurrentLineNum() > 0)
        mErrorText += StrFormat(L" on Line %d", mXMLParser->GetCurrentLineNum());
    if (!mXMLParser->GetFileName().empty())
        mErrorText += StrFormat(L" in File '%S'", StringToWString(mXMLParser->GetFileName()).c_str());
}

} // namespace Veze
