/*
 * Starts a private tmux server whose pane runs a generated script, and talks to it in two ways.
 * Keys, resizing and screen captures go through short-lived tmux client processes; the process id,
 * exit status and terminal settings come back as small files that the script writes to a temporary
 * directory. Nothing signals a change, so the waiting methods poll the screen or those files. The
 * destructor ends the server and removes the directory.
 */
#include "tests/support/tmux_session.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace scrivo::testing {

namespace {

// Runs a program with arguments (no shell) and returns what it wrote to
// standard output.
std::string run(const std::vector<std::string>& argv) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        // execvp needs a null-terminated array of char pointers; these point into argv's strings,
        // which the child has as its own copy after fork.
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only if execvp fails. _exit skips the exit handlers and stdio buffers that the
        // child copied from the test process; 127 is the shell's status for a command not found.
        _exit(127);
    }
    // While the parent holds a write end itself, read would never report the end of the output.
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    // Waiting comes after the output is drained: a child with more to write than the pipe holds
    // would block and never end.
    waitpid(child, &status, 0);
    return text;
}

// Single quotes keep the shell from interpreting anything but a single quote itself, which is
// written by closing the quotes, escaping it and opening them again: it's becomes 'it'\''s'.
std::string shell_quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

}  // namespace

TmuxSession::TmuxSession(const std::string& command) : TmuxSession(command, Options{}) {}

TmuxSession::TmuxSession(const std::string& command, const Options& options) {
    static std::atomic<int> counter{0};
    // The process id separates test programs running at once, the counter the sessions within one
    // of them, so that no two share a tmux server.
    socket_ = "scrivo-e2e-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    char pattern[] = "/tmp/scrivo-e2e-XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
    directory_ = pattern;
    const std::string d = shell_quoted(directory_);

    std::ofstream cmd(directory_ + "/cmd.sh");
    // $$ is this shell's process id, and the exec at the script's end keeps it, so the file names
    // the command itself. The command stands unquoted after exec: the shell splits it into words,
    // and a caller must quote a path with blanks.
    cmd << "echo $$ > " << d << "/pid\n";
    bool lang_given = false;
    for (const auto& [name, value] : options.environment) {
        cmd << "export " << name << "=" << shell_quoted(value) << "\n";
        lang_given = lang_given || name == "LANG";
    }
    if (!lang_given) cmd << "export LANG=C.UTF-8\n";
    cmd << "exec " << command << "\n";
    cmd.close();

    std::ofstream script(directory_ + "/run.sh");
    if (options.job_control) script << "set -m\n";
    // An interactive shell outlives a Ctrl-C that ends its command; this one
    // would otherwise end with it.
    script << "trap : INT\n";
    script << "stty -g > " << d << "/stty.before\n"
           << "printf '%s\\n' " << shell_quoted(SHELL_LINE) << "\n"
           << "sh " << d << "/cmd.sh\n"
           << "status=$?\n";
    // The continue file is removed before fg, so a second stop waits for a request of its own. fg
    // returns the job's new status, which decides whether the loop goes round again.
    if (options.job_control) {
        // 148 = 128 + SIGTSTP: the job stopped; fg once the test says so.
        script << "while [ \"$status\" -eq 148 ]; do\n"
               << "  while [ ! -e " << d << "/continue ]; do sleep 0.02; done\n"
               << "  rm -f " << d << "/continue\n"
               << "  fg >/dev/null\n"
               << "  status=$?\n"
               << "done\n";
    }
    // The status file comes last and by a rename: a poll never finds it half written, and once it
    // exists stty.after is complete too.
    script << "stty -g > " << d << "/stty.after\n"
           << "echo \"$status\" > " << d << "/status.part && mv " << d << "/status.part " << d << "/status\n"
           << "exec sleep 3600\n";
    script.close();

    // An option is set on the new server before the pane starts the command.
    std::vector<std::string> start;
    // The lone ";" argument separates two tmux commands, so one client call sends both in this
    // order.
    if (!options.alternate_screen) start = {"set-option", "-g", "-w", "alternate-screen", "off", ";"};
    start.insert(start.end(), {"new-session", "-d", "-x", std::to_string(options.width), "-y",
                               std::to_string(options.height), "-s", "e2e", "sh " + d + "/run.sh"});
    // With -d the client returns without waiting for the command, so a test has to wait for its
    // output before it sends keys.
    tmux(start);
}

