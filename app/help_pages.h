#pragma once

namespace scrivo {

struct Program;

// Shows the seven help pages from the first, asking between pages whether to
// go on; returns when the user declines or has answered under the last page.
// The last page and its prompt stay on screen, the cursor at column 0 of the
// status line; the caller redraws its own screen.
void run_help_pages(Program& program);

// The prompt under a page: "(Y/N) N" on pages 1-6, "Press any key" under the last.
enum class Prompt { yes_no, any_key };

// Reads one key: "Y" or "y" is yes and is echoed at the cursor; any other key
// is no and echoes nothing. Either way the cursor then goes to column 0 of
// its row. The KeyClass plays no part. A click on the prompt's Y is "Y", on
// either N "N", anywhere on the last page's prompt a key; other pointer
// events are ignored.
bool ask_yes_no(Program& program, Prompt prompt = Prompt::yes_no);

}  // namespace scrivo
