#pragma once

namespace scrivo {

struct Program;

// Shows the seven help pages from the first, asking between pages whether to
// go on; returns when the user declines or has answered under the last page.
// The last page and its prompt stay on screen, the cursor at column 0 of the
// status line; the caller redraws its own screen.
void run_help_pages(Program& program);

// Reads one key: "Y" or "y" is yes and is echoed at the cursor; any other key
// is no and echoes nothing. Either way the cursor then goes to column 0 of
// its row. The KeyClass plays no part.
bool ask_yes_no(Program& program);

}  // namespace scrivo