TmuxSession::~TmuxSession() {
    // The server goes first, as its pane's script still uses the directory. remove_all takes an
    // error code so that it reports a failure without throwing from the destructor.
    tmux({"kill-server"});
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

std::string TmuxSession::tmux(const std::vector<std::string>& arguments) const {
    // -L selects this session's own server, and -f /dev/null keeps the user's tmux configuration
    // from changing the results.
    std::vector<std::string> argv = {"tmux", "-u", "-L", socket_, "-f", "/dev/null"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return run(argv);
}

void TmuxSession::send_keys(const std::vector<std::string>& keys) const {
    std::vector<std::string> args = {"send-keys", "-t", "e2e"};
    args.insert(args.end(), keys.begin(), keys.end());
    tmux(args);
}

// -l sends the characters literally; without it a text such as "Enter" would be taken as the key's
// name.
void TmuxSession::send_text(const std::string& text) const { tmux({"send-keys", "-t", "e2e", "-l", text}); }

void TmuxSession::resize(int width, int height) const {
    tmux({"resize-window", "-t", "e2e", "-x", std::to_string(width), "-y", std::to_string(height)});
}

std::vector<std::string> TmuxSession::lines() const {
    std::vector<std::string> rows = split_lines(tmux({"capture-pane", "-p", "-t", "e2e"}));
    for (std::string& r : rows) r = trimmed(r);
    return rows;
}

std::string TmuxSession::line(int row) const {
    const std::vector<std::string> rows = lines();
    // Rows count from 0; one past the captured rows reads as empty.
    return row < static_cast<int>(rows.size()) ? rows[row] : std::string();
}

std::vector<std::string> TmuxSession::lines_with_attributes() const {
    return split_lines(tmux({"capture-pane", "-p", "-e", "-t", "e2e"}));
}

std::string TmuxSession::screen() const {
    std::string out;
    for (const std::string& l : lines()) out += l + "\n";
    return out;
}

std::pair<int, int> TmuxSession::cursor() const {
    std::istringstream in(tmux({"display-message", "-p", "-t", "e2e", "#{cursor_y} #{cursor_x}"}));
    // If tmux prints nothing, the extractions store nothing and the result is {-1, -1}.
    int row = -1;
    int column = -1;
    in >> row >> column;
    return {row, column};
}

bool TmuxSession::wait_until(const std::function<bool()>& predicate,
                             std::chrono::milliseconds deadline) const {
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        // The predicate is tested before the clock, so it runs at least once even with a deadline
        // of zero.
        if (predicate()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool TmuxSession::wait_for_text(const std::string& text, std::chrono::milliseconds deadline) const {
    return wait_until([&] { return screen().find(text) != std::string::npos; }, deadline);
}

// A file that does not exist yet reads as an empty string, which command_pid and exit_status take
// to mean "not yet".
std::string TmuxSession::read_file(const std::string& name) const {
    std::ifstream in(directory_ + "/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return trimmed(s.str());
}

pid_t TmuxSession::command_pid() const {
    const std::string text = read_file("pid");
    return text.empty() ? 0 : static_cast<pid_t>(std::stol(text));
}

std::optional<int> TmuxSession::exit_status() const {
    const std::string text = read_file("status");
    if (text.empty()) return std::nullopt;
    return std::stoi(text);
}

int TmuxSession::wait_for_exit(std::chrono::milliseconds deadline) const {
    std::optional<int> status;
    // The lambda stores the status as it tests it, so the value that ended the wait is at hand
    // afterwards.
    wait_until([&] { return (status = exit_status()).has_value(); }, deadline);
    return status.value_or(-1);
}

void TmuxSession::continue_in_foreground() const { std::ofstream(directory_ + "/continue") << "go\n"; }

std::string TmuxSession::stty_before() const { return read_file("stty.before"); }
std::string TmuxSession::stty_after() const { return read_file("stty.after"); }

std::string TmuxSession::stty_now() const {
    // stty runs outside the pane on the pane's terminal device, so the settings can be read while
    // the command is still running.
    const std::string tty = trimmed(tmux({"display-message", "-p", "-t", "e2e", "#{pane_tty}"}));
    return trimmed(run({"stty", "-g", "-F", tty}));
}

}  // namespace scrivo::testing
