#pragma once

namespace scrivo {

struct Program;

// Shows the seven help pages from the first, asking between pages whether to go on.
void run_help_pages(Program& program);

}  // namespace scrivo
