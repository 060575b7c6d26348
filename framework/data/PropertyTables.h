// The tables a properties document fills: texts, lists of texts, switches, integers and decimals,
// each under its id. The properties reader writes into them; the application object's tables are
// reached through AppPropertyTables.
#pragma once

#include "framework/util/StringUtil.h"

#include <list>
#include <string>

namespace Veze
{

class PropertyTables
{
public:
    virtual ~PropertyTables() = default;
    virtual void SetString(const std::string& name, const VezeString& value) = 0;
    virtual void SetBoolean(const std::string& name, bool value) = 0;
    virtual void SetInteger(const std::string& name, int value) = 0;
    virtual void SetDouble(const std::string& name, double value) = 0;
    // Adds the list under the id; an id already present keeps its earlier list.
    virtual void AddStringList(const std::string& name, std::list<std::string> list) = 0;
};

} // namespace Veze
