/*
 * Brings the terminal up for the program and handles its events afterwards. Start-up goes in
 * order: Num Lock state on the Linux console, then the queries whose replies choose the keyboard
 * protocol, then mouse reports. Later events come in through the key reader's callback and either
 * raise SIGINT or repaint the display.
 */
#include "terminal/session.h"

#include <csignal>

#include "terminal/sequences.h"

namespace scrivo::term {

bool modify_other_keys_for(TerminalFamily family) { return family == TerminalFamily::xterm; }

TerminalTraits traits_for(TerminalFamily family) {
    return {.modify_other_keys = modify_other_keys_for(family),
            .alternate_screen = family != TerminalFamily::linux_console};
}

void start_keyboard_protocol(Tty& tty, TerminalKeys& keys, KeyDecoder& decoder, bool modify_other_keys) {
    tty.write(seq::startup_queries(modify_other_keys));
    // The attributes query is sent last, so its reply ends the wait early; a silent terminal costs
    // at most 500 ms and gets no keyboard flags.
    keys.read_until([&] { return decoder.device_attributes_reply; }, QUERY_TIMEOUT_MS);
    // No reply counts as level 0, which leaves the decoder as it was.
    if (decoder.modify_other_keys_reply.value_or(0) >= 2) decoder.set_other_keys(true);
    if (!decoder.keyboard_flags_reply) return;
    tty.push_keyboard_flags();
    decoder.set_kitty(true);
}

void start_key_input(Tty& tty, TerminalKeys& keys, KeyDecoder& decoder, VirtualConsoleLeds& leds) {
    const TerminalFamily family = decoder.options().family;
    if (family == TerminalFamily::linux_console) {
        if (const std::optional<bool> on = leds.num_lock()) {
            decoder.set_console_num_lock(*on);
            keys.set_console_leds(&leds);
        }
    }
    start_keyboard_protocol(tty, keys, decoder, modify_other_keys_for(family));
}

void start_mouse_reports(Tty& tty, KeyDecoder& decoder) {
    decoder.set_mouse(true);
    tty.report_mouse();
}

// Members are built in the order the class declares them: tty_ comes first because the others draw
// on it, and display_ precedes keys_, whose callback repaints it.
Session::Session(int input_fd, int output_fd, const char* term, bool mouse)
    : tty_(input_fd, output_fd, traits_for(family_from_term(term))),
      leds_(input_fd),
      sink_(tty_),
      decoder_(DecoderOptions{family_from_term(term), tty_.erase_character(), false}),
      display_(sink_, locale_is_utf8() ? Charset::utf8 : Charset::narrow, tty_.size()),
      keys_(tty_.input_fd(), tty_.event_fd(), decoder_, [this](char event) { on_event(event); }) {
    start_key_input(tty_, keys_, decoder_, leds_);
    keys_.set_screen_hidden([this] { return display_.too_small(); });
    if (mouse) start_mouse_reports(tty_, decoder_);
}

void Session::on_event(char event) {
    // The signal's handler restores the terminal and ends the program with
    // the signal's status, as if the terminal had sent it.
    if (event == EVENT_INTERRUPT) raise(SIGINT);
    // Both re-read the size: it may have changed while the program was stopped.
    if (event == EVENT_CONTINUED || event == EVENT_RESIZED) {
        // This also discards what the display believes is shown, so the flush repaints even at an
        // unchanged size.
        display_.resize(tty_.size());
        display_.flush();
    }
}

}  // namespace scrivo::term
