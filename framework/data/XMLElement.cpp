/*
 * Copies and empties elements whose order lists hold iterators into their own attribute maps,
 * which a memberwise copy would leave pointing into the source.
 */
#include "framework/data/XMLElement.h"

namespace Veze
{
namespace
{

// TABLE must already hold the names in ORDER; a missing one would put end() in the list.
XMLElement::AttributeOrder Remap(const XMLElement::AttributeOrder& order, XMLElement::AttributeMap& table)
{
    XMLElement::AttributeOrder remapped;
    remapped.reserve(order.size());
    for (const auto& entry : order)
        remapped.push_back(table.find(entry->first));
    return remapped;
}

} // namespace

// The maps are declared before the order lists, so they are filled when Remap searches them.
XMLElement::XMLElement(const XMLElement& other)
    : mKind(other.mKind), mPath(other.mPath), mToken(other.mToken), mRawToken(other.mRawToken),
      mBody(other.mBody), mAttributes(other.mAttributes), mAttributesEncoded(other.mAttributesEncoded),
      mAttributeOrder(Remap(other.mAttributeOrder, mAttributes)),
      mAttributeEncodedOrder(Remap(other.mAttributeEncodedOrder, mAttributesEncoded))
{
}

XMLElement& XMLElement::operator=(const XMLElement& other)
{
    if (this != &other)
    {
        // Moving a map keeps its iterators valid, so the copy's lists can move along unchanged.
        XMLElement copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void XMLElement::Clear()
{
    mKind = KIND_NONE;
    mPath.clear();
    mToken.clear();
    mRawToken.clear();
    mBody.clear();
    mAttributeOrder.clear();
    mAttributeEncodedOrder.clear();
    mAttributes.clear();
    mAttributesEncoded.clear();
}

} // namespace Veze
