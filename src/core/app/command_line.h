#pragma once
// The command line: /OPEN:name runs every slot of that name, a bare name likewise, /CLOSE ends
// the program once a macro has reported its end.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/host.h"
#include "core/playback/dispatcher.h"
#include "core/playback/program_state.h"

namespace keyloom {

// The program's arguments as parameters: the shell or launcher has split the line already, so
// only the double-quote characters inside each are dropped; one left empty names nothing and
// is skipped.
std::vector<std::string> commandLineParameters(const std::vector<std::string_view>& arguments);

// The upper-cased macro name a parameter asks for; nullopt for /CLOSE. After /OPEN: at most
// 150 characters, trimmed; otherwise the whole parameter.
std::optional<std::string> wantedMacroName(std::string_view parameter);

// Runs the macros the parameters name, in order, pumping events once after every macro it runs,
// and sets CloseRequested for a /CLOSE.
void DoCommandLine(const std::vector<std::string>& parameters, const Catalogue& catalogue,
                   Dispatcher& dispatcher, Host& host, ProgramState& state);

// --help (or -h) or --version alone on the command line, naming no macro, asks for the usage
// or the version instead of a start.
enum class InformationRequest { kNone, kUsage, kVersion };
InformationRequest informationRequest(const std::vector<std::string>& parameters,
                                      const Catalogue& catalogue);

// The close check: a /CLOSE was seen and a macro has reported its end.
bool closeCheckPasses(const ProgramState& state);

}  // namespace keyloom
