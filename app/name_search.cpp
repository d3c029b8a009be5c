#include "app/name_search.h"

#include "app/program.h"

namespace scrivo {

// Placeholder until the name search is built.
KeyHandler name_search(Program&, KeyCode) { return nullptr; }

}  // namespace scrivo
