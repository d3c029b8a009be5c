#include "window/window_session.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "window/sdl_keys.h"
#include "window/x11_errors.h"

namespace scrivo::window {

namespace {

using std::chrono::milliseconds;

constexpr int MAX_START_SCALE = 2;  // larger windows are the user's to choose

constexpr int BEEP_RATE = 22050;
constexpr int BEEP_SAMPLES = BEEP_RATE * vga::BEEP_LENGTH.count() / 1000;
constexpr Sint16 BEEP_LEVEL = 3000;

PcModifiers modifiers_of(SDL_Keymod mod) {
    return {.shift = (mod & KMOD_SHIFT) != 0,
            .ctrl = (mod & KMOD_CTRL) != 0,
            .alt = (mod & KMOD_ALT) != 0,
            .caps_lock = (mod & KMOD_CAPS) != 0,
            .num_lock = (mod & KMOD_NUM) != 0};
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Opens the desktop's display with X11 or Wayland, or with the driver that
// SDL_VIDEODRIVER names (tests name their own). Left to itself SDL would fall
// back to drawing off-screen where no display can be opened, and the program
// would run on unseen.
void open_display() {
    if (SDL_Init(SDL_INIT_EVENTS) != 0) throw NoWindow(SDL_GetError());
    if (const std::string chosen = environment("SDL_VIDEODRIVER"); !chosen.empty()) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return;
        SDL_Quit();
        throw NoDisplay("SDL_VIDEODRIVER", chosen);
    }
    // Wayland only where a session names its display: looking for one elsewhere makes its library
    // complain on standard error.
    for (const char* driver : {"x11", "wayland"}) {
        if (driver == std::string_view("wayland") && environment("WAYLAND_DISPLAY").empty()) continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return;
    }
    SDL_Quit();
    if (const std::string x = environment("DISPLAY"); !x.empty()) throw NoDisplay("DISPLAY", x);
    throw NoDisplay("WAYLAND_DISPLAY", environment("WAYLAND_DISPLAY"));
}

// SIGINT and SIGTERM: SDL turns them into a quit event, which alone cannot
// tell them from the window's close button. The signal is noted first.
constexpr int ENDING_SIGNALS[] = {SIGINT, SIGTERM};
volatile std::sig_atomic_t ending_signal = 0;
struct sigaction sdl_actions[std::size(ENDING_SIGNALS)];
bool signals_noted = false;

void note_signal(int signal) {
    ending_signal = signal;
    for (std::size_t i = 0; i < std::size(ENDING_SIGNALS); ++i) {
        if (ENDING_SIGNALS[i] != signal) continue;
        const auto sdl = sdl_actions[i].sa_handler;
        if (sdl != SIG_DFL && sdl != SIG_IGN) {
            sdl(signal);  // SDL's own: it queues the quit event
        } else {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }
}

void note_ending_signals() {
    for (std::size_t i = 0; i < std::size(ENDING_SIGNALS); ++i) {
        struct sigaction action {};
        action.sa_handler = note_signal;
        sigemptyset(&action.sa_mask);
        sigaction(ENDING_SIGNALS[i], &action, &sdl_actions[i]);
        // A signal ignored from the start (a background job, nohup) stays ignored.
        if (sdl_actions[i].sa_handler == SIG_IGN) sigaction(ENDING_SIGNALS[i], &sdl_actions[i], nullptr);
    }
    signals_noted = true;
}

void restore_sdl_signal_handlers() {
    if (!signals_noted) return;
    signals_noted = false;
    for (std::size_t i = 0; i < std::size(ENDING_SIGNALS); ++i)
        sigaction(ENDING_SIGNALS[i], &sdl_actions[i], nullptr);
}

bool is_alt(SDL_Scancode s) { return s == SDL_SCANCODE_LALT || s == SDL_SCANCODE_RALT; }

}  // namespace

WindowSession::WindowSession(vga::Look look, bool blinking) : PictureSession(look, blinking) {
    // Before SDL opens the display, which keeps the handler it finds and puts it back when it closes:
    // a window destroyed by another program ends the program at the next wait, and the errors that
    // closing brings are noted too, not dumped.
    note_x11_errors();
    open_display();
    // SIGINT and SIGTERM end the program as they end the terminal program.
    note_ending_signals();
    const int scale = largest_scale_that_fits();
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               vga::PICTURE_WIDTH * scale, vga::PICTURE_HEIGHT * scale,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) fail();
    SDL_SetWindowMinimumSize(window_, vga::PICTURE_WIDTH, vga::PICTURE_HEIGHT);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) fail();
    presenter_.emplace(renderer_);
    if (!presenter_->ready()) fail();
    SDL_StartTextInput();
}

