// Hands the values of a properties document to the application object's tables.
#include "framework/app/AppPropertyTables.h"

#include "framework/app/VezeAppBase.h"

namespace Veze
{

void AppPropertyTables::SetString(const std::string& name, const VezeString& value)
{
    mApp->SetString(name, value);
}

void AppPropertyTables::SetBoolean(const std::string& name, bool value)
{
    mApp->SetBoolean(name, value);
}

void AppPropertyTables::SetInteger(const std::string& name, int value)
{
    mApp->SetInteger(name, value);
}

void AppPropertyTables::SetDouble(const std::string& name, double value)
{
    mApp->SetDouble(name, value);
}

void AppPropertyTables::AddStringList(const std::string& name, std::list<std::string> list)
{
    // The list arrives by value and is moved on, so its strings are not copied again here. Unlike
    // the four setters, which go through the application's own methods, this writes straight into
    // its member table.
    mApp->mStringVectorProperties.emplace(name, std::move(list));
}

} // namespace Veze
