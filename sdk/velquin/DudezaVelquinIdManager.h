// The back-end user ids of the installation: the anonymous id the back-end hands out for this
// device and the current id (the anonymous one, or that of a user logged in by an authenticator).
#pragma once

#include "sdk/core/DudezaComponent.h"
#include "sdk/core/DudezaError.h"

#include <memory>
#include <optional>
#include <string>

namespace Dudeza
{

inline constexpr const char* DUDEZA_VELQUIN_ID_MANAGER_COMPONENT_ID = "com.daraduvov.dudeza.velquinidmanager";

class DudezaVelquinIdManager : public DudezaComponent
{
public:
    // The registered id manager; null without an active core.
    static std::shared_ptr<DudezaVelquinIdManager> getComponent();

    std::string getComponentId() const override { return DUDEZA_VELQUIN_ID_MANAGER_COMPONENT_ID; }

    virtual std::optional<std::string> getVelquinId() = 0;
    virtual std::optional<std::string> getAnonymousVelquinId() = 0;
    virtual DudezaErrorPtr loginWithVelquinId(const std::optional<std::string>& velquinId,
                                              const std::optional<std::string>& authenticator) = 0;
    virtual DudezaErrorPtr logoutFromAuthenticator(const std::optional<std::string>& authenticator) = 0;
};

} // namespace Dudeza
