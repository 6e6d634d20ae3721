// Scenario: the language of `orvix run`, carried out on a fresh emulated PC.
//
// A scenario is one command a line. Commands before `boot` configure the machine; `boot` happens by itself
// before the first command that needs a running PC. The transcript goes to `out` line by line as it happens;
// failed expectations and errors go to `err`. The result is the exit status: 0 when every expect held, 1 when
// one failed, 2 when a line could not be understood or carried out (nothing after it runs).
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvix {

class Machine;
class Pc;

// One line split into its words: blanks separate, double quotes group, `\"` and `\\` escape inside quotes.
struct ScenarioLine {
    int number = 0;
    std::string command;
    std::vector<std::string> args;
    std::string rest;      // the text after the command word, blanks at both ends removed
    std::string unparsed;  // after a split error: the text from the word that could not be split
};

// Splits a line; an unterminated quote is an error (the message says so).
bool split_scenario_line(std::string_view text, ScenarioLine& line, std::string& error);

// The last argument of a command given as the rest of the line after `skip` words: either one quoted word
// (unquoted) or the raw remainder.
bool rest_argument(std::string_view rest, size_t skip, std::string& out, std::string& error);

struct ScenarioOptions {
    // Installs further programs and libraries into a freshly booted machine (tests use it).
    std::function<void(Machine&)> install;
    // Mix everything played into this wave file.
    std::string record_path;
    // Keep the machine (registry, drive C:) in this folder; empty: a fresh temporary machine.
    std::string machine_folder;
    // Install the voice files of this folder instead of the generated ones.
    std::string voices_folder;
};

class Scenario {
  public:
    Scenario(std::ostream& out, std::ostream& err, ScenarioOptions options = {});
    ~Scenario();

    int run_file(const std::string& path);
    int run_text(const std::string& name, std::string_view text);

    // The transcript so far (for tests).
    const std::vector<std::string>& transcript() const;

    // A live session (`orvix desk`): lines given one at a time to a PC that keeps running between them. A
    // line that cannot be carried out answers why and changes nothing else; the PC runs on. finish() ends
    // the session as the end of a file ends a run and answers the same exit status.
    std::optional<std::string> execute_line(std::string_view text);
    // The file the lines come from: messages name it, and its folder holds relative host paths.
    void set_source(const std::string& path);
    std::optional<std::string> boot();
    Machine* machine();  // null before boot and after the PC is off
    Pc* pc();
    int finish();

  private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace orvix
