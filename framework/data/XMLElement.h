// XMLElement: one item read by the XML tokenizer (a start or end tag with its attributes, a run
// of text or a processing instruction). Owned by the caller and reused from call to call.
#pragma once

#include "framework/util/StringUtil.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Veze
{

class XMLElement
{
public:
    enum Kind : int32_t
    {
        KIND_NONE = 0,
        KIND_START_TAG = 1,
        KIND_END_TAG = 2,
        KIND_TEXT = 3,
        KIND_INSTRUCTION = 4,
        KIND_COMMENT = 5
    };

    using AttributeMap = std::map<VezeString, VezeString>;
    // Entries of an attribute table in the order their names first appeared in the document.
    using AttributeOrder = std::vector<AttributeMap::iterator>;

    XMLElement() = default;
    // A copy's order lists refer to the copy's own tables.
    XMLElement(const XMLElement& other);
    XMLElement& operator=(const XMLElement& other);
    XMLElement(XMLElement&&) = default;
    XMLElement& operator=(XMLElement&&) = default;

    void Clear();

    Kind mKind = KIND_NONE;
    VezeString mPath;
    VezeString mToken;
    VezeString mRawToken;
    VezeString mBody;
    AttributeMap mAttributes;
    AttributeMap mAttributesEncoded;
    AttributeOrder mAttributeOrder;
    AttributeOrder mAttributeEncodedOrder;
};

} // namespace Veze
