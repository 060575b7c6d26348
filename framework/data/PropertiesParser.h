// Reads an XML properties document into property tables (those of the application object): texts,
// lists of texts, switches, integers and decimals, each under its "id". A document is applied up
// to its first error; the error text says what and where.
#pragma once

#include "framework/util/StringUtil.h"

#include <list>
#include <memory>
#include <string>

namespace Veze
{

class Buffer;
class PropertyTables;
class XMLParser;

class PropertiesParser
{
public:
    // The tables are not owned and must outlive the parser.
    explicit PropertiesParser(PropertyTables* tables);
    virtual ~PropertiesParser();
    PropertiesParser(const PropertiesParser&) = delete;
    PropertiesParser& operator=(const PropertiesParser&) = delete;

    bool ParsePropertiesFile(const std::string& path);
    // The buffer's bytes are decoded as UTF-8.
    bool ParsePropertiesBuffer(const Buffer& buffer);
    VezeString GetErrorText() const { return mErrorText; }

protected:
    bool DoParseProperties();
    bool ParseProperties();
    bool ParseSingleElement(VezeString* out);
    bool ParseStringArray(std::list<std::string>* out);
    void Fail(const VezeString& text);

    PropertyTables* mTables;
    std::unique_ptr<XMLParser> mXMLParser;
    VezeString mErrorText;
    bool mHasFailed = false;
};

} // namespace Veze
