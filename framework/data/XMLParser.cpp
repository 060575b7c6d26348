/*
 * Turns the characters of an encoding reader into XML items and tracks the path of open tags.
 * ReadItem is a state machine: the element's kind says what is being read, and TagState holds
 * quotes, pending blanks and the unfinished attribute. AddContent sends characters to the token, a
 * name or a value; CloseStartTag and CloseEndTag extend and shorten the path. Input is put back
 * for the '<' that ends a text and for the end tag made up for a self-closing element. A false
 * result from NextElement means the end of input or a failure recorded by Fail.
 */
#include "framework/data/XMLParser.h"

#include <cwctype>

namespace Veze
{
namespace
{

bool EndsWith(const VezeString& s, wchar_t c)
{
    return !s.empty() && s.back() == c;
}

// A repeated name gets the new value but keeps its first place in the order list. The name "/"
// enters the table without entering the order.
bool StoreAttribute(XMLElement::AttributeMap& table, XMLElement::AttributeOrder& order,
                    const VezeString& name, const VezeString& value)
{
    const auto [entry, inserted] = table.insert_or_assign(name, value);
    if (inserted && name != L"/")
        order.push_back(entry);
    return inserted;
}

} // namespace

// The local state of reading one item; it starts afresh for every item.
struct XMLParser::TagState
{
    bool pendingSpace = false;
    bool inQuotes = false;
    // Set by a closing quote and reset at '=', so that a value written as "" counts as present
    // although it is empty.
    bool quoted = false;
    bool inAttributes = false;
    bool inValue = false;
    VezeString name;
    VezeString value;
};

bool XMLParser::OpenFile(const std::string& path)
{
    if (!EncodingParser::OpenFile(path))
    {
        mLineNum = 0;
        Fail(L"Unable to open file " + StringToWString(path));
        return false;
    }
    mFileName = path;
    Init();
    return true;
}

void XMLParser::SetStringSource(const std::wstring& text)
{
    Init();
    EncodingParser::SetStringSource(text);
}

void XMLParser::SetStringSource(const std::string& text)
{
    Init();
    EncodingParser::SetStringSource(text);
}

void XMLParser::Init()
{
    mCurrentPath.clear();
    mErrorText.clear();
    mLineNum = 1;
    mHasFailed = false;
}

void XMLParser::Fail(const VezeString& text)
{
    mHasFailed = true;
    mErrorText = text;
}

bool XMLParser::AddAttribute(XMLElement* element, const VezeString& name, const VezeString& value)
{
    return StoreAttribute(element->mAttributes, element->mAttributeOrder, name, value);
}

bool XMLParser::AddAttributeEncoded(XMLElement* element, const VezeString& name, const VezeString& value)
{
    return StoreAttribute(element->mAttributesEncoded, element->mAttributeEncodedOrder, name, value);
}

bool XMLParser::NextElement(XMLElement* element)
{
    // Comments are read as items of their own and dropped, so reading starts again after one.
    for (;;)
    {
        if (!ReadItem(element))
            return false;
        if (element->mKind != XMLElement::KIND_COMMENT)
            return true;
    }
}

bool XMLParser::ReadItem(XMLElement* element)
{
    element->Clear();
    // Taken before the tag changes the path: in <a><b></b> the start of b carries "a" and its end
    // carries "a/b".
    element->mPath = mCurrentPath;
    TagState state;
    for (;;)
    {
        wchar_t c = 0;
        const GetCharResult result = GetChar(&c);
        if (result == GETCHAR_INVALID)
        {
            Fail(L"Illegal Character");
            return false;
        }
        if (result == GETCHAR_FAILURE)
        {
            Fail(L"Internal Error");
            return false;
        }
        if (result == GETCHAR_END)
        {
            // Input that ends between items, blanks included, is the normal end and records no
            // failure.
            if (element->mKind != XMLElement::KIND_NONE)
                Fail(L"Unexpected End of File");
            return false;
        }
        if (c == L'\n')
            ++mLineNum;

        const XMLElement::Kind kind = element->mKind;
        // Handled before quotes and brackets, which are plain characters inside a comment.
        if (kind == XMLElement::KIND_COMMENT)
        {
            VezeString& body = element->mBody;
            body.push_back(c);
            if (c == L'>' && body.size() >= 3 && body[body.size() - 2] == L'-' &&
                body[body.size() - 3] == L'-')
            {
                body.resize(body.size() - 3);
                break;
            }
            continue;
        }
        if (kind == XMLElement::KIND_INSTRUCTION)
        {
            // The target name runs up to the first white space; that character and all after it go
            // to the body. So <?xml version="1"?> gives the token xml and a body starting with a
            // space.
            VezeString& target = element->mBody.empty() && !std::iswspace(static_cast<wint_t>(c))
                                     ? element->mToken
                                     : element->mBody;
            target.push_back(c);
            if (c == L'>' && target.size() >= 2 && target[target.size() - 2] == L'?')
            {
                target.resize(target.size() - 2);
                break;
            }
            continue;
        }

        if (c == L'"')
        {
            // Between quotes, brackets and blanks are content, in a text as well as in a tag. The
            // quotes themselves are kept only in a text.
            state.inQuotes = !state.inQuotes;
            if (!state.inQuotes)
                state.quoted = true;
            if (kind == XMLElement::KIND_NONE || kind == XMLElement::KIND_TEXT)
                AddContent(element, state, c);
        }
        else if (state.inQuotes)
            AddContent(element, state, c);
        else if (c == L'<')
        {
            if (kind == XMLElement::KIND_TEXT)
            {
                // Puts the '<' back so that the next call starts its tag with it.
                PutChar(c);
                break;
            }
            if (kind != XMLElement::KIND_NONE)
            {
                Fail(L"Unexpected '<'");
                return false;
            }
            element->mKind = XMLElement::KIND_START_TAG;
        }
        else if (c == L'>')
        {
            if (kind == XMLElement::KIND_START_TAG)
            {
                CloseStartTag(element, state);
                break;
            }
            if (kind == XMLElement::KIND_END_TAG)
            {
                if (!CloseEndTag(element))
                    return false;
                break;
            }
            Fail(L"Unexpected '>'");
            return false;
        }
        else if (c == L'/' && kind == XMLElement::KIND_START_TAG && element->mToken.empty())
            element->mKind = XMLElement::KIND_END_TAG;
        else if (c == L'?' && kind == XMLElement::KIND_START_TAG && element->mToken.empty())
            element->mKind = XMLElement::KIND_INSTRUCTION;
        else if (std::iswspace(static_cast<wint_t>(c)))
        {
            // Blanks before the first content are dropped; later ones are only noted, so a run
            // shrinks to one separator and trailing ones disappear.
            if (!element->mToken.empty())
                state.pendingSpace = true;
        }
        else if (c <= 0x20)
        {
            Fail(L"Illegal Character");
            return false;
        }
        else
            AddContent(element, state, c);
    }
    // Decoding waits until the tag is closed, so the path and the matching of end tags use names
    // as written.
    element->mRawToken = element->mToken;
    element->mToken = XMLDecodeString(element->mToken);
    return true;
}

void XMLParser::AddContent(XMLElement* element, TagState& state, wchar_t c)
{
    if (element->mKind == XMLElement::KIND_NONE)
        element->mKind = XMLElement::KIND_TEXT;
    if (element->mKind != XMLElement::KIND_START_TAG)
    {
        if (state.pendingSpace)
        {
            element->mToken.push_back(L' ');
            state.pendingSpace = false;
        }
        element->mToken.push_back(c);
        return;
    }

    if (state.pendingSpace)
    {
        // The first blank in a start tag ends its name; later ones may end an attribute.
        if (!state.inAttributes)
        {
            state.inAttributes = true;
            state.inValue = false;
        }
        else if (!state.inQuotes)
        {
            // A blank ends an attribute when a bare name is not followed by '=' or when a value
            // has been given. In a = "1" b, the blank before '=' commits nothing, and the one
            // before b commits a with 1.
            if ((!state.inValue && c != L'=') || (state.inValue && (!state.value.empty() || state.quoted)))
                CommitAttribute(element, state);
            else
                state.inAttributes = true;
            state.inValue = false;
        }
        state.pendingSpace = false;
    }

    if (!state.inAttributes)
    {
        element->mToken.push_back(c);
        // Switches as soon as the token is complete, so no blank is needed after it; ReadItem then
        // collects the rest as the comment's body.
        if (element->mToken == L"!--")
            element->mKind = XMLElement::KIND_COMMENT;
    }
    else if (!state.inQuotes && c == L'=')
    {
        state.inValue = true;
        state.quoted = false;
    }
    else if (state.inValue)
        state.value.push_back(c);
    else
        state.name.push_back(c);
}

void XMLParser::CommitAttribute(XMLElement* element, TagState& state)
{
    // Stores the decoded pair and the pair as written in separate tables, then empties both
    // strings for the next attribute.
    AddAttribute(element, XMLDecodeString(state.name), XMLDecodeString(state.value));
    AddAttributeEncoded(element, state.name, state.value);
    state.name.clear();
    state.value.clear();
}

// The closing slash turns up in different places: in <a/> at the end of the token, in <a /> as an
// attribute name of its own, and in <a b="c"/> at the end of the value, which reads c/ until it is
// cut.
void XMLParser::CloseStartTag(XMLElement* element, TagState& state)
{
    bool empty = false;
    if (state.name == L"/")
        empty = true;
    else
    {
        bool committed = false;
        VezeString name;
        VezeString rawName;
        // The last attribute has no blank and further content after it, so AddContent has not
        // committed it yet.
        if (!state.name.empty())
        {
            name = XMLDecodeString(state.name);
            rawName = state.name;
            CommitAttribute(element, state);
            committed = true;
        }
        if (!committed)
        {
            if (EndsWith(element->mToken, L'/'))
            {
                element->mToken.pop_back();
                empty = true;
            }
        }
        else
        {
            // A slash written right after the last value closes the element at once.
            const VezeString decoded = element->mAttributes[name];
            if (EndsWith(decoded, L'/'))
            {
                // Storing under the same name again replaces the value without adding a second
                // order entry.
                AddAttribute(element, name, decoded.substr(0, decoded.size() - 1));
                empty = true;
            }
            const VezeString raw = element->mAttributesEncoded[rawName];
            if (EndsWith(raw, L'/'))
            {
                AddAttributeEncoded(element, rawName, raw.substr(0, raw.size() - 1));
                empty = true;
            }
        }
    }
    if (empty)
    {
        // Queues an end tag, so that a self-closing element yields a start and an end item like
        // <a></a>, and CloseEndTag takes its name off the path again. The slash must be off the
        // token by now, or the names would differ.
        PutString(L"</" + element->mToken + L">");
        state.name.clear();
    }
    if (!mCurrentPath.empty())
        mCurrentPath.push_back(L'/');
    mCurrentPath += element->mToken;
}

bool XMLParser::CloseEndTag(XMLElement* element)
{
    const size_t slash = mCurrentPath.rfind(L'/');
    // A path without a slash still has one open tag; only an empty path has none.
    if (slash == VezeString::npos && mCurrentPath.empty())
    {
        Fail(L"Unexpected End");
        return false;
    }
    const VezeString open = slash == VezeString::npos ? mCurrentPath : mCurrentPath.substr(slash + 1);
    if (open != element->mToken)
    {
        Fail(L"End '" + element->mToken + L"' Doesn't Match Start '" + open + L"'");
        return false;
    }
    // Removes the last name with its slash: "a/b" becomes "a", and "a" becomes empty. A mismatch
    // returns earlier and leaves the path as it was.
    mCurrentPath.erase(slash == VezeString::npos ? 0 : slash);
    return true;
}

} // namespace Veze
