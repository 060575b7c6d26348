/*
 * Turns a descriptor file into commands and helps their handler read the arguments. LoadDescriptor
 * opens the file, ReadCommands gathers one command at a time in mCurrentLine, ParseDescriptorLine
 * has ParseToList build a tree of words and lists from it, and HandleCommand receives that tree.
 * Words stay as written, quotes included; it is GetValues and the DataTo methods that look names
 * up in mDefineMap and take quotes off. The first failure is kept in mError and ends the load.
 */
#include "framework/data/DescParser.h"

#include <cwctype>

namespace Veze
{
namespace
{

// The comma counts as a blank, so "a, b" and "a b" parse alike. ReadCommands drops carriage
// returns, so they need no place here.
bool IsSeparator(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L',';
}

} // namespace

// Copies the attached value as well, through Duplicate because it may be a word or a list; no
// value stays no value.
SingleDataElement::SingleDataElement(const SingleDataElement& other)
    : DataElement(other), mString(other.mString), mValue(other.mValue ? other.mValue->Duplicate() : nullptr)
{
}

// Copies through a base pointer without losing the real type. The caller owns the result.
DataElement* SingleDataElement::Duplicate() const
{
    return new SingleDataElement(*this);
}

ListDataElement::ListDataElement(const ListDataElement& other) : DataElement(other)
{
    *this = other;
}

// A deep copy: the two lists share no element afterwards.
ListDataElement& ListDataElement::operator=(const ListDataElement& other)
{
    // Without this test, clearing the vector would destroy the very elements about to be copied.
    if (this == &other)
        return *this;
    mElementVector.clear();
    for (const auto& element : other.mElementVector)
        mElementVector.emplace_back(element->Duplicate());
    return *this;
}

DataElement* ListDataElement::Duplicate() const
{
    return new ListDataElement(*this);
}

// Keeps only the first message, which is nearest the cause; later ones raised while unwinding are
// dropped. The result is false so that callers can report and fail in one return.
bool DescParser::Error(const std::wstring& text)
{
    if (mError.empty())
        mError = text;
    return false;
}

// The name is uppercased before the lookup, so definitions are found only under uppercase keys.
// The element still belongs to the definition: callers duplicate what they want to keep or change.
DataElement* DescParser::Dereference(const std::wstring& name)
{
    const auto found = mDefineMap.find(StringToUpper(name));
    return found == mDefineMap.end() ? nullptr : found->second;
}

bool DescParser::LoadDescriptor(const std::string& path)
{
    // ReadCommands tells by an empty mCurrentLine that no command has begun, so leftovers of an
    // earlier load must go first.
    mCurrentLineNum = 0;
    mError.clear();
    mCurrentLine.clear();
    if (!OpenFile(path))
        return Error(L"Unable to open file: " + StringToWString(path));
    bool failed = false;
    // There are two ways to fail: a false result for unreadable input, and the flag for a command
    // that was refused. Either way the file is closed below, and mError still holds the message.
    const bool ok = ReadCommands(&failed);
    mCurrentLine.clear();
    mCurrentLineNum = 0;
    CloseFile();
    return ok && !failed;
}

// Splits the file into commands and runs each; false on a character error, FAILED set when a
// command failed.
bool DescParser::ReadCommands(bool* failed)
{
    int32_t lineCounter = 0;
    bool atEnd = false;
    while (!atEnd && !EndOfFile())
    {
        // This state belongs to one command. After a semicolon, the rest of the line therefore
        // counts as a new line start, and a # there opens a comment.
        bool comment = false;
        bool lineStart = true;
        bool singleQuote = false;
        bool doubleQuote = false;
        bool backslash = false;
        bool blankStart = false;
        for (;;)
        {
            wchar_t c = 0;
            const GetCharResult result = GetChar(&c);
            if (result == GETCHAR_END)
            {
                atEnd = true;
                break;
            }
            if (result == GETCHAR_INVALID)
                return Error(L"Invalid Character");
            if (result != GETCHAR_OK)
                return Error(L"Internal Error");
            if (c == L'\r')
                continue;
            if (c == L'\n')
                ++lineCounter;
            if (lineStart)
            {
                if (c == L' ' || c == L'\t')
                {
                    blankStart = true;
                    continue;
                }
                if (c == L'\n')
                    continue;
                // With this separator, an unindented line ends the command before it, while
                // indented lines continue it. The character is put back to start the next command.
                // It cannot be a newline here, so no line is counted twice. An unindented # also
                // ends the command and is read again as a comment.
                if ((mCmdSep & CMDSEP_NO_INDENT) && !blankStart && !mCurrentLine.empty())
                {
                    PutChar(c);
                    break;
                }
                lineStart = false;
                // A # opens a comment only as the first non-blank character of a line; elsewhere
                // it is ordinary text.
                if (c == L'#')
                {
                    comment = true;
                    continue;
                }
            }
            else if (c == L'\n')
            {
                // The newline stays in the command as a separator between words of continued
                // lines. The newline that ends a comment is left out, since the one before the
                // comment was already stored.
                lineStart = true;
                blankStart = false;
                if (comment)
                    comment = false;
                else
                    mCurrentLine.push_back(c);
                continue;
            }
            if (comment)
                continue;
            // The backslash is held back until the next character is known, so that an escaped
            // quote does not close the string. Both are then stored, because ParseToList and
            // Unquote interpret the pair again.
            if ((singleQuote || doubleQuote) && !backslash && c == L'\\')
            {
                backslash = true;
                continue;
            }
            if (c == L'\'' && !doubleQuote && !backslash)
                singleQuote = !singleQuote;
            else if (c == L'"' && !singleQuote && !backslash)
                doubleQuote = !doubleQuote;
            else if (c == L';' && !singleQuote && !doubleQuote && (mCmdSep & CMDSEP_SEMICOLON))
                break;
            if (backslash)
            {
                mCurrentLine.push_back(L'\\');
                backslash = false;
            }
            if (mCurrentLine.empty())
                mCurrentLineNum = lineCounter + 1;
            mCurrentLine.push_back(c);
        }
        // The last command needs no terminator, as the end of the file also leads here. Blank
        // input and a lone semicolon leave nothing to run.
        if (!mCurrentLine.empty() && !ParseDescriptorLine(mCurrentLine))
        {
            *failed = true;
            return true;
        }
        mCurrentLine.clear();
    }
    return true;
}

// Text without any word succeeds and does nothing. Otherwise the first element must be a word, and
// HandleCommand gets the list with its names still unresolved.
bool DescParser::ParseDescriptorLine(const std::wstring& text)
{
    ListDataElement list;
    if (!ParseToList(text, &list, false, nullptr))
        return false;
    if (list.mElementVector.empty())
        return true;
    if (list.mElementVector[0]->mIsList)
        return Error(L"Missing Command");
    return HandleCommand(list);
}

// Calls itself for each nested list. POSITION is shared with the caller, so that after the closing
// parenthesis the outer call goes on right behind it; null means starting at the beginning.
bool DescParser::ParseToList(const std::wstring& text, ListDataElement* list, bool expectListEnd,
                             int* position)
{
    int localPosition = 0;
    int& pos = position != nullptr ? *position : localPosition;
    bool singleQuote = false;
    bool doubleQuote = false;
    bool backslash = false;
    bool wordEnded = false;
    // BUILDING is the word that receives characters, WAITING the word whose value comes next after
    // an equals sign. Both point at heap elements owned by the tree, so they stay valid when a
    // vector grows.
    SingleDataElement* building = nullptr;
    SingleDataElement* waiting = nullptr;

    const auto add = [&](wchar_t c)
    {
        if (building == nullptr)
        {
            auto element = std::make_unique<SingleDataElement>();
            building = element.get();
            if (waiting != nullptr)
            {
                waiting->mValue = std::move(element);
                waiting = nullptr;
            }
            else
                list->mElementVector.push_back(std::move(element));
        }
        if (backslash)
        {
            building->mString.push_back(L'\\');
            backslash = false;
        }
        building->mString.push_back(c);
    };
    // A separator only marks the word as ended; it is let go when the next one starts. In "A = 1"
    // the blank leaves A in BUILDING, the equals sign moves it to WAITING, and the 1 then becomes
    // its value. In "A B" the B becomes a new list element.
    const auto finishWord = [&]()
    {
        if (wordEnded)
        {
            building = nullptr;
            wordEnded = false;
        }
    };

    for (;;)
    {
        if (pos < 0 || static_cast<size_t>(pos) >= text.size())
        {
            if (singleQuote)
                return Error(L"Unterminated Single Quotes");
            if (doubleQuote)
                return Error(L"Unterminated Double Quotes");
            if (expectListEnd)
                return Error(L"Unterminated List");
            return true;
        }
        const wchar_t c = text[static_cast<size_t>(pos++)];
        // An escaped character is plain text: it cannot close a quote, separate words or open a
        // list.
        if (backslash)
        {
            add(c);
            continue;
        }
        if (c == L'\'' && !doubleQuote)
            singleQuote = !singleQuote;
        else if (c == L'"' && !singleQuote)
            doubleQuote = !doubleQuote;

        if (c == L'\\')
            backslash = true;
        else if (singleQuote || doubleQuote)
        {
            finishWord();
            add(c);
        }
        else if (c == L')')
            return expectListEnd ? true : Error(L"Unexpected List End");
        else if (c == L'(')
        {
            // In "X (a)" and "X=(a)" the word has ended and is let go here; in "X(a)" it is still
            // open, which is an error.
            finishWord();
            if (building != nullptr)
                return Error(L"Unexpected List Start");
            // Each nested list is one more recursive call, so this limit also bounds the stack.
            if (mListDepth >= kMaxListDepth)
                return Error(L"Lists nested too deep");
            auto sublist = std::make_unique<ListDataElement>();
            ++mListDepth;
            const bool ok = ParseToList(text, sublist.get(), true, &pos);
            // Lowered before the result is checked, so that a failed parse does not leave the
            // depth raised for the next one.
            --mListDepth;
            if (!ok)
                return false;
            if (waiting != nullptr)
            {
                waiting->mValue = std::move(sublist);
                waiting = nullptr;
            }
            else
                list->mElementVector.push_back(std::move(sublist));
        }
        else if (c == L'=')
        {
            if (building != nullptr)
                waiting = building;
            wordEnded = true;
        }
        else if (!IsSeparator(c))
        {
            finishWord();
            add(c);
        }
        else if (building != nullptr && !building->mString.empty())
            wordEnded = true;
    }
}

// Only the first character decides: a digit, a sign or a quote means the text stands for itself
// and is not looked up as a name.
bool DescParser::IsImmediate(const std::wstring& text)
{
    if (text.empty())
        return false;
    const wchar_t c = text[0];
    return (c >= L'0' && c <= L'9') || c == L'-' || c == L'+' || c == L'\'' || c == L'"';
}

// Text that does not start with a quote is returned unchanged. Inside quotes, a backslash yields
// the next character as it is (\n gives n), and a doubled quote yields one: "a""b" gives a"b.
std::wstring DescParser::Unquote(const std::wstring& text)
{
    if (text.empty() || (text[0] != L'\'' && text[0] != L'"'))
        return text;
    const wchar_t quote = text[0];
    std::wstring out;
    bool afterQuote = true;
    const size_t last = text.size() - 1;
    for (size_t i = 1; i < last; ++i)
    {
        const wchar_t c = text[i];
        if (c == L'\\')
        {
            afterQuote = false;
            if (++i < last)
                out.push_back(text[i]);
        }
        else if (c == quote)
        {
            if (afterQuote)
                out.push_back(c);
            afterQuote = true;
        }
        else
        {
            out.push_back(c);
            afterQuote = false;
        }
    }
    return out;
}

bool DescParser::UnresolvedName(const std::wstring& name)
{
    return Error(L"Unable to Dereference \"" + name + L"\"");
}

// Resolves a list into a new one, nested lists included. A name standing for a list adds that list
// as one nested element. An undefined name fails the whole call, and VALUES may then be partly
// filled. SOURCE and VALUES must differ, as VALUES is cleared first.
bool DescParser::GetValues(ListDataElement* source, ListDataElement* values)
{
    values->mElementVector.clear();
    for (const auto& element : source->mElementVector)
    {
        if (element->mIsList)
        {
            auto sublist = std::make_unique<ListDataElement>();
            if (!GetValues(static_cast<ListDataElement*>(element.get()), sublist.get()))
                return false;
            values->mElementVector.push_back(std::move(sublist));
            continue;
        }
        const std::wstring& text = static_cast<SingleDataElement*>(element.get())->mString;
        if (text.empty())
            continue;
        if (text[0] == L'\'' || text[0] == L'"')
            values->mElementVector.push_back(std::make_unique<SingleDataElement>(Unquote(text)));
        else if (IsImmediate(text))
            values->mElementVector.push_back(std::make_unique<SingleDataElement>(text));
        else if (DataElement* defined = Dereference(text))
            values->mElementVector.emplace_back(defined->Duplicate());
        else
            return UnresolvedName(text);
    }
    return true;
}

// With ENCLOSE, a list of a and a nested list of b and c gives "(a, (b, c))"; without it, "a b c",
// where the nesting is lost. Names and quotes appear as stored.
std::wstring DescParser::DataElementToString(const DataElement* element, bool enclose)
{
    if (!element->mIsList)
    {
        const auto* single = static_cast<const SingleDataElement*>(element);
        std::wstring text = single->mString;
        if (single->mValue)
            text += L"=" + DataElementToString(single->mValue.get(), enclose);
        return text;
    }
    const auto* list = static_cast<const ListDataElement*>(element);
    std::wstring text = enclose ? L"(" : L"";
    for (size_t i = 0; i < list->mElementVector.size(); ++i)
    {
        if (i > 0)
            text += enclose ? L", " : L" ";
        text += DataElementToString(list->mElementVector[i].get(), enclose);
    }
    if (enclose)
        text += L")";
    return text;
}

// Fails for a list, a word with an attached value, or a name that stands for a list. Unlike in
// GetValues, an undefined name is no error but yields its own text.
bool DescParser::DataToString(DataElement* element, std::wstring* out)
{
    out->clear();
    if (element->mIsList)
        return false;
    const auto* single = static_cast<SingleDataElement*>(element);
    if (single->mValue)
        return false;
    // The lookup uses the text with its quotes still on, so quoting a word keeps it from matching
    // a plain name.
    const DataElement* defined = Dereference(single->mString);
    if (defined == nullptr)
        *out = Unquote(single->mString);
    else if (!defined->mIsList)
        *out = Unquote(static_cast<const SingleDataElement*>(defined)->mString);
    else
        return false;
    return true;
}

bool DescParser::DataToInt(DataElement* element, int* out)
{
    *out = 0;
    std::wstring text;
    return DataToString(element, &text) && StringToInt(text, *out);
}

// A written list is resolved element by element; a named one is copied as it is stored. A word
// that names no list fails without recording an error.
bool DescParser::DataToList(DataElement* element, ListDataElement* out)
{
    if (element->mIsList)
        return GetValues(static_cast<ListDataElement*>(element), out);
    const DataElement* defined = Dereference(static_cast<SingleDataElement*>(element)->mString);
    if (defined == nullptr || !defined->mIsList)
        return false;
    *out = *static_cast<const ListDataElement*>(defined);
    return true;
}

bool DescParser::DataToStringVector(DataElement* element, std::vector<std::wstring>* out)
{
    out->clear();
    ListDataElement resolved;
    // A named list is read in place from its definition; only a written list needs RESOLVED to
    // hold its values.
    const ListDataElement* list = &resolved;
    if (!element->mIsList)
    {
        const std::wstring& name = static_cast<SingleDataElement*>(element)->mString;
        const DataElement* defined = Dereference(name);
        if (defined == nullptr)
            return UnresolvedName(name);
        if (!defined->mIsList)
            return false;
        list = static_cast<const ListDataElement*>(defined);
    }
    else if (!GetValues(static_cast<ListDataElement*>(element), &resolved))
        return false;
    for (const auto& item : list->mElementVector)
    {
        if (item->mIsList)
        {
            out->clear();
            return false;
        }
        out->push_back(static_cast<const SingleDataElement*>(item.get())->mString);
    }
    return true;
}

// Nothing is converted until all texts are resolved. If a text then fails to convert, OUT keeps
// the numbers before it, so callers must go by the result.
bool DescParser::DataToIntVector(DataElement* element, std::vector<int>* out)
{
    out->clear();
    std::vector<std::wstring> texts;
    if (!DataToStringVector(element, &texts))
        return false;
    for (const auto& text : texts)
    {
        int value = 0;
        if (!StringToInt(text, value))
            return false;
        out->push_back(value);
    }
    return true;
}

// Works as DataToIntVector does, including what OUT holds after a failed conversion.
bool DescParser::DataToDoubleVector(DataElement* element, std::vector<double>* out)
{
    out->clear();
    std::vector<std::wstring> texts;
    if (!DataToStringVector(element, &texts))
        return false;
    for (const auto& text : texts)
    {
        double value = 0;
        if (!StringToDouble(text, value))
            return false;
        out->push_back(value);
    }
    return true;
}

} // namespace Veze
