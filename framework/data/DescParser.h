// DescParser: reads the framework's description language, a file of commands made of words,
// numbers, quoted strings, parenthesised lists and name=value pairs, with "#" comment lines and
// named values defined once and used later. A subclass executes the commands in HandleCommand.
#pragma once

#include "framework/data/EncodingParser.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Veze
{

class DataElement
{
public:
    explicit DataElement(bool isList) : mIsList(isList) {}
    virtual ~DataElement() = default;
    // A deep copy owned by the caller.
    virtual DataElement* Duplicate() const = 0;

    bool mIsList;

protected:
    DataElement(const DataElement&) = default;
    DataElement& operator=(const DataElement&) = default;
};

class SingleDataElement : public DataElement
{
public:
    SingleDataElement() : DataElement(false) {}
    explicit SingleDataElement(const std::wstring& text) : DataElement(false), mString(text) {}
    SingleDataElement(const SingleDataElement& other);
    SingleDataElement& operator=(const SingleDataElement&) = delete;
    DataElement* Duplicate() const override;

    // The text as written, quotes and backslashes included.
    std::wstring mString;
    // The value after "=" in a name=value pair.
    std::unique_ptr<DataElement> mValue;
};

class ListDataElement : public DataElement
{
public:
    ListDataElement() : DataElement(true) {}
    ListDataElement(const ListDataElement& other);
    ListDataElement& operator=(const ListDataElement& other);
    DataElement* Duplicate() const override;

    std::vector<std::unique_ptr<DataElement>> mElementVector;
};

class DescParser : public EncodingParser
{
public:
    enum CommandSeparator : int32_t
    {
        // A ";" outside quotes ends a command.
        CMDSEP_SEMICOLON = 1,
        // A line that does not begin with a blank starts a new command.
        CMDSEP_NO_INDENT = 2
    };

    // Lists nest at most this deep in one command.
    static constexpr int kMaxListDepth = 256;

    DescParser() = default;
    ~DescParser() override = default;

    // Records TEXT when no error is recorded yet; always false.
    virtual bool Error(const std::wstring& text);
    // The defined element of NAME (any letter case), still owned by the table, or none.
    virtual DataElement* Dereference(const std::wstring& name);
    // Executes one command: element 0 is the command word. False stops LoadDescriptor.
    virtual bool HandleCommand(const ListDataElement& command) = 0;
    // Reads the whole file and executes its commands in order.
    virtual bool LoadDescriptor(const std::string& path);

    bool ParseDescriptorLine(const std::wstring& text);
    bool ParseToList(const std::wstring& text, ListDataElement* list, bool expectListEnd, int* position);
    bool IsImmediate(const std::wstring& text);
    std::wstring Unquote(const std::wstring& text);
    bool GetValues(ListDataElement* source, ListDataElement* values);
    std::wstring DataElementToString(const DataElement* element, bool enclose);
    bool DataToString(DataElement* element, std::wstring* out);
    bool DataToInt(DataElement* element, int* out);
    bool DataToList(DataElement* element, ListDataElement* out);
    bool DataToStringVector(DataElement* element, std::vector<std::wstring>* out);
    bool DataToIntVector(DataElement* element, std::vector<int>* out);
    bool DataToDoubleVector(DataElement* element, std::vector<double>* out);

    const std::wstring& GetErrorText() const { return mError; }
    int32_t GetCurrentLineNum() const { return mCurrentLineNum; }
    const std::wstring& GetCurrentLine() const { return mCurrentLine; }

protected:
    int32_t mCmdSep = CMDSEP_SEMICOLON;
    std::wstring mError;
    int32_t mCurrentLineNum = 0;
    std::wstring mCurrentLine;
    // Upper-cased names; the subclass that fills the table owns and deletes the values.
    std::map<std::wstring, DataElement*> mDefineMap;

private:
    bool ReadCommands(bool* failed);
    bool UnresolvedName(const std::wstring& name);

    int mListDepth = 0;
};

} // namespace Veze
