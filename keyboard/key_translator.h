#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "keyboard/key_source.h"
#include "keyboard/pc_keyboard.h"
#include "keyboard/pointer.h"

namespace scrivo {

// Turns the key events of a window system or a browser (physical keys, the
// modifiers, the layout's text) into PC key presses, in the order typed:
// - keys of the main block that type a character take it from the text the
//   desktop's layout produces, with the key's own scan code, unless Ctrl or
//   Alt is held; a character that code page 437 lacks is dropped;
// - text that comes from no key of the PC keyboard is typed as the terminal
//   types text (keyboard/typed_text.h), and so are the pictures of control
//   bytes from any key;
// - every other key, and any key with Ctrl or Alt, goes through the BIOS
//   step of the PC keyboard table;
// - Alt held with keypad digits composes the character of that decimal code
//   (modulo 256) with scan code 0, delivered when Alt is released.
class KeyTranslator {
public:
    void key_down(PcKey key, PcModifiers modifiers);
    // A key the PC keyboard lacks: its text, if any, comes from no PC key.
    void other_key_down(PcModifiers modifiers) {
        shift_ = {modifiers.shift, modifiers.num_lock};
        next_text_ = NextText::no_key;
    }
    // Either Alt key released (the other not held).
    void alt_released();
    // Text the layout produced (UTF-8), after the key_down of its key.
    void text_input(std::string_view utf8);

    // The pointer, at a cell (the host converts its coordinates); events off
    // the screen are dropped. clicks: the host's count of this press (2 for
    // the second press of a double click).
    void pointer_pressed(int row, int column, int clicks);
    void pointer_released(int row, int column);
    void wheel(int row, int column, PointerAction notch);

    // The key source's side of the queue: the oldest press without taking
    // it, taking it (only after peek found one), and the Shift and Num Lock
    // state it was typed in (a grey key typed with Shift held counts as
    // shifted even when Shift is up before the program reads it).
    std::optional<KeyPress> peek() const {
        if (queue_.empty() || queue_.front().pointer) return std::nullopt;
        return queue_.front().press;
    }
    KeyPress take() {
        const Queued key = queue_.front();
        queue_.pop_front();
        taken_shift_ = key.shift;
        return key.press;
    }
    ShiftState taken_shift() const { return taken_shift_; }
    // The pointer event at the head of the queue, removed.
    std::optional<PointerEvent> take_pointer() {
        if (queue_.empty() || !queue_.front().pointer) return std::nullopt;
        const PointerEvent event = *queue_.front().pointer;
        queue_.pop_front();
        return event;
    }
    void drop_pointer_events() {
        std::erase_if(queue_, [](const Queued& q) { return q.pointer.has_value(); });
    }
    bool empty() const { return queue_.empty(); }

private:
    // A key press with its shift state, or a pointer event.
    struct Queued {
        KeyPress press;
        ShiftState shift;
        std::optional<PointerEvent> pointer;
    };
    void deliver(KeyPress press);
    void deliver(PointerEvent event) { queue_.push_back({{}, {}, event}); }

    // Whose text comes next: the key just pressed if it types (its scan
    // code), none if its pair was already delivered (the window system's
    // text for it is dropped), or no key at all (an input method).
    enum class NextText : std::uint8_t { typed_key, already_delivered, no_key };
    std::deque<Queued> queue_;
    ClickTracker clicks_;
    NextText next_text_ = NextText::no_key;
    ScanCode text_scan_ = 0;
    std::optional<unsigned> composed_;  // the Alt-keypad code so far, modulo 256
    ShiftState shift_;                  // as of the last key down
    ShiftState taken_shift_;            // of the press taken last
};

}  // namespace scrivo
