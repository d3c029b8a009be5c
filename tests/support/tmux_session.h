#pragma once
// A command running in a tmux pane of its own tmux server, for end-to-end
// tests of the real program:
//
//   TmuxSession s(program_path);
//   ASSERT_TRUE(s.wait_for_text("0 Exit"));
//   s.send_keys({"Down", "Enter"});
//   EXPECT_EQ(s.line(0), "...");
//   s.send_keys({"0"});
//   EXPECT_EQ(s.wait_for_exit(), 0);
//
// The pane runs a small shell script around the command: it records the
// terminal settings (stty -g) before and after, prints a line of its own
// before the command (so a test can see the shell's screen come back),
// records the command's process id and exit status, and keeps the pane open
// afterwards.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace scrivo::testing {

class TmuxSession {
public:
    struct Options {
        int width = 80;
        int height = 25;
        // Set for the command, e.g. {"TERM", "dumb"}; LANG is C.UTF-8 unless given.
        std::vector<std::pair<std::string, std::string>> environment = {};
        // The shell runs the command as a job of its own, as an interactive
        // shell does, so that SIGTSTP stops it (a process group without job
        // control is orphaned and ignores stops). A stopped command waits for
        // continue_in_foreground().
        bool job_control = false;
        // The pane ignores the alternate screen, as the Linux console does:
        // what the command leaves on the screen stays there.
        bool alternate_screen = true;
    };

    // The line the pane shows before the command starts.
    static constexpr const char* SHELL_LINE = "shell screen before the program";

    explicit TmuxSession(const std::string& command);
    TmuxSession(const std::string& command, const Options& options);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // tmux key names: "Up", "F7", "C-c", "M-=", "KP-", "0".
    void send_keys(const std::vector<std::string>& keys) const;
    // Text typed as it is.
    void send_text(const std::string& text) const;
    void resize(int width, int height) const;

    // The pane's rows as text, trailing blanks removed.
    std::vector<std::string> lines() const;
    std::string line(int row) const;
    // The pane's rows with their SGR sequences (capture-pane -e).
    std::vector<std::string> lines_with_attributes() const;
    // Row and column of the pane's cursor.
    std::pair<int, int> cursor() const;
    std::string screen() const;  // all rows, joined with newlines

    // Brings the stopped command back to the foreground, as `fg` does.
    void continue_in_foreground() const;

    // Polls until the predicate holds; false if the deadline passed first.
    bool wait_until(const std::function<bool()>& predicate,
                    std::chrono::milliseconds deadline = std::chrono::seconds(5)) const;
    bool wait_for_text(const std::string& text,
                       std::chrono::milliseconds deadline = std::chrono::seconds(5)) const;

    // The command's process id (0 until it has started).
    pid_t command_pid() const;
    // The command's exit status once it has ended (128 + signal when a signal
    // ended it).
    std::optional<int> exit_status() const;
    // Waits for the end; -1 if the deadline passed first.
    int wait_for_exit(std::chrono::milliseconds deadline = std::chrono::seconds(5)) const;
    // stty -g of the pane's terminal before the command and after its end,
    // and now.
    std::string stty_before() const;
    std::string stty_after() const;
    std::string stty_now() const;

    // Runs tmux with these arguments on this session's server; its output.
    std::string tmux(const std::vector<std::string>& arguments) const;

private:
    std::string read_file(const std::string& name) const;

    std::string socket_;
    std::string directory_;
};

}  // namespace scrivo::testing
