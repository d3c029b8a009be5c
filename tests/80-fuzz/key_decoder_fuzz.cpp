// Any byte stream through the terminal key decoder, cut at random points
// into reads, with pauses (timeouts) between keys. Holds:
//   - the decoder keeps no more than a small, fixed amount of memory, however
//     long a sequence or a run of bytes is;
//   - the keys decoded do not depend on where the reads were cut;
//   - a pause always settles whatever is pending;
//   - every complete known sequence decodes to the same key presses as it
//     does on a fresh decoder, whatever garbage came before it: after a pause
//     when the garbage left a sequence open, and without one when the open
//     sequence is broken off by the key's first byte (ESC, a control byte or
//     a UTF-8 lead byte).
//
// Mouse reports, with the decoder reading them or not, are tokens too.
//
// Input: one byte of decoder options, four bytes seeding the read cuts, then
// tokens, each a pause byte and a kind byte followed by its own bytes, until
// the stream they make reaches 4 KiB.
#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "screen/cp437.h"
#include "terminal/key_decoder.h"
#include "tests/80-fuzz/fuzz_check.h"

// ---- Heap bytes held, counted only around calls into the decoder ----------

namespace {
thread_local bool counting = false;
thread_local std::ptrdiff_t live_bytes = 0;
}  // namespace

