#pragma once
// Key events of the simulated keyboard as short text, "+Ctrl +A -A -Ctrl", for test tables.

#include <string>
#include <vector>

#include "platform/platform.h"

namespace keyloom::test {

std::string describeKeyEvents(const std::vector<platform::KeyEvent>& events);

}  // namespace keyloom::test
