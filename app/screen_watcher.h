#pragma once
// What the program shows, told to a back end that follows it (a window's
// title, a page's address and title). Back ends with no use for it pass none.

namespace scrivo {

enum class Showing { list, printer, help };

class ScreenWatcher {
public:
    virtual ~ScreenWatcher() = default;
    // Called before each wait for a key; `printer` is the entry shown on the
    // printer screen (-1 elsewhere).
    virtual void showing(Showing screen, int printer) = 0;
};

}  // namespace scrivo
