#include "window/window_session.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include "host/system_time.h"
#include "window/sdl_keys.h"

namespace scrivo::window {

namespace {

using std::chrono::milliseconds;

constexpr int MAX_START_SCALE = 2;  // larger windows are the user's to choose

// The PC speaker's beep: a square wave at the BIOS's pitch for a fifth of a second.
constexpr int BEEP_RATE = 22050;
constexpr int BEEP_HZ = 896;
constexpr int BEEP_SAMPLES = BEEP_RATE / 5;
constexpr Sint16 BEEP_LEVEL = 3000;

PcModifiers modifiers_of(SDL_Keymod mod) {
    // clang-format off
    return {
        (mod & KMOD_SHIFT) != 0,
        (mod & KMOD_CTRL) != 0,
        (mod & KMOD_ALT) != 0,
        (mod & KMOD_CAPS) != 0,
        (mod & KMOD_NUM) != 0,
    };
    // clang-format on
}

bool is_alt(SDL_Scancode s) { return s == SDL_SCANCODE_LALT || s == SDL_SCANCODE_RALT; }

}  // namespace

WindowSession::WindowSession(vga::Look look, bool blinking) : VgaDisplay(look, blinking) {
    // Nearest-neighbour scaling keeps every pixel sharp.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw NoWindow(SDL_GetError());
    const int scale = largest_scale_that_fits();
    window_ = SDL_CreateWindow("SCRIVO Printers", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               vga::PICTURE_WIDTH * scale, vga::PICTURE_HEIGHT * scale,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) fail();
    SDL_SetWindowMinimumSize(window_, vga::PICTURE_WIDTH, vga::PICTURE_HEIGHT);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) fail();
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                 vga::PICTURE_WIDTH, vga::PICTURE_HEIGHT);
    if (!texture_) fail();
    SDL_StartTextInput();
}

WindowSession::~WindowSession() { release(); }

void WindowSession::release() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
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

void WindowSession::beep() {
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
        wave[i] = (i * 2 * BEEP_HZ / BEEP_RATE) % 2 ? BEEP_LEVEL : -BEEP_LEVEL;
    SDL_QueueAudio(device, wave.data(), static_cast<Uint32>(wave.size() * sizeof(Sint16)));
}

void WindowSession::flush() {
    drain_events();
    present_if_changed();
}

// --- Drawing ---------------------------------------------------------------

milliseconds WindowSession::since_start() const {
    return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start_);
}

void WindowSession::present_if_changed() {
    // A window resized or uncovered has lost its picture: present it again.
    VgaDisplay::present_if_changed(since_start(), window_changed_);
    window_changed_ = false;
}

void WindowSession::present(const vga::Picture& picture) {
    SDL_UpdateTexture(texture_, nullptr, picture.pixels.data(), vga::PICTURE_WIDTH * int(sizeof(vga::Rgba)));
    // The renderer's size in pixels: on a high-density display more than the window's size in points.
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const int scale = std::max(1, std::min(width / vga::PICTURE_WIDTH, height / vga::PICTURE_HEIGHT));
    const SDL_Rect target{(width - vga::PICTURE_WIDTH * scale) / 2,
                          (height - vga::PICTURE_HEIGHT * scale) / 2, vga::PICTURE_WIDTH * scale,
                          vga::PICTURE_HEIGHT * scale};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
    ++frames_;
}

// --- Events ----------------------------------------------------------------

void WindowSession::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: throw WindowClosed();
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_RESTORED) {
            window_changed_ = true;
        }
        break;
    case SDL_KEYDOWN:
        if (const auto key = pc_key_of(event.key.keysym.scancode)) {
            keys_.key_down(*key, modifiers_of(static_cast<SDL_Keymod>(event.key.keysym.mod)));
        } else {
            keys_.other_key_down(modifiers_of(static_cast<SDL_Keymod>(event.key.keysym.mod)));
        }
        break;
    case SDL_KEYUP:
        if (is_alt(event.key.keysym.scancode) && !(SDL_GetModState() & KMOD_ALT)) keys_.alt_released();
        break;
    case SDL_TEXTINPUT: keys_.text_input(event.text.text); break;
    default: break;
    }
}

void WindowSession::drain_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
}

void WindowSession::wait_once(std::optional<SteadyTime> until) {
    const auto edge = next_blink_edge(since_start());
    SteadyTime wake = edge ? start_ + *edge : SteadyTime::max();
    if (until) wake = std::min(wake, *until);
    SDL_Event event;
    bool got = false;
    if (wake == SteadyTime::max()) {
        got = SDL_WaitEvent(&event) != 0;
    } else {
        const auto left = std::chrono::ceil<milliseconds>(wake - std::chrono::steady_clock::now()).count();
        got = SDL_WaitEventTimeout(&event, static_cast<int>(std::max<long long>(left, 0))) != 0;
    }
    if (got) handle(event);
    drain_events();
    present_if_changed();
}

// --- KeySource -------------------------------------------------------------

std::optional<KeyPress> WindowSession::peek() {
    drain_events();
    return keys_.peek();
}

KeyPress WindowSession::take() { return keys_.take(); }

ShiftState WindowSession::shift_state() { return keys_.taken_shift(); }

void WindowSession::wait_for_key() {
    present_if_changed();
    while (keys_.queue.empty()) wait_once(std::nullopt);
}

// --- Clock -----------------------------------------------------------------

TimeOfDay WindowSession::now() { return system_time_of_day(); }

void WindowSession::sleep_hundredths(int n) {
    // The window stays alive meanwhile: it blinks, redraws and queues the keys typed ahead.
    const SteadyTime until = std::chrono::steady_clock::now() + milliseconds(10 * std::max(n, 0));
    present_if_changed();
    while (std::chrono::steady_clock::now() < until) wait_once(until);
}

}  // namespace scrivo::window
