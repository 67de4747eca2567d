#pragma once
// Loading an advanced macro's ".key" file.

#include <string>

namespace keyloom {

// The script as the interpreter gets it: the file's lines (CR, LF or CR LF end a line, a NUL
// ends the text), each followed by CR LF. UTF-8, or Windows-1252 when the file is not valid
// UTF-8. Throws Error "Cannot open file <path>".
std::u32string loadScriptFile(const std::string& path);

}  // namespace keyloom
