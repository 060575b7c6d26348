// Joining path and URL parts for the content update.
#include "services/content/PathBuilder.h"

#include "framework/util/PathUtil.h"

namespace DynamicContent
{

PathBuilder& PathBuilder::operator+=(const std::string& component)
{
    mPath = *this + component;
    return *this;
}

std::string PathBuilder::operator+(const std::string& component) const
{
    return Veze::GetPathFrom(component, mPath);
}

std::string PathBuilder::ToStringWithTrailingSlash() const
{
    return Veze::AddTrailingSlash(mPath);
}

} // namespace DynamicContent
