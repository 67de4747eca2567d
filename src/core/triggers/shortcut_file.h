#pragma once
// Writes a shortcut file: its folder made when missing, the text written in full beside it
// and moved over any file of that name, and the file made executable (desktops start only
// launchers so marked). Any failure throws Error "Erreur en écriture.".

#include <filesystem>
#include <string>

#include "core/text/user_text.h"

namespace keyloom {

inline constexpr const char* kShortcutWriteError = UserText::noop("Erreur en écriture.");

void writeShortcutFile(const std::filesystem::path& file, const std::string& text);

}  // namespace keyloom
