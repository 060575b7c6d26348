// XMLParser: the pull tokenizer of the framework's small XML dialect. Each NextElement reads the
// next start tag, end tag, text run or processing instruction; comments are dropped. It checks
// that end tags match, counts lines and stops at the first syntax error with a fixed message.
#pragma once

#include "framework/data/EncodingParser.h"
#include "framework/data/XMLElement.h"

#include <string>

namespace Veze
{

class XMLParser : public EncodingParser
{
public:
    XMLParser() = default;
    ~XMLParser() override = default;

    // On failure the line becomes 0 and the error "Unable to open file " + path is recorded.
    bool OpenFile(const std::string& path) override;
    void SetStringSource(const std::wstring& text) override;
    // Reads the next item into ELEMENT. False at the clean end of the input (HasFailed false)
    // and after a failure.
    virtual bool NextElement(XMLElement* element);
    virtual void SetStringSource(const std::string& text);

    void Init();
    void Fail(const VezeString& text);
    bool HasFailed() const { return mHasFailed; }
    VezeString GetErrorText() const { return mErrorText; }
    int32_t GetCurrentLineNum() const { return mLineNum; }
    std::string GetFileName() const { return mFileName; }

    // Stores VALUE under NAME. A new name (other than "/") is appended to the order list and the
    // answer is true; a known name keeps its place, takes the new value and the answer is false.
    bool AddAttribute(XMLElement* element, const VezeString& name, const VezeString& value);
    bool AddAttributeEncoded(XMLElement* element, const VezeString& name, const VezeString& value);

private:
    struct TagState;

    bool ReadItem(XMLElement* element);
    void AddContent(XMLElement* element, TagState& state, wchar_t c);
    void CommitAttribute(XMLElement* element, TagState& state);
    void CloseStartTag(XMLElement* element, TagState& state);
    bool CloseEndTag(XMLElement* element);

    std::string mFileName;
    VezeString mErrorText;
    int32_t mLineNum = 0;
    bool mHasFailed = false;
    VezeString mCurrentPath;
};

} // namespace Veze
