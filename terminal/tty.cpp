#include "terminal/tty.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <strings.h>
#include <cerrno>
#include <csignal>
#include <cstring>

#ifdef __linux__
#include <linux/kd.h>
#endif

#include "terminal/sequences.h"

namespace scrivo::term {

namespace {

// Everything the signal handlers need, prepared beforehand so that they call
// only async-signal-safe functions (write, tcsetattr, sigaction, raise).
struct Prepared {
    char bytes[96];
    std::size_t size;
};

struct SignalState {
    volatile std::sig_atomic_t active = 0;     // the terminal is in the program's modes (or stopped)
    volatile std::sig_atomic_t suspended = 0;  // restored for a stop, not yet back
    volatile std::sig_atomic_t keyboard_flags_pushed = 0;
    volatile std::sig_atomic_t mouse_reported = 0;
    int input_fd = -1;
    int output_fd = -1;
    int event_write_fd = -1;
    termios saved{};
    termios raw{};
    // By whether the keyboard flags were pushed, then whether the mouse
    // reports are on.
    Prepared restore[2][2];
    Prepared resume[2][2];
};
SignalState g_state;

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int other_signals[] = {SIGTSTP, SIGCONT, SIGWINCH};
struct sigaction g_previous_ending[std::size(ending_signals)];
struct sigaction g_previous_other[std::size(other_signals)];

constexpr cc_t CTRL_C = 0x03;

Prepared prepare(const std::string& s) {
    Prepared p{};
    if (s.size() > sizeof p.bytes) throw std::logic_error("a prepared sequence is too long");
    std::memcpy(p.bytes, s.data(), s.size());
    p.size = s.size();
    return p;
}

void write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n > 0) {
            data += n;
            size -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            if (poll(&p, 1, 1000) <= 0) return;
        } else {
            return;  // the terminal has gone; nothing more to do
        }
    }
}

void write_prepared(const Prepared& p) { write_all(g_state.output_fd, p.bytes, p.size); }

void leave_modes() {
    write_prepared(g_state.restore[g_state.keyboard_flags_pushed ? 1 : 0][g_state.mouse_reported ? 1 : 0]);
    tcsetattr(g_state.input_fd, TCSANOW, &g_state.saved);
}

void enter_modes_again() {
    if (!g_state.active) return;
    g_state.suspended = 0;
    tcsetattr(g_state.input_fd, TCSANOW, &g_state.raw);
    write_prepared(g_state.resume[g_state.keyboard_flags_pushed ? 1 : 0][g_state.mouse_reported ? 1 : 0]);
    const char event = EVENT_CONTINUED;
    [[maybe_unused]] const ssize_t n = ::write(g_state.event_write_fd, &event, 1);
}

// SA_RESETHAND and SA_NODEFER: the action is the default again and the
// signal unblocked, so raising it ends the program as the signal would have.
void on_ending_signal(int signal_number) {
    emergency_restore();
    raise(signal_number);
}

void on_stop(int) {
    const int saved_errno = errno;
    if (g_state.active) {
        leave_modes();
        g_state.suspended = 1;
    }
    struct sigaction ours {};
    struct sigaction stop_by_default {};
    stop_by_default.sa_handler = SIG_DFL;
    sigemptyset(&stop_by_default.sa_mask);
    sigaction(SIGTSTP, &stop_by_default, &ours);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
    raise(SIGTSTP);
    // Continued (on_continue has set the modes again), or the stop was
    // discarded, as it is for an orphaned process group.
    sigaction(SIGTSTP, &ours, nullptr);
    if (g_state.suspended) enter_modes_again();
    errno = saved_errno;
}

void on_continue(int) {
    const int saved_errno = errno;
    enter_modes_again();
    errno = saved_errno;
}

void on_resize(int) {
    const int saved_errno = errno;
    const char event = EVENT_RESIZED;
    [[maybe_unused]] const ssize_t n = ::write(g_state.event_write_fd, &event, 1);
    errno = saved_errno;
}

void install(int signal_number, void (*handler)(int), int flags, struct sigaction* previous) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signal_number, &action, previous);
}

sigset_t handled_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : ending_signals) sigaddset(&set, s);
    for (int s : other_signals) sigaddset(&set, s);
    return set;
}

}  // namespace

std::optional<std::string> why_not_interactive(int input_fd, int output_fd, const char* term) {
    if (!isatty(input_fd) || !isatty(output_fd)) {
        return "needs an interactive terminal: standard input and output must both be a terminal";
    }
    if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) {
        return "needs an interactive terminal: TERM is unset or \"dumb\"";
    }
    return std::nullopt;
}

bool locale_is_utf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0);
}

void emergency_restore() {
    if (!g_state.active) return;
    g_state.active = 0;
    leave_modes();
}

