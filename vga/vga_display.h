#pragma once
#include <chrono>
#include <optional>

#include "screen/cell_grid.h"
#include "screen/display.h"
#include "vga/renderer.h"

namespace scrivo::vga {

// The PC's screen as a picture, for the back ends that show one (the window,
// the web page): the cell grid, its look and its blinking. The picture is
// drawn again only when the cells, the cursor, the look or the blink phase
// changed, and then only the cells whose pixels changed (the cursor's blink
// redraws one cell, not 2000); the back end shows it (present) and keeps the
// beep, the flush and its own clock, since only it knows when the program
// waits.
class VgaDisplay : public Display {
public:
    void set_cursor(int row, int column) override;
    void write_cells(std::uint8_t character, std::uint8_t attribute, int count) override;
    void blank_rect(int top, int left, int bottom, int right, std::uint8_t attribute) override;
    void scroll_up(int top, int left, int bottom, int right, int lines, std::uint8_t attribute) override;

protected:
    // `blinking` false holds the cursor and blinking characters shown, for
    // measurements and tests that need a still picture.
    VgaDisplay(Look look, bool blinking) : look_(look), blinking_(blinking) {}

    // Draws the picture and presents it when anything in it changed since the
    // last time, or when `force` (the back end lost what it showed). Blink
    // phases count from `since_start`, the back end's own start.
    void present_if_changed(std::chrono::milliseconds since_start, bool force = false);

    // When the picture next changes by itself: the next blink edge after
    // `since_start`, none when nothing on screen blinks.
    std::optional<std::chrono::milliseconds> next_blink_edge(std::chrono::milliseconds since_start) const;

    // The look from now on; drawn at the next present_if_changed.
    void use_look(Look look);
    // The cursor gone and nothing blinking any more, as the PC leaves the
    // screen when the program ends; drawn at the next present_if_changed.
    void hold_still_without_cursor();

    // Shows the picture just drawn.
    virtual void present(const Picture& picture) = 0;
    // While present runs: the part of the picture drawn anew since the last
    // present (the whole picture the first time; empty when only forced). A
    // back end that keeps a copy of the picture updates only this part.
    PictureArea changed_area() const { return changed_area_; }

    // The cells the picture is drawn from.
    const CellRows& cells() const { return grid_.cells; }

private:
    BlinkPhase phase_at(std::chrono::milliseconds since_start) const;
    bool picture_blinks() const;
    Cursor cursor() const { return {grid_.cursor_row, grid_.cursor_column, cursor_shown_}; }
    // Draws the cells whose pixels differ from the picture's, which was drawn
    // from drawn_ in shown_phase_; notes where in changed_area_.
    void draw_changes(BlinkPhase phase);

    Look look_;
    bool blinking_;
    bool cursor_shown_ = true;
    CellGrid grid_;
    Picture picture_;
    bool changed_ = true;  // nothing shown yet
    BlinkPhase shown_phase_;
    // What the picture was drawn from; none before the first drawing.
    struct Drawn {
        CellRows cells;
        Cursor cursor;
        Look look;
    };
    std::optional<Drawn> drawn_;
    PictureArea changed_area_;
};

}  // namespace scrivo::vga
