#pragma once
// The well-known folders a shortcut file can be made in. The numbers are fixed: the Macro
// Assistant's shortcut choices and the list window's menu name folders by them.

namespace keyloom {

enum class TShellFolder {
    sfNone = 0,
    sfDesktop = 1,
    sfFavorites = 2,
    sfFonts = 3,
    sfPersonal = 4,
    sfPrograms = 5,
    sfRecent = 6,
    sfSendTo = 7,
    sfStartMenu = 8,
    sfStartup = 9,
    sfTemplates = 10,
};

}  // namespace keyloom