WindowSession::~WindowSession() { release(); }

void WindowSession::release() {
    presenter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    restore_sdl_signal_handlers();
    SDL_Quit();
}

void WindowSession::fail() {
    // A constructor that throws runs no destructor: what SDL set up so far goes here.
    const NoWindow error(SDL_GetError());
    release();
    throw error;
}

int WindowSession::largest_scale_that_fits() const {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    // Leave room for the window's frame and title.
    const int fits = std::min((usable.w - 16) / vga::PICTURE_WIDTH, (usable.h - 64) / vga::PICTURE_HEIGHT);
    return std::clamp(fits, 1, MAX_START_SCALE);
}

// --- Display ---------------------------------------------------------------

void WindowSession::sound_beep() {
    static SDL_AudioDeviceID device = [] {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_AudioDeviceID{0};
        SDL_AudioSpec want{};
        want.freq = BEEP_RATE;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 1024;
        const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (id != 0) SDL_PauseAudioDevice(id, 0);
        return id;
    }();
    if (device == 0) return;  // no sound on this machine: the beep is lost, as on a PC without a speaker
    std::vector<Sint16> wave(BEEP_SAMPLES);
    for (int i = 0; i < BEEP_SAMPLES; ++i)
        wave[i] = (i * 2 * vga::BEEP_HZ / BEEP_RATE) % 2 ? BEEP_LEVEL : -BEEP_LEVEL;
    SDL_QueueAudio(device, wave.data(), static_cast<Uint32>(wave.size() * sizeof(Sint16)));
}

void WindowSession::set_title(const std::string& title) {
    if (title == title_) return;
    title_ = title;
    SDL_SetWindowTitle(window_, title.c_str());
}

// --- Drawing ---------------------------------------------------------------

milliseconds WindowSession::since_start() const {
    return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start_);
}

void WindowSession::present(const vga::Picture& picture) {
    presenter_->draw(picture, changed_area());
    SDL_RenderPresent(renderer_);
    ++frames_;
}

// --- Events ----------------------------------------------------------------

WindowGeometry WindowSession::geometry() const {
    WindowGeometry g;
    SDL_GetWindowSize(window_, &g.points.width, &g.points.height);
    SDL_GetRendererOutputSize(renderer_, &g.pixels.width, &g.pixels.height);
    return g;
}

void WindowSession::toggle_full_screen() {
    const bool full =
        (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    picture_lost();
}

void WindowSession::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        if (ending_signal != 0) throw Interrupted(ending_signal);
        throw WindowClosed();
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED: picture_lost(); break;  // what the window showed is gone
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: set_hidden(true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: set_hidden(false); break;
        default: break;
        }
        break;
    case SDL_KEYDOWN:
        // The window's own key: a held key's repeats toggle nothing, and none reaches the program.
        if (toggles_full_screen(event.key.keysym)) {
            if (!event.key.repeat) toggle_full_screen();
            break;
        }
        if (const auto key = pc_key_of(event.key.keysym.scancode)) {
            keys.key_down(*key, modifiers_of(static_cast<SDL_Keymod>(event.key.keysym.mod)));
        } else {
            keys.other_key_down(modifiers_of(static_cast<SDL_Keymod>(event.key.keysym.mod)));
        }
        break;
    case SDL_KEYUP:
        if (is_alt(event.key.keysym.scancode) && !(SDL_GetModState() & KMOD_ALT)) keys.alt_released();
        break;
    case SDL_TEXTINPUT: keys.text_input(event.text.text); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: pointer_.handle(event, geometry(), keys); break;
    default: break;
    }
}

void WindowSession::handle_pending_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    if (const auto error = x11_error()) throw WindowLost(*error);
}

void WindowSession::wait_for_event(std::optional<milliseconds> at_most) {
    SDL_Event event;
    const bool got = at_most ? SDL_WaitEventTimeout(&event, static_cast<int>(at_most->count())) != 0
                             : SDL_WaitEvent(&event) != 0;
    if (got) handle(event);
    handle_pending_events();
}

}  // namespace scrivo::window
