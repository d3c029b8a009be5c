#pragma once
// The program's facts as plain text for the shell and for screen readers:
// one printer's screen, and the list of names. No escape sequence is ever
// written; code page 437 becomes UTF-8, or ASCII stand-ins.
#include <string>

#include "database/printer_table.h"

namespace scrivo::term {

enum class TextCharset { utf8, ascii };

// The printer screen of entry `entry` as the program draws it, without its
// menu line and without empty rows at its end, each row without trailing
// blanks.
std::string printer_screen_text(const PrinterTable& table, int entry, TextCharset charset);

// A name as a line of text, trailing blanks removed.
std::string printer_name_text(const PrinterTable& table, int entry, TextCharset charset);

}  // namespace scrivo::term
