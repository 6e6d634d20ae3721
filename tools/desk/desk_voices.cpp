/*
 * Makes a folder of spoken prompts once, then serves its wave files from memory to the PC's sound.
 * A folder counts as ready only when its marker file is there, so later runs return at once
 * without needing espeak-ng. Making runs a script in a separate process and waits for it. Loading
 * puts every wave file in a map shared with the sound callback, which looks prompts up by bare
 * file name.
 */
#include "tools/desk/desk_voices.h"

#include "platform/media/wave.h"
#include "platform/storage/registry.h"
#include "tools/orvix/pc.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

// POSIX leaves it to the program to declare this; it hands the child the desk's own environment.
extern char** environ;

namespace orvix::desk {

namespace {

namespace fs = std::filesystem;

// Written last, after the script has succeeded; its presence is what tells a finished folder from
// any other.
constexpr const char* kDoneMarker = ".complete";

bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string list = path;
    size_t pos = 0;
    // Running up to and including the size lets an empty entry after a final colon be tried; an
    // empty entry means the current directory.
    while (pos <= list.size()) {
        size_t end = list.find(':', pos);
        if (end == std::string::npos) end = list.size();
        const fs::path candidate = fs::path(list.substr(pos, end - pos)) / program;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        pos = end + 1;
    }
    return false;
}

// Runs the program with its arguments and waits for it; whether it ended with status 0.
bool run_program(std::vector<std::string> args) {
    // The pointers lead into the strings of args, which must stay unchanged until the program has
    // been spawned. The list has to end with a null.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    // A program ended by a signal counts as failed, not only one with a non-zero status.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::string voice_cache_folder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    // An empty variable counts as unset. With neither variable the folder is
    // /tmp/.cache/orvix/voices.
    const fs::path base = xdg && *xdg ? fs::path(xdg) : fs::path(home && *home ? home : "/tmp") / ".cache";
    return (base / "orvix" / "voices").string();
}

std::optional<std::string> spoken_voices(std::string* note) {
    const fs::path folder = voice_cache_folder();
    // With an error code the file calls report failure here instead of throwing.
    std::error_code ec;
    if (fs::exists(folder / kDoneMarker, ec)) return folder.string();
    if (!on_path("espeak-ng")) {
        if (note) *note = "espeak-ng is not installed: the voice prompts sound as tones";
        return std::nullopt;
    }
    const fs::path script = fs::path(ORVIX_DATA_DIR) / "voices" / "make_speech.sh";
    if (!fs::exists(script, ec)) {
        if (note) *note = "cannot find " + script.string() + ": the voice prompts sound as tones";
        return std::nullopt;
    }
    // Made aside and moved into place, so a cut-short first run never leaves half a folder behind.
    const fs::path making = folder.string() + ".making";
    // Clears what an interrupted run may have left, so old files do not mix with the new ones.
    fs::remove_all(making, ec);
    fs::create_directories(making, ec);
    if (ec || !run_program({"bash", script.string(), making.string()})) {
        if (note) *note = "espeak-ng could not speak the prompts: they sound as tones";
        fs::remove_all(making, ec);
        return std::nullopt;
    }
    std::ofstream(making / kDoneMarker) << "made by make_speech.sh\n";
    // A directory cannot be renamed onto one that still holds files, so a folder without its
    // marker is removed first. The new one stands beside it, which keeps the move a plain rename.
    fs::remove_all(folder, ec);
    fs::rename(making, folder, ec);
    if (ec) {
        if (note) *note = "cannot keep the spoken prompts in " + folder.string();
        return std::nullopt;
    }
    return folder.string();
}

void hear_spoken_prompts(Pc& pc, const std::string& folder) {
    if (folder.empty()) return;
    // Shared with the callback below, so the recordings outlive this call.
    auto spoken = std::make_shared<std::map<std::string, std::vector<uint8_t>>>();
    std::error_code ec;
    // A folder that cannot be opened gives no entries, and every lookup then finds nothing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (fold_name(entry.path().extension().string()) != ".WAV") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        (*spoken)[fold_name(entry.path().filename().string())] =
            std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    pc.media().sound->set_host_sound([spoken](std::string_view path) -> std::optional<std::vector<uint8_t>> {
        const size_t slash = path.find_last_of("\\/");
        // Both kinds of slash end the folder part, and both sides are folded, so
        // C:\Voices\Hello.wav finds hello.wav.
        auto it = spoken->find(fold_name(slash == std::string_view::npos ? path : path.substr(slash + 1)));
        if (it == spoken->end()) return std::nullopt;
        return it->second;
    });
}

}  // namespace orvix::desk
