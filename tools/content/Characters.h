// The character catalogue: for each of the eleven characters a portrait strip of five turning
// poses, its two masks (the face around the eyes, and the eye sockets) and the catalogue
// "characters.cfg" that names them with the eye centres, powers and texts; plus the pupil image.
#pragma once

#include <string>

namespace Veze::Content
{

// Writes everything below root + "characters/" + prefix; false with the reason in error.
bool WriteCharacters(const std::string& root, const std::string& prefix, std::string* error);

} // namespace Veze::Content
