/*
 * Builds the text and the file name of a desktop entry that opens one macro. The Exec line is
 * encoded in layers: execArgument quotes single arguments, withPercentDoubled then treats the
 * whole line, and escapedValue comes last. A reader undoes these layers in reverse, so their order
 * must stay. Control characters that fitsInDesktopEntry rejects get no escape here and would be
 * written as they are.
 */
#include "core/triggers/desktop_entry.h"

namespace keyloom {
namespace {

constexpr std::string_view kReservedInExec = " \t\n\"'\\><~|&;$*?#()`";
// Inside quotes these four still need a backslash; the other reserved characters are covered by
// the quotes.
constexpr std::string_view kEscapedInQuotes = "\"`$\\";

// A value as the key file format stores it: backslashes, line breaks and tabs escaped, and a
// leading blank kept from being trimmed away.
std::string escapedValue(std::string_view value) {
    std::string escaped;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        switch (c) {
            case '\\':
                escaped += "\\\\";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\r':
                escaped += "\\r";
                break;
            case '\t':
                escaped += "\\t";
                break;
            case ' ':
                escaped += i == 0 ? "\\s" : " ";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// "%" introduces a field code everywhere on the Exec line, inside quotes too.
std::string withPercentDoubled(std::string_view line) {
    std::string doubled;
    for (const char c : line) {
        doubled += c;
        if (c == '%') {
            doubled += '%';
        }
    }
    return doubled;
}

bool placesInApplicationsOrAutostart(TShellFolder folder) {
    return folder == TShellFolder::sfStartMenu || folder == TShellFolder::sfPrograms ||
           folder == TShellFolder::sfFavorites || folder == TShellFolder::sfStartup;
}

}  // namespace

bool fitsInDesktopEntry(std::string_view text) {
    for (const char c : text) {
        // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and pass for control
        // characters.
        const auto code = static_cast<unsigned char>(c);
        if ((code < 0x20 && c != '\t' && c != '\n' && c != '\r') || code == 0x7f) {
            return false;
        }
    }
    return true;
}

std::string execArgument(std::string_view argument) {
    // An empty argument is quoted too, as "" keeps its place on the command line where nothing at
    // all would vanish.
    const bool plain =
        !argument.empty() && argument.find_first_of(kReservedInExec) == std::string_view::npos;
    if (plain) {
        return std::string(argument);
    }
    std::string quoted = "\"";
    for (const char c : argument) {
        if (kEscapedInQuotes.find(c) != std::string_view::npos) {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + '"';
}

std::string desktopEntryText(const ShortcutEntry& entry) {
    // For a macro named Mail the second argument becomes "/Open:\"Mail\"", and escapedValue later
    // doubles its backslashes to give "/Open:\\"Mail\\"".
    const std::string exec = execArgument(entry.program) + ' ' +
                             execArgument("/Open:\"" + entry.macroName + '"') + " /Close";
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" +
           escapedValue(entry.macroName) + "\nComment=" + escapedValue(entry.macroName) +
           "\nExec=" + escapedValue(withPercentDoubled(exec)) +
           "\nPath=" + escapedValue(entry.workingFolder) + "\nIcon=" + escapedValue(entry.icon) +
           "\nTerminal=false\n";
}

std::string shortcutFileName(TShellFolder folder, std::string_view macroName) {
    // A slash cannot be part of a file name, so the part after the last one is used: "Work/Mail"
    // gives "Mail".
    const std::size_t slash = macroName.rfind('/');
    const std::string_view part =
        slash == std::string_view::npos ? macroName : macroName.substr(slash + 1);
    // An empty name, or one ending in a slash, yields an empty result, which callers must take as
    // no file name.
    if (part.empty()) {
        return {};
    }
    const std::string prefix = placesInApplicationsOrAutostart(folder) ? "keyloom-" : "";
    return prefix + std::string(part) + ".desktop";
}

}  // namespace keyloom
