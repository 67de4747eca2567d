// Keyloom: a desktop macro recorder and player for X11 and Wayland (wlroots compositors).

#include <cstdio>
#include <string_view>

#include "core/app/command_line.h"
#include "core/catalogue/catalogue.h"
#include "ui/app/error_report.h"
#include "ui/app/keyloom_app.h"
#include "ui/app/paths.h"
#include "ui/app/shutdown.h"
#include "ui/app/translations.h"
#include "ui/desktop_choice.h"

namespace {

void printUsage(const std::string& folder) {
    std::printf(
        "Usage: keyloom [/OPEN:name | name]... [/CLOSE]\n"
        "Keeps a catalogue of macros in the tray and runs them by their hotkeys, their window\n"
        "triggers or their names on this command line.\n"
        "  /OPEN:name, name  run every macro of that name (letter case does not matter)\n"
        "  /CLOSE            end once a macro has finished\n"
        "  -h, --help        this text (when no macro has that name)\n"
        "  --version         the version (when no macro has that name)\n"
        "Files: the catalogue %smacros.ini, and beside it\n"
        "each macro's own .key or .dat file.\n"
        "Keyloom runs on an X11 display (DISPLAY) or, with WAYLAND_DISPLAY set, on a Wayland\n"
        "compositor built on wlroots (sway, Hyprland, river, labwc, Wayfire);\n"
        "KEYLOOM_DESKTOP=x11 or KEYLOOM_DESKTOP=wayland picks one.\n"
        "%s\n",
        folder.c_str(), keyloom::ui::describeDesktop().c_str());
}

// --help and --version are answered without touching any file, and without a display too (they
// say which desktop they found, connecting to it for a moment); true when one was.
bool answeredInformationRequest(const std::vector<std::string>& parameters) {
    const std::string folder = keyloom::ui::keyloomFolderPath();
    auto request = keyloom::InformationRequest::kNone;
    try {
        request =
            keyloom::informationRequest(parameters, keyloom::Catalogue(folder + "macros.ini"));
    } catch (const std::exception&) {
        // An unreadable catalogue names no macro here; the start would report it.
    }
    switch (request) {
        case keyloom::InformationRequest::kUsage:
            printUsage(folder);
            return true;
        case keyloom::InformationRequest::kVersion:
            std::printf("keyloom %s\n%s\n", KEYLOOM_VERSION,
                        keyloom::ui::describeDesktop().c_str());
            return true;
        case keyloom::InformationRequest::kNone:
            break;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> parameters =
        keyloom::commandLineParameters(std::vector<std::string_view>(argv + 1, argv + argc));
    if (answeredInformationRequest(parameters)) {
        return 0;
    }

    std::string error;
    keyloom::ui::DesktopChoice desktop = keyloom::ui::chooseDesktop(&error);
    if (!desktop.session) {
        std::fprintf(stderr, "keyloom: %s\n", error.c_str());
        return 1;
    }
    auto release = desktop.session->openInputRelease(&error);
    if (!release) {
        std::fprintf(stderr, "keyloom: %s\n", error.c_str());
        return 1;
    }
    keyloom::ui::endProcessOnSignals(std::move(release));

    // Qt takes options such as -style or -reverse out of its arguments: it gets none, so
    // every argument reaches the command line, and it uses the display connected to above.
    int qtArgc = 3;
    char platformOption[] = "-platform";
    char* qtArgv[] = {argv[0], platformOption, desktop.qtPlatform.data(), nullptr};
    keyloom::ui::KeyloomApplication app(qtArgc, qtArgv);
    keyloom::ui::installTranslations(app);
    // Desktops match the windows to the menu entry, and so to its name and icon, by this.
    QApplication::setDesktopFileName("keyloom");
    desktop.session->afterToolkitConnected();
    keyloom::ui::KeyloomApp keyloom(std::move(desktop.session), parameters);
    keyloom::ui::endProcessOnQuit(app, [&keyloom] { keyloom.endNow(); });
    keyloom.start();
    return QApplication::exec();
}
