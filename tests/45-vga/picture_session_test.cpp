// The rules the window and the page share through the picture session: the
// picture shown before every wait, waits that wake for blink edges and keys,
// keys queued during a sleep, one beep at a time, nothing drawn while hidden.
// A scripted host stands in for SDL and the browser: its clock moves only
// when the session waits, and its events come at set times.
#include "vga/picture_session.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace scrivo {
namespace {

using std::chrono::milliseconds;

class ScriptedHost final : public vga::PictureSession {
public:
    ScriptedHost() : PictureSession(vga::Look::colour, true) {}
    using PictureSession::set_hidden;

    // At `at`, the host has this event for the session.
    void event_at(milliseconds at, std::function<void(ScriptedHost&)> event) {
        events.push_back({at, std::move(event)});
    }
    // A key that gives its pair at once (not one that waits for its text).
    void type_at(milliseconds at, PcKey key) {
        event_at(at, [key](ScriptedHost& h) { h.keys.key_down(key, {}); });
    }
    // A wheel notch towards the user over the top-left cell of the list.
    void wheel_at(milliseconds at) {
        event_at(at, [](ScriptedHost& h) { h.keys.wheel(2, 0, PointerAction::wheel_down); });
    }

    milliseconds clock{0};
    int beeps = 0;
    int presented = 0;
    std::vector<milliseconds> waits;  // how long each wait may last (-1: no limit)

private:
    struct Event {
        milliseconds at;
        std::function<void(ScriptedHost&)> handle;
    };
    void handle_pending_events() override {
        while (!events.empty() && events.front().at <= clock) {
            const Event e = events.front();
            events.pop_front();
            e.handle(*this);
        }
    }
    void wait_for_event(std::optional<milliseconds> at_most) override {
        waits.push_back(at_most.value_or(milliseconds(-1)));
        if (events.empty() && !at_most) throw std::runtime_error("waits for ever");
        if (clock > milliseconds(60'000)) throw std::runtime_error("a minute went by");
        milliseconds wake = at_most ? clock + *at_most : events.front().at;
        if (!events.empty()) wake = std::min(wake, std::max(clock, events.front().at));
        clock = wake;
        handle_pending_events();
    }
    milliseconds since_start() const override { return clock; }
    void sound_beep() override { ++beeps; }
    void present(const vga::Picture&) override { ++presented; }

    std::deque<Event> events;
};

TEST(PictureSession, ABeepWhileOneSoundsIsDropped) {
    ScriptedHost host;
    for (int i = 0; i < 40; ++i) host.beep();
    EXPECT_EQ(host.beeps, 1) << "forty beeps at once sound as one";
    host.clock = vga::BEEP_LENGTH - milliseconds(1);
    host.beep();
    EXPECT_EQ(host.beeps, 1);
    host.clock = vga::BEEP_LENGTH;
    host.beep();
    EXPECT_EQ(host.beeps, 2) << "the next one sounds once the last has ended";
}

TEST(PictureSession, WaitsPresentFirstWakeAtBlinkEdgesAndEndWithAKey) {
    ScriptedHost host;
    host.type_at(milliseconds(1000), pc_key::down);
    host.wait_for_key();
    EXPECT_EQ(host.peek(), (KeyPress{0x00, 0x50}));
    ASSERT_GE(host.waits.size(), 2u);
    EXPECT_GT(host.waits[0], milliseconds(0)) << "the cursor's blink edge limits the wait";
    EXPECT_LT(host.waits[0], milliseconds(1000));
    EXPECT_GE(host.presented, 2) << "the first picture, then the blink";
}

TEST(PictureSession, KeysTypedDuringASleepAreQueuedInOrder) {
    ScriptedHost host;
    host.type_at(milliseconds(100), pc_key::up);
    host.type_at(milliseconds(200), pc_key::f1);
    host.sleep_hundredths(50);
    EXPECT_GE(host.clock, milliseconds(500));
    EXPECT_LT(host.clock, milliseconds(520)) << "never much longer";
    ASSERT_EQ(host.take(), (KeyPress{0x00, 0x48}));
    ASSERT_EQ(host.take(), (KeyPress{0x00, 0x3B}));
    EXPECT_FALSE(host.peek());
}

TEST(PictureSession, AClickEndsAWaitForAKey) {
    ScriptedHost host;
    host.wheel_at(milliseconds(300));
    host.wait_for_key();
    EXPECT_EQ(host.clock, milliseconds(300));
    EXPECT_FALSE(host.peek());
    EXPECT_EQ(host.take_pointer(), (PointerEvent{PointerAction::wheel_down, 2, 0}));
}

TEST(PictureSession, AHiddenPictureNeitherBlinksNorDrawsAndShowsAtOnceWhenSeenAgain) {
    ScriptedHost host;
    host.flush();
    const int shown = host.presented;
    host.set_hidden(true);
    host.write_cells('A', 0x07, 1);
    host.event_at(milliseconds(5000), [](ScriptedHost& h) { h.set_hidden(false); });
    host.type_at(milliseconds(5000), pc_key::down);
    host.wait_for_key();
    EXPECT_EQ(host.waits.front(), milliseconds(-1)) << "no blink edge wakes a hidden picture";
    EXPECT_EQ(host.presented, shown + 1) << "nothing while hidden, the picture once when seen again";
}

}  // namespace
}  // namespace scrivo
