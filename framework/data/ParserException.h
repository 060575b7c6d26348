// ParserException: raised by the value string parser and the configuration file parser when they
// are built to throw; carries the complete error text.
#pragma once

#include "framework/util/StringUtil.h"

#include <exception>

namespace Veze
{

class ParserException : public std::exception
{
public:
    explicit ParserException(const VezeString& text) : mText(text) {}

    VezeString mText;
};

} // namespace Veze