// Every form of new and delete without an alignment goes through these, so
// that the sanitizers see matching pairs.
void* operator new(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    if (counting) live_bytes += static_cast<std::ptrdiff_t>(malloc_usable_size(p));
    return p;
}
void operator delete(void* p) noexcept {
    if (p != nullptr && counting) live_bytes -= static_cast<std::ptrdiff_t>(malloc_usable_size(p));
    std::free(p);
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { operator delete(p); }

namespace scrivo::term {
namespace {

// The most the decoder may hold between calls, its queue of keys drained:
// a pending sequence is short, anything longer is dropped, not kept.
constexpr std::ptrdiff_t MAX_HELD_BYTES = 2048;
// The most the terminal keyboard reads at once.
constexpr std::size_t READ_SIZE = 512;
// Tokens stop once the stream reaches this; the last one may cross it, so a
// run twice as long as the memory allowed still fits, while a few bytes
// asking for many such runs stay cheap.
constexpr std::size_t MAX_STREAM = 4096;

struct Counting {
    Counting() { counting = true; }
    ~Counting() { counting = false; }
};

// ---- The tokens the stream is made of --------------------------------------

enum class Kind {
    known,        // a complete sequence of a key
    garbage,      // anything at all
    interrupted,  // a sequence broken off: ESC [ or ESC O with parameter bytes, half a UTF-8 character
};

struct Token {
    Kind kind;
    std::string bytes;
};

// Families a known sequence is complete in.
constexpr unsigned XTERM = 1, RXVT = 2, LINUX = 4, ALL = XTERM | RXVT | LINUX;

struct KnownSequence {
    const char* bytes;
    unsigned families;
};

// Sequences that terminals send for keys; generated ones (modifiers, kitty
// events, letters, UTF-8) come on top of these.
// clang-format off
constexpr KnownSequence known_sequences[] = {
    {"\x1b[A",     ALL},    // Up
    {"\x1bOB",     ALL},    // Down, cursor keys in application mode
    {"\x1b[1~",    ALL},    // Home (tmux, screen, Linux console)
    {"\x1b[4~",    ALL},    // End
    {"\x1b[5~",    ALL},    // PgUp
    {"\x1b[6~",    ALL},    // PgDn
    {"\x1b[2~",    ALL},    // Ins
    {"\x1b[3~",    ALL},    // Del
    {"\x1b[Z",     ALL},    // Shift-Tab
    {"\x1bOH",     ALL},    // Home, cursor keys in application mode
    {"\x1b[F",     ALL},    // End, normal cursor keys
    {"\x1bOP",     ALL},    // F1
    {"\x1bOR",     ALL},    // F3
    {"\x1b[18~",   ALL},    // F7
    {"\x1b[1;2R",  ALL},    // Shift-F3
    {"\x1b[E",     ALL},    // keypad 5, Num Lock off
    {"\x1bOm",     ALL},    // grey minus, application keypad
    {"\x1bOk",     ALL},    // grey plus, application keypad
    {"\x1bOM",     ALL},    // keypad Enter
    {"\x1bO2m",    ALL},    // Shift-grey minus
    {"\x1b[27;5;13~", ALL}, // Ctrl-Enter, modifyOtherKeys
    {"\x1b[11~",   ALL},    // F1 (rxvt)
    {"\x1b[23~",   ALL},    // F11, or Shift-F1
    {"\x1b[2$",    RXVT},   // Shift-Ins (rxvt; elsewhere $ opens an intermediate)
    {"\x1b[7^",    ALL},    // Ctrl-Home (rxvt)
    {"\x1b[7@",    ALL},    // Ctrl-Shift-Home (rxvt)
    {"\x1b[a",     ALL},    // Shift-Up (rxvt)
    {"\x1bOd",     ALL},    // Ctrl-Left (rxvt)
    {"\x1b\x1b[A", ALL},    // Alt-Up
    {"\x1b[[A",    LINUX},  // F1 (Linux console)
    {"\x1b[[E",    LINUX},  // F5 (Linux console)
    {"\x1b[G",     ALL},    // keypad 5, Num Lock off (Linux console)
    {"\x1bOS",     ALL},    // F4, or grey minus on the Linux console
    {"\x1bOl",     ALL},    // keypad comma, or grey plus on the Linux console
    {"\x1b[27u",   ALL},    // Esc (kitty)
    {"\x1b[57412;129;45u", ALL},  // grey minus, Num Lock on (kitty)
    {"\x1b[97;2;65u", ALL}, // A (kitty)
    {"\x1b\x7f",   ALL},    // Alt-Backspace
    {"\x1b\r",     ALL},    // Alt-Enter
    {"\x1b[<0;41;3M", ALL},  // mouse: left button down
    {"\x1b[<0;41;3m", ALL},  // left button up
    {"\x1b[<64;1;1M", ALL},  // wheel up
    {"\x1b[<2;80;25M", ALL}, // right button down, ignored
};
// clang-format on

constexpr char cursor_finals[] = "ABCDEFHPQRS";
constexpr int tilde_numbers[] = {1,  2,  3,  4,  5,  6,  7,  8,  11, 12, 13, 14, 15, 17,
                                 18, 19, 20, 21, 23, 24, 25, 26, 28, 29, 31, 32, 33, 34};
constexpr int kitty_codes[] = {9,     13,    27,    127,   57361, 57399, 57404, 57408, 57409,
                               57412, 57413, 57414, 57417, 57423, 57426, 57427, 57441};

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    unsigned number(unsigned limit) { return limit == 0 ? 0 : byte() % limit; }
    std::string bytes(std::size_t n) {
        n = std::min(n, size_ - std::min(at_, size_));
        std::string out(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return out;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

std::string modifier_suffix(Reader& in, bool kitty) {
    // 1 + Shift 1, Alt 2, Ctrl 4 (+ Caps Lock 64, Num Lock 128 with the kitty protocol).
    const unsigned bits = in.byte() & (kitty ? 0xC7 : 0x07);
    return std::to_string(1 + bits);
}

// An SGR mouse report: a button number with modifier, motion and wheel bits,
// a column and a row, small or past any screen (up to 20 digits).
Token mouse_report(Reader& in, std::uint8_t kind) {
    const auto number = [&in](unsigned digits) {
        std::string n = std::to_string(1 + in.number(256));
        for (unsigned d = 0; d < digits; ++d) n += static_cast<char>('0' + in.number(10));
        return n;
    };
    const std::string button = std::to_string(in.byte());
    const std::string column = number(in.number(18));
    const std::string row = number(in.number(18));
    return {Kind::known, "\x1b[<" + button + ";" + column + ";" + row + ((kind & 0x20) ? "m" : "M")};
}

Token next_token(Reader& in, unsigned family_bit, bool kitty) {
    const std::uint8_t kind = in.byte();
    switch (kind % 12) {
    case 0: {
        const KnownSequence& k = known_sequences[in.number(std::size(known_sequences))];
        return {(k.families & family_bit) ? Kind::known : Kind::garbage, k.bytes};
    }
    case 1: {  // a printable character, or Alt with one
        const char c = static_cast<char>(0x20 + in.number(0x5F));
        const std::string plain(1, c);
        if ((kind & 0x80) == 0) return {Kind::known, plain};
        // ESC and these start sequences rather than mean Alt.
        const bool introducer = std::string_view("[OP]_^X").find(c) != std::string_view::npos;
        return {introducer ? Kind::garbage : Kind::known, "\x1b" + plain};
    }
    case 2: {  // a control byte: Enter, Tab, Backspace, Ctrl with a letter
        std::uint8_t c = static_cast<std::uint8_t>(in.number(0x21));
        if (c == 0x1B) c = 0x7F;
        if (c == 0x20) c = 0x7F;
        return {Kind::known, std::string(1, static_cast<char>(c))};
    }
    case 3: {  // a cursor or function key with modifiers, CSI 1 ; m X
        const char final_byte = cursor_finals[in.number(sizeof cursor_finals - 1)];
        return {Kind::known, "\x1b[1;" + modifier_suffix(in, kitty) + final_byte};
    }
    case 4: {  // a key sent as CSI n ; m ~, or a mouse report
        if (kind & 0x40) return mouse_report(in, kind);
        const int number = tilde_numbers[in.number(std::size(tilde_numbers))];
        const bool modified = kind & 0x80;
        return {Kind::known, "\x1b[" + std::to_string(number) +
                                 (modified ? ";" + modifier_suffix(in, kitty) : std::string()) + "~"};
    }
    case 5: {  // a character of a national layout, or a picture of a control byte
        std::string utf8;
        append_cp437_utf8(utf8, static_cast<std::uint8_t>(in.byte() | 0x80));
        if (kind & 0x80) {
            utf8.clear();
            append_cp437_utf8(utf8, static_cast<std::uint8_t>(1 + in.number(0x1F)));
        }
        return {Kind::known, utf8};
    }
    case 6: {  // a kitty protocol key event
        const bool character = kind & 0x80;
        const int code = character ? static_cast<int>(0x20 + in.number(0x5F))
                                   : kitty_codes[in.number(std::size(kitty_codes))];
        std::string s = "\x1b[" + std::to_string(code) + ";" + modifier_suffix(in, kitty);
        if (kind & 0x40) s += ":" + std::to_string(1 + in.number(3));  // press, repeat, release
        if (character && (kind & 0x20)) s += ";" + std::to_string(0x20 + in.number(0x5F));
        return {Kind::known, s + "u"};
    }
    case 7:
    case 8:  // raw bytes
        return {Kind::garbage, in.bytes(in.number(24))};
    case 9: {  // one byte many times over
        const std::uint8_t b = in.byte();
        const std::size_t high = in.byte() & 0x0F;
        const std::size_t n = 1 + (high << 8 | in.byte());  // up to 4096: twice the memory allowed
        return {Kind::garbage, std::string(n, static_cast<char>(b))};
    }
    case 10: {  // a sequence broken off
        if (kind & 0x80) {
            std::string s(1, static_cast<char>(0xC2 + in.number(0x33)));  // a UTF-8 lead byte
            if (static_cast<std::uint8_t>(s[0]) >= 0xE1 && (kind & 0x40)) s += '\x80';
            return {Kind::interrupted, s};
        }
        std::string s = (kind & 0x40) ? "\x1bO" : "\x1b[";
        const unsigned n = in.number(200);
        for (unsigned k = 0; k < n; ++k) s += static_cast<char>(0x30 + (in.byte() & 0x0F));
        return {Kind::interrupted, s};
    }
    default: {  // a reply string: OSC, DCS
        std::string s = (kind & 0x80) ? "\x1bP" : "\x1b]";
        s += in.bytes(in.number(16));
        if (kind & 0x40) s += (kind & 0x20) ? "\x07" : "\x1b\\";
        return {Kind::garbage, s};
    }
    }
}

// ---- Decoding ----------------------------------------------------------

std::vector<DecodedKey> drain(KeyDecoder& d) {
    std::vector<DecodedKey> keys;
    for (;;) {
        DecodedKey k;
        {
            Counting c;
            if (!d.has_key()) break;
            k = d.take();
        }
        keys.push_back(k);
    }
    return keys;
}

bool same_key(const DecodedKey& a, const DecodedKey& b, bool kitty) {
    // With the kitty protocol, whether the terminal reports Num Lock is
    // learnt from earlier keys, so only the key and Shift are compared.
    return kitty ? a.press == b.press && a.shift.shift == b.shift.shift && a.pointer == b.pointer : a == b;
}

bool same_keys(const std::vector<DecodedKey>& a, const std::vector<DecodedKey>& b, bool kitty) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!same_key(a[i], b[i], kitty)) return false;
    }
    return true;
}

bool starts_a_key_by_itself(const std::string& bytes) {
    // ESC, a control byte or a UTF-8 lead byte breaks off an open sequence.
    const auto first = static_cast<std::uint8_t>(bytes[0]);
    return first < 0x20 || first == 0x7F || first >= 0xC2;
}

// The decoder options, the read cuts and the tokens an input stands for.
struct Stream {
    DecoderOptions options;
    std::uint32_t cut_seed = 0;
    std::vector<Token> tokens;
    std::vector<bool> pause_before;  // a pause (the timeout) before the token
};

Stream read_stream(const std::uint8_t* data, std::size_t size) {
    Reader in(data, size);
    Stream s;
    const std::uint8_t option_byte = in.byte();
    const unsigned family_index = option_byte % 3;
    s.options = DecoderOptions{.family = static_cast<TerminalFamily>(family_index),
                               .erase = static_cast<std::uint8_t>((option_byte & 0x10) ? 0x08 : 0x7F),
                               .kitty = (option_byte & 0x20) != 0,
                               .mouse = (option_byte & 0x40) != 0};
    const unsigned family_bit = 1u << family_index;
    for (int k = 0; k < 4; ++k) s.cut_seed = s.cut_seed << 8 | in.byte();
    std::size_t stream_size = 0;
    while (!in.empty() && stream_size < MAX_STREAM) {
        const bool pause = in.byte() & 1;
        Token t = next_token(in, family_bit, s.options.kitty);
        if (t.bytes.empty()) continue;
        stream_size += t.bytes.size();
        s.tokens.push_back(std::move(t));
        s.pause_before.push_back(pause);
    }
    return s;
}

// ---- The properties --------------------------------------------------------

// The decoder holds no more than a small, fixed amount of memory.
void check_memory_bounded(std::ptrdiff_t baseline) { FUZZ_CHECK(live_bytes - baseline <= MAX_HELD_BYTES); }

// A pause settles whatever is pending, and gives no key when nothing was.
std::vector<DecodedKey> check_pause_settles(KeyDecoder& d) {
    bool pending;
    {
        Counting c;
        pending = d.pending();
        d.timeout();
        FUZZ_CHECK(!d.pending());
    }
    std::vector<DecodedKey> settled = drain(d);
    if (!pending) FUZZ_CHECK(settled.empty());
    return settled;
}

// A complete known sequence gives the key presses it gives on a fresh
// decoder, whatever came before it, and leaves nothing pending.
void check_decodes_as_alone(const KeyDecoder& d, const Token& t, const std::vector<DecodedKey>& keys,
                            const DecoderOptions& options) {
    KeyDecoder fresh(options);
    fresh.push(t.bytes);
    FUZZ_CHECK(!fresh.pending());
    FUZZ_CHECK(!d.pending());
    std::vector<DecodedKey> alone;
    while (fresh.has_key()) alone.push_back(fresh.take());
    FUZZ_CHECK(same_keys(keys, alone, options.kitty));
}

// Decodes the stream token by token, each in reads of at most READ_SIZE,
// checking the properties above; the keys, in order.
std::vector<DecodedKey> decode_token_by_token(Stream& s) {
    std::vector<DecodedKey> all_keys;
    const std::ptrdiff_t baseline = live_bytes;
    KeyDecoder d(s.options);
    bool interrupted_open = false;  // an interrupted sequence is still open
    for (std::size_t i = 0; i < s.tokens.size(); ++i) {
        const Token& t = s.tokens[i];
        bool pending;
        {
            Counting c;
            pending = d.pending();
        }
        // A terminal sends a key after a pause (the timeout) when a
        // sequence is open, unless the key's first byte breaks it off.
        // An interrupted sequence, too, starts after a pause.
        const bool breaks_in = t.kind == Kind::known && interrupted_open && starts_a_key_by_itself(t.bytes);
        if (pending && t.kind != Kind::garbage && !breaks_in) s.pause_before[i] = true;
        if (s.pause_before[i]) {
            const std::vector<DecodedKey> settled = check_pause_settles(d);
            all_keys.insert(all_keys.end(), settled.begin(), settled.end());
        }
        std::vector<DecodedKey> keys;
        for (std::size_t at = 0; at < t.bytes.size(); at += READ_SIZE) {
            {
                Counting c;
                d.push(std::string_view(t.bytes).substr(at, READ_SIZE));
            }
            const std::vector<DecodedKey> read_keys = drain(d);
            keys.insert(keys.end(), read_keys.begin(), read_keys.end());
            check_memory_bounded(baseline);
        }
        if (t.kind == Kind::known) check_decodes_as_alone(d, t, keys, s.options);
        interrupted_open = t.kind == Kind::interrupted;
        all_keys.insert(all_keys.end(), keys.begin(), keys.end());
    }
    const std::vector<DecodedKey> settled = check_pause_settles(d);
    all_keys.insert(all_keys.end(), settled.begin(), settled.end());
    return all_keys;
}

// The same stream in reads cut at random points (and at every pause) gives
// the same keys in the same order.
void check_read_cuts_change_nothing(const Stream& s, const std::vector<DecodedKey>& expected) {
    std::string stream;
    std::vector<std::size_t> pauses;
    for (std::size_t i = 0; i < s.tokens.size(); ++i) {
        if (s.pause_before[i]) pauses.push_back(stream.size());
        stream += s.tokens[i].bytes;
    }
    pauses.push_back(stream.size());
    const std::ptrdiff_t baseline = live_bytes;
    KeyDecoder d(s.options);
    std::vector<DecodedKey> keys;
    std::uint32_t cut_seed = s.cut_seed;
    const std::size_t longest_read = 1 + (cut_seed >> 24) % 64;
    std::size_t at = 0;
    for (const std::size_t pause : pauses) {
        while (at < pause) {
            cut_seed = cut_seed * 1664525u + 1013904223u;
            const std::size_t n = std::min<std::size_t>(pause - at, 1 + (cut_seed >> 8) % longest_read);
            {
                Counting c;
                d.push(std::string_view(stream).substr(at, n));
            }
            at += n;
            const std::vector<DecodedKey> read_keys = drain(d);
            keys.insert(keys.end(), read_keys.begin(), read_keys.end());
            check_memory_bounded(baseline);
        }
        {
            Counting c;
            d.timeout();
        }
        const std::vector<DecodedKey> settled = drain(d);
        keys.insert(keys.end(), settled.begin(), settled.end());
    }
    FUZZ_CHECK(keys == expected);
}

}  // namespace
}  // namespace scrivo::term

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace scrivo::term;
    if (size < 5) return 0;
    Stream stream = read_stream(data, size);
    const std::vector<DecodedKey> keys = decode_token_by_token(stream);
    check_read_cuts_change_nothing(stream, keys);
    return 0;
}
