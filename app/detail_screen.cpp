#include "app/detail_screen.h"

#include "app/program.h"

namespace scrivo {

// Placeholder until the detail screen is built.
void open_detail_screen(Program&) {}

}  // namespace scrivo
