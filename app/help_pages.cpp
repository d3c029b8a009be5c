#include "app/help_pages.h"

#include "app/program.h"

namespace scrivo {

// Placeholder until the help pages are built.
void run_help_pages(Program&) {}

}  // namespace scrivo
