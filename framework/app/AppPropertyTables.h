// The application object's property tables as the properties reader fills them, each value handed
// to the application object it was made for.
#pragma once

#include "framework/data/PropertyTables.h"

namespace Veze
{

class VezeAppBase;

class AppPropertyTables : public PropertyTables
{
public:
    // The application is not owned and must outlive the tables.
    explicit AppPropertyTables(VezeAppBase* app) : mApp(app) {}

    void SetString(const std::string& name, const VezeString& value) override;
    void SetBoolean(const std::string& name, bool value) override;
    void SetInteger(const std::string& name, int value) override;
    void SetDouble(const std::string& name, double value) override;
    void AddStringList(const std::string& name, std::list<std::string> list) override;

private:
    VezeAppBase* mApp;
};

} // namespace Veze
