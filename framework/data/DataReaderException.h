// The exception of the serialization library: every failed read of a binary stream (past the end,
// a short file, no source, a bad count or reference) throws it.
#pragma once

#include <exception>
#include <string>

namespace Veze
{

class DataReaderException : public std::exception
{
public:
    explicit DataReaderException(const std::wstring& message) : mMessage(message) {}

    const std::wstring& GetMessage() const { return mMessage; }

private:
    std::wstring mMessage;
};

} // namespace Veze
