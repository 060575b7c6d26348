// Properties: tunable values by name in five tables, filled from XML properties documents; a
// string property whose name is a number is also a localized text.
#include "framework/app/VezeAppBase.h"

#include "framework/app/AppPropertyTables.h"
#include "framework/data/Buffer.h"
#include "framework/data/PropertiesParser.h"
#include "framework/platform/host/NativeServices.h"

namespace Veze
{

VezeString VezeAppBase::GetString(const std::string& name) const
{
    const auto it = mStringProperties.find(name);
    return it != mStringProperties.end() ? it->second : VezeString();
}

VezeString VezeAppBase::GetString(const std::string& name, const VezeString& defaultValue) const
{
    const auto it = mStringProperties.find(name);
    return it != mStringProperties.end() ? it->second : defaultValue;
}

// Answers a pointer to the table's own entry, not a copy, or null when the name is missing. This
// lets a caller tell a missing property from an empty one, which the one-argument GetString
// cannot. Do not keep the pointer across changes to the table.
const VezeString* VezeAppBase::FindStringProperty(const std::string& name) const
{
    const auto it = mStringProperties.find(name);
    return it != mStringProperties.end() ? &it->second : nullptr;
}

VezeString VezeAppBase::GetLocalizedString(int id, const VezeString& text) const
{
    return mLocalizedStrings.GetString(id, text);
}

// Looks only in the boolean table. The same name stored as an integer or a string is not
// converted, and the default is returned.
bool VezeAppBase::GetBoolean(const std::string& name, bool defaultValue) const
{
    const auto it = mBoolProperties.find(name);
    return it != mBoolProperties.end() ? it->second : defaultValue;
}

int VezeAppBase::GetInteger(const std::string& name, int defaultValue) const
{
    const auto it = mIntProperties.find(name);
    return it != mIntProperties.end() ? it->second : defaultValue;
}

void VezeAppBase::SetString(const std::string& name, const VezeString& value)
{
    mStringProperties[name] = value;
    int number = 0;
    // A name such as "123" also sets the localized text with id 123, so GetString and
    // GetLocalizedString can both reach the value. A name that is not a number stays in the string
    // table alone.
    if (StringToInt(name, number))
        mLocalizedStrings.SetString(number, value, false);
}

void VezeAppBase::SetBoolean(const std::string& name, bool value)
{
    mBoolProperties[name] = value;
}

void VezeAppBase::SetInteger(const std::string& name, int value)
{
    mIntProperties[name] = value;
}

void VezeAppBase::SetDouble(const std::string& name, double value)
{
    mDoubleProperties[name] = value;
}

bool VezeAppBase::LoadProperties()
{
    return LoadProperties("properties/default.xml", true, false);
}

bool VezeAppBase::CheckSignature(const Buffer& data, const std::string& fileName)
{
    return false;
}

// Reads the file from the resource folder, checks it if asked, and parses it into this object's
// tables through AppPropertyTables. Each failure that is reported shows a popup and answers false.
bool VezeAppBase::LoadProperties(const std::string& fileName, bool required, bool checkSig)
{
    const std::string path = GetResourceDir(fileName);
    Buffer buffer;
    if (!ReadBufferFromFile(path, &buffer, false))
    {
        // An optional file that cannot be read counts as success without a popup; a required one
        // gives the popup and false.
        if (required)
            Popup("Unable to open properties file: " + path);
        return !required;
    }
    // The check comes before parsing, so a refused file changes no property.
    if (checkSig && !CheckSignature(buffer, path))
    {
        Popup("Signature check failed on '" + path + "'");
        return false;
    }
    AppPropertyTables tables(this);
    PropertiesParser parser(&tables);
    const bool ok = parser.ParsePropertiesBuffer(buffer);
    if (!ok)
        Popup(WStringToString(parser.GetErrorText()));
    return ok;
}

} // namespace Veze
