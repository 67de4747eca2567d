/*
 * Turns the program's arguments into macro runs and a request to close. The cleaned parameters go
 * to DoCommandLine, which has wantedMacroName sort each into a name or a close switch and hands
 * every matching slot to the dispatcher. Closing is only noted in the shared ProgramState;
 * closeCheckPasses later weighs that flag against the finish status.
 */
#include "core/app/command_line.h"

#include "core/catalogue/macro_names.h"
#include "core/text/text.h"

namespace keyloom {
namespace {

// Both switches, "/CLOSE" and "/OPEN:", are six characters long, so one prefix length serves to
// recognise either and to cut the name off after the second.
constexpr std::size_t kSwitchLength = 6;
constexpr std::size_t kMaxNameChars = 150;

std::string switchOf(std::string_view parameter) {
    return text::asciiUpper(parameter.substr(0, std::min(parameter.size(), kSwitchLength)));
}

}  // namespace

std::vector<std::string> commandLineParameters(const std::vector<std::string_view>& arguments) {
    std::vector<std::string> parameters;
    for (const std::string_view argument : arguments) {
        std::string parameter;
        for (const char c : argument) {
            if (c != '"') {
                parameter += c;
            }
        }
        if (!parameter.empty()) {
            parameters.push_back(std::move(parameter));
        }
    }
    return parameters;
}

std::optional<std::string> wantedMacroName(std::string_view parameter) {
    // Only the prefix decides: "/close now" counts as /CLOSE, while "/OPEN" without its colon
    // falls through and is taken as a macro name.
    const std::string key = switchOf(parameter);
    if (key == "/CLOSE") {
        return std::nullopt;
    }
    if (key == "/OPEN:") {
        // The cut comes before the trim, so leading blanks use up part of the 150 characters.
        const std::string name = text::truncateUtf8(parameter.substr(kSwitchLength), kMaxNameChars);
        return text::asciiUpper(text::trimControl(name));
    }
    return text::asciiUpper(parameter);
}

void DoCommandLine(const std::vector<std::string>& parameters, const Catalogue& catalogue,
                   Dispatcher& dispatcher, Host& host, ProgramState& state) {
    // Clears a request left by an earlier command line.
    state.CloseRequested = false;
    for (const auto& parameter : parameters) {
        if (const auto wanted = wantedMacroName(parameter)) {
            // Resuming at *slot + 1 moves past the slot just run; without it the loop would find
            // the same one again.
            for (auto slot = nextSlotNamed(catalogue, *wanted, 1); slot;
                 slot = nextSlotNamed(catalogue, *wanted, *slot + 1)) {
                dispatcher.ProcessHotKey(*slot);
                host.processPendingEvents();
            }
        } else {
            state.CloseRequested = true;
        }
    }
}

InformationRequest informationRequest(const std::vector<std::string>& parameters,
                                      const Catalogue& catalogue) {
    if (parameters.size() != 1) {
        return InformationRequest::kNone;
    }
    const std::string& parameter = parameters.front();
    const InformationRequest request = parameter == "--help" || parameter == "-h"
                                           ? InformationRequest::kUsage
                                       : parameter == "--version" ? InformationRequest::kVersion
                                                                  : InformationRequest::kNone;
    if (request == InformationRequest::kNone) {
        return request;
    }
    // A macro that bears the switch's name wins, so the parameter still runs it.
    return nextSlotNamed(catalogue, parameter, 1) ? InformationRequest::kNone : request;
}

bool closeCheckPasses(const ProgramState& state) {
    return state.CloseRequested &&
           (state.FinishStatus == "True" || state.FinishStatus == "NoRecord");
}

}  // namespace keyloom
