// The exception thrown by the resource manager's lookups that must succeed; it carries the
// manager's error text at the moment of the throw.
#pragma once

#include <exception>
#include <string>

namespace Veze
{

class ResourceManagerException : public std::exception
{
public:
    explicit ResourceManagerException(std::string message) : mMessage(std::move(message)) {}
    const char* what() const noexcept override { return mMessage.c_str(); }

    std::string mMessage;
};

} // namespace Veze
