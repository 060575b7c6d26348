// The base class of the framework's fonts. Text drawing and measuring belong to the font classes
// built on it; the resource manager only owns fonts and deletes them.
#pragma once

namespace Veze
{

class Font
{
public:
    Font() = default;
    Font(const Font&) = default;
    Font& operator=(const Font&) = default;
    virtual ~Font() = default;
};

} // namespace Veze
