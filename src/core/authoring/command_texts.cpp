/*
 * Builds the text of single commands from dialog fields by joining an opening, the field and ">>".
 * Only the window wait can refuse its input; the others accept whatever they are given, so an
 * empty count gives an empty count in the command.
 */
#include "core/authoring/command_texts.h"

#include "core/text/text.h"

namespace keyloom::authoring {
namespace {

std::string trimmed(std::string_view field) {
    return text::trimControl(field);
}

}  // namespace

std::string waitCommand(std::string_view timeField, Unit unit) {
    return (unit == Unit::kSeconds ? "<<SECS" : "<<MINS") + trimmed(timeField) + ">>";
}

std::string repeatCommand(std::string_view countField) {
    return "<<REP" + trimmed(countField) + ">>";
}

std::string inputBoxCommand(std::string_view titleField) {
    return "<<INPUT:" + trimmed(titleField) + ">>";
}

std::string executeCommand(std::string_view commandLine, std::string_view parameters,
                           std::string_view startIn) {
    std::string command = "<<EXECUTE:";
    // These fields are not trimmed, and both "~~" are written even when parameters or folder are
    // empty, so the three parts keep their places.
    command.append(commandLine).append("~~").append(parameters).append("~~").append(startIn);
    return command + ">>";
}

std::variant<std::string, WaitForWindowRefusal> waitForWindowCommand(std::string_view titleField,
                                                                     std::string_view timeField,
                                                                     Unit unit,
                                                                     std::string_view separator) {
    // The title is checked first, so when both fields are blank the title's message is the one
    // returned.
    if (titleField.empty()) {
        return WaitForWindowRefusal{WaitForWindowField::kTitle, kNoWindowTitle};
    }
    // Compared before trimming: three spaces are what an unfilled three-digit field displays.
    if (timeField == "   ") {
        return WaitForWindowRefusal{WaitForWindowField::kTime, kNoWaitTime};
    }
    std::string command = "<<LOOKFOR:" + trimmed(titleField);
    // Title " Mail ", time " 5 " and separator ";" in seconds give "<<LOOKFOR:Mail;SECS:5>>".
    command.append(separator).append(unit == Unit::kSeconds ? "SECS:" : "MINS:");
    return command + trimmed(timeField) + ">>";
}

}  // namespace keyloom::authoring