Tty::Tty(int input_fd, int output_fd, TerminalTraits traits) : input_fd_(input_fd), output_fd_(output_fd) {
    termios saved{};
    if (tcgetattr(input_fd, &saved) != 0) throw std::runtime_error("cannot read the terminal's settings");
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) throw std::runtime_error("cannot create the event pipe");
    event_read_fd_ = fds[0];
    erase_ = saved.c_cc[VERASE];

    // cfmakeraw: no echo, no line editing, no signal keys, no flow control,
    // no CR/NL translation in either direction, 8-bit characters. Then Ctrl-C
    // back as the interrupt, the one way out every terminal user knows; the
    // suspend and quit characters stay off, so that Ctrl-Z (the Down key) and
    // Ctrl-\ arrive as keys.
    termios raw = saved;
    cfmakeraw(&raw);
    raw.c_lflag |= ISIG;
    raw.c_cc[VINTR] = CTRL_C;
    raw.c_cc[VQUIT] = _POSIX_VDISABLE;
    raw.c_cc[VSUSP] = _POSIX_VDISABLE;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;

    g_state.input_fd = input_fd;
    g_state.output_fd = output_fd;
    g_state.event_write_fd = fds[1];
    g_state.saved = saved;
    g_state.raw = raw;
    g_state.keyboard_flags_pushed = 0;
    g_state.mouse_reported = 0;
    g_state.suspended = 0;
    for (const bool pushed : {false, true}) {
        for (const bool mouse : {false, true}) {
            g_state.restore[pushed][mouse] = prepare(
                seq::restore_sequence(pushed, traits.modify_other_keys, traits.alternate_screen, mouse));
            g_state.resume[pushed][mouse] =
                prepare(seq::resume_sequence(pushed, traits.modify_other_keys, mouse));
        }
    }
    g_state.active = 1;

    for (std::size_t i = 0; i < std::size(ending_signals); ++i) {
        install(ending_signals[i], on_ending_signal, SA_RESETHAND | SA_NODEFER, &g_previous_ending[i]);
        // A signal the program was started with ignored (nohup, a background
        // job) stays ignored, as the user asked.
        if (g_previous_ending[i].sa_handler == SIG_IGN)
            sigaction(ending_signals[i], &g_previous_ending[i], nullptr);
    }
    install(SIGTSTP, on_stop, SA_RESTART, &g_previous_other[0]);
    install(SIGCONT, on_continue, SA_RESTART, &g_previous_other[1]);
    install(SIGWINCH, on_resize, SA_RESTART, &g_previous_other[2]);

    tcsetattr(input_fd, TCSANOW, &raw);
    write(seq::setup_sequence(traits.modify_other_keys));
}

Tty::~Tty() { restore(); }

void Tty::restore() {
    if (restored_) return;
    restored_ = true;
    const sigset_t handled = handled_signals();
    sigset_t previous_mask;
    sigprocmask(SIG_BLOCK, &handled, &previous_mask);
    emergency_restore();
    for (std::size_t i = 0; i < std::size(ending_signals); ++i) {
        sigaction(ending_signals[i], &g_previous_ending[i], nullptr);
    }
    for (std::size_t i = 0; i < std::size(other_signals); ++i) {
        sigaction(other_signals[i], &g_previous_other[i], nullptr);
    }
    sigprocmask(SIG_SETMASK, &previous_mask, nullptr);
    close(event_read_fd_);
    close(g_state.event_write_fd);
    g_state.event_write_fd = -1;
}

void Tty::write(std::string_view bytes) { write_all(output_fd_, bytes.data(), bytes.size()); }

void Tty::push_keyboard_flags() {
    write(seq::keyboard_flags_push);
    g_state.keyboard_flags_pushed = 1;
}

void Tty::report_mouse() {
    // Marked before it is sent: a way out in between turns off what was never
    // on, which costs nothing, where the other order could leave the shell
    // receiving reports.
    g_state.mouse_reported = 1;
    write(seq::mouse_reports_on);
}

TerminalSize Tty::size() const {
    winsize ws{};
    if (ioctl(output_fd_, TIOCGWINSZ, &ws) != 0) return {0, 0};
    return {ws.ws_row, ws.ws_col};
}

std::optional<bool> VirtualConsoleLeds::num_lock() const {
#ifdef __linux__
    char flags = 0;
    if (ioctl(fd_, KDGKBLED, &flags) == 0) return (flags & K_NUMLOCK) != 0;
#endif
    return std::nullopt;
}

void VirtualConsoleLeds::set_num_lock([[maybe_unused]] bool on) {
#ifdef __linux__
    // KDGKBLED gives the lock flags in bits 0-2 and the console's default
    // flags in bits 4-6; KDSKBLED takes both, so the default is kept.
    char flags = 0;
    if (ioctl(fd_, KDGKBLED, &flags) != 0) return;
    const unsigned long wanted = on ? (flags | K_NUMLOCK) : (flags & ~K_NUMLOCK);
    ioctl(fd_, KDSKBLED, wanted & 0x77);
#endif
}

}  // namespace scrivo::term
