/*
 * Turns the argument list into an AppOptions and supplies the help and version texts.
 * parseCommandLine walks the arguments once from left to right; the small helpers convert and
 * check a value and report failure by returning false, so the wording of most errors stays in the
 * loop. The first bad argument ends the walk with a message, and the options read before it stay
 * set in the result, so a caller looks at ok() before using them. A repeated option overwrites its
 * earlier value.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstdlib>

namespace app {

namespace {

// The whole text must be one decimal number: "12" passes, "12px" stops with ptr short of end, and
// "+12" or " 12" fails at once because from_chars skips neither. A number too big for long long is
// reported in ec, not wrapped.
bool parseInt(const std::string& text, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

bool parseDouble(const std::string& text, double& out) {
    // For an empty text strtod would leave end at the start, which is also the end, and the check
    // below would accept it as 0.
    if (text.empty())
        return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

bool parseFrameSize(const std::string& text, eng::Size& out) {
    // Only the first x splits: "800x600x2" leaves "600x2" for the height, which parseInt refuses,
    // as it does the empty half of "800x".
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos)
        return false;
    long long w = 0;
    long long h = 0;
    if (!parseInt(text.substr(0, x), w) || !parseInt(text.substr(x + 1), h))
        return false;
    // Both sides must lie in 16 to 8192, limits included; a float holds such whole numbers
    // exactly, so the casts below lose nothing.
    if (w < 16 || h < 16 || w > 8192 || h > 8192)
        return false;
    out = eng::Size(static_cast<float>(w), static_cast<float>(h));
    return true;
}

// The promotion client checks the address fully; this catches a mistyped option early.
bool isWebAddress(const std::string& text) {
    for (const char* scheme : {"http://", "https://"}) {
        const std::string prefix(scheme);
        if (text.size() > prefix.size() && text.compare(0, prefix.size(), prefix) == 0) {
            return true;
        }
    }
    return false;
}

// The stored switch an on|off option sets, or null for any other option.
std::optional<bool>* onOffOption(AppOptions& o, const std::string& option) {
    // The pointer leads into o itself: writing through it sets the option, and it is good only
    // while o lives.
    if (option == "--parental-gate")
        return &o.parentalGate;
    if (option == "--all-levels")
        return &o.allLevels;
    if (option == "--promotion")
        return &o.promotion;
    if (option == "--music")
        return &o.music;
    if (option == "--sound")
        return &o.sound;
    return nullptr;
}

} // namespace

eng::Size AppOptions::effectiveFrameSize() const {
    if (frameSize)
        return *frameSize;
    // Both defaults are upright at 3:5 (768/1280 = 450/750 = 0.6).
    return headless ? eng::Size(768, 1280) : eng::Size(450, 750);
}

// A literal, so the caller must not free it. Nothing ties this text to the parser: a new option
// needs a line here as well as a branch in parseCommandLine.
const char* commandLineUsage() {
    return "usage: nailspa [OPTION]...\n"
           "Nail Spa: a nail spa for children. Mouse = finger, Escape = back, F1 = menu.\n"
           "\n"
           "  --headless               play offscreen (no window, no sound card), 768x1280 unless given\n"
           "  --frame-size WxH         window or frame size in pixels (window default 450x750)\n"
           "  --resources DIR          the game's resource tree (default: beside the build, or installed)\n"
           "  --writable DIR           stored settings and photos (default: the per-user data folder)\n"
           "  --lang zh|en             language of texts and pictures (default: the system's)\n"
           "  --parental-gate on|off   ask a grown-up before anything leaves the game; stored\n"
           "  --all-levels on|off      every level open without hearts (hearts are still earned); stored\n"
           "  --promotion on|off       recommend the maker's other games (off: nothing is sent); stored\n"
           "  --music on|off           the background music; stored\n"
           "  --sound on|off           the sound effects; stored\n"
           "  --seed N                 seed the random generators, so a run replays exactly\n"
           "  --script FILE            play timed touches, shots and dumps from FILE (see app/README.md)\n"
           "  --shots DIR              folder for the script's shots and dumps (default: current folder)\n"
           "  --quit-after SECONDS     end the run after this many seconds\n"
           "  --start-level N          start in level N (1 to 4) instead of the home screen\n"
           "  --promotion-url URL      the promotion server's base address (http or https; default built "
           "in)\n"
           "  --debug-log              write the engine's debug lines to standard error\n"
           "  --version                print the version and exit\n"
           "  -h, --help               print this help and exit\n";
}

const char* versionText() {
    // The literals are joined at compile time, so NAILSPA_VERSION has to be a quoted string.
    return "nailspa " NAILSPA_VERSION "\n";
}

// The list must not include the program's name, which would be reported as an unknown option.
CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult result;
    AppOptions& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        // Bound before value() moves i on, so a still names the option, not its value, in the
        // messages below.
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like: "--shots --headless" makes "--headless"
        // the folder. With none left it sets the error itself, so callers just break.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                result.error = a + " needs a value";
                return false;
            }
            // Moving i here also keeps the loop from reading the value as an option.
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            // Only a flag is set and the walk goes on, so "--help --bogus" still ends in an error.
            o.showHelp = true;
        } else if (a == "--version") {
            o.showVersion = true;
        } else if (a == "--debug-log") {
            // This tests the pointer, not the optional behind it, so a switch that is still unset
            // matches too.
            o.debugLog = true;
        } else if (std::optional<bool>* choice = onOffOption(o, a)) {
            if (!value(v))
                break;
            if (v != "on" && v != "off") {
                result.error = "bad " + a + " '" + v + "' (expected on or off)";
                break;
            }
            *choice = v == "on";
        } else if (a == "--frame-size") {
            if (!value(v))
                break;
            // Parsed into a local first, so a bad size never reaches o.frameSize.
            eng::Size size;
            if (!parseFrameSize(v, size)) {
                result.error = "bad frame size '" + v + "' (expected WxH)";
                break;
            }
            o.frameSize = size;
        } else if (a == "--resources") {
            if (!value(o.resourcesDir))
                break;
        } else if (a == "--writable") {
            if (!value(o.writableDir))
                break;
        } else if (a == "--lang") {
            if (!value(v))
                break;
            if (v != "zh" && v != "en") {
                result.error = "bad language '" + v + "' (expected zh or en)";
                break;
            }
            o.language = v;
        } else if (a == "--seed") {
            if (!value(v))
                break;
            long long n = 0;
            // The range is checked before the cast, which would turn -1 into 4294967295. Zero is a
            // valid seed, distinct from no seed at all.
            if (!parseInt(v, n) || n < 0 || n > 0xffffffffLL) {
                result.error = "bad seed '" + v + "'";
                break;
            }
            o.seed = static_cast<uint32_t>(n);
        } else if (a == "--script") {
            if (!value(o.scriptFile))
                break;
        } else if (a == "--shots") {
            if (!value(o.shotsDir))
                break;
        } else if (a == "--quit-after") {
            if (!value(v))
                break;
            double s = 0;
            // Zero is allowed: a headless run then draws at most frame 0, since frame 1 falls at
            // 1/60 s, past the stop time.
            if (!parseDouble(v, s) || s < 0) {
                result.error = "bad --quit-after '" + v + "'";
                break;
            }
            o.quitAfter = s;
        } else if (a == "--start-level") {
            if (!value(v))
                break;
            long long n = 0;
            if (!parseInt(v, n) || n < 1 || n > 4) {
                result.error = "bad level '" + v + "' (expected 1 to 4)";
                break;
            }
            o.startLevel = static_cast<int>(n);
        } else if (a == "--promotion-url") {
            if (!value(v))
                break;
            if (!isWebAddress(v)) {
                result.error = "bad promotion URL '" + v + "' (expected http://HOST[:PORT] or https://...)";
                break;
            }
            o.promotionUrl = v;
        } else {
            // Arguments without a dash land here too, as no positional ones are accepted.
            result.error = "unknown option '" + a + "'";
            break;
        }
    }
    return result;
}

} // namespace app
