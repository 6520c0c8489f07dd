/*
 * Reads the host's arguments from left to right into a HostOptions and supplies the help text.
 * Options without a value are matched first, then the one that takes two values, and whatever
 * remains is assumed to take exactly one. The number parsers write their result only on success,
 * and the first bad argument ends the parse with a message in error. Fields that no argument names
 * keep the values the caller passed in.
 */
#include "HostOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

bool parseLong(const char* text, long& out) {
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    // strtol stops at the first character it can't use, so the end pointer shows both an empty
    // text (nothing consumed) and a tail such as the "x" in "12x". errno reports a number too
    // large for long. Refusing negatives keeps -1, the "no limit" default of frames, out of reach
    // of the command line.
    if (errno != 0 || end == text || *end != '\0' || value < 0) return false;
    out = value;
    return true;
}

}  // namespace

bool parseSeconds(const char* text, double& out) {
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(text, &end);
    // Written as a negated comparison so that NaN, for which value >= 0 is false, is refused along
    // with negative numbers.
    if (errno != 0 || end == text || *end != '\0' || !(value >= 0)) return false;
    out = value;
    return true;
}

// Returns a string literal, so the caller must not free it. The figures in the text are typed by
// hand: 0.1 s, 20 px and 16.7 ms have to be changed together with Finger::kTapFrames,
// Finger::kDragStep and FrameStats::kBudgetMs.
const char* hostUsage() {
    return "usage: quillhaven_host [options]\n"
           "  --frames N        run N frames, then exit\n"
           "  --seconds S       run S seconds, then exit\n"
           "  --res DIR         resource folder (scripts/main.lua, res/framework_precompiled.zip)\n"
           "  --config FILE     the app's settings file (as QH_CONFIG)\n"
           "  --writable DIR    writable folder (settings store)\n"
           "  --classpath DIR   the desktop Java classes\n"
           "  --core FILE       libgamecore.so, as the Java side loads it\n"
           "  --screenshot FILE write the last frame as a PNG at exit\n"
           "  --screenshot-every N DIR\n"
           "                    write every Nth frame as a PNG into DIR\n"
           "  --window          show the frames in a desktop window: the left mouse button touches,\n"
           "                    Escape is the back key, closing the window quits\n"
           "  --print-tree      print the running scene's node tree when the host ends\n"
           "  --frame-stats     print at exit the frame count, the mean and 99th percentile of a\n"
           "                    frame's real time and the frames over 16.7 ms (with drawing on when\n"
           "                    a window or screenshots are asked for)\n"
           "Standard input takes one command a line, run in order:\n"
           "  background, foreground   send the app to the background and back\n"
           "  surface                  hand the core a new drawing surface\n"
           "  tree                     print the running scene's node tree\n"
           "  frame-stats              with --frame-stats: print the figures of the frames since the\n"
           "                           start (or the last frame-stats) and count afresh from here\n"
           "  tap X Y                  a finger's tap (0.1 s) at a point of the 960x640 design canvas\n"
           "                           ((0, 0) at the bottom left, y up)\n"
           "  tap PICTURE [SECONDS]    a tap on the topmost shown node that draws PICTURE (the name\n"
           "                           \"tree\" prints after res=) once it shows, waiting at most\n"
           "                           SECONDS (30 by default) before the next command\n"
           "  whenever PICTURE         from now on, tap PICTURE each time it shows, while the other\n"
           "                           commands go on (a prompt that may or may not come)\n"
           "  hold X Y SECONDS         a finger held down at a point that long (a machine's auto-spin)\n"
           "  drag X1 Y1 X2 Y2         a finger's drag from one point to the other (20 px a frame)\n"
           "  wait S                   run S seconds before the next command\n"
           "  quit                     end the host\n"
           "A tap, a hold or a drag takes its frames before the next command runs.\n";
}

bool parseHostOptions(int argc, char** argv, HostOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const char* name = argv[i];
        if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0) {
            // Parsing goes on after this, so a bad argument later in the line still makes the
            // function return false, with help already set.
            options.help = true;
            continue;
        }
        if (std::strcmp(name, "--window") == 0) {
            options.window = true;
            continue;
        }
        if (std::strcmp(name, "--print-tree") == 0) {
            options.printTree = true;
            continue;
        }
        if (std::strcmp(name, "--frame-stats") == 0) {
            options.frameStats = true;
            continue;
        }
        if (std::strcmp(name, "--screenshot-every") == 0) {
            // The bounds test comes first because both argv[i + 1] and argv[i + 2] are used. Zero
            // passes parseLong but is refused here, since 0 in this field means no frames are
            // written.
            if (i + 2 >= argc || !parseLong(argv[i + 1], options.screenshotEvery) ||
                options.screenshotEvery == 0) {
                error = "--screenshot-every needs a whole number of frames above 0 and a folder";
                return false;
            }
            options.screenshotDir = argv[i + 2];
            // Skips the two values; the loop's own ++i then moves past the last of them.
            i += 2;
            continue;
        }
        // An unknown name at the end of the line also lands here, before any name is compared,
        // hence the message that covers both cases.
        if (i + 1 >= argc) {
            error = std::string("unknown option or missing value: ") + name;
            return false;
        }
        // The next argument is taken as the value whatever it looks like: "--res --window" sets
        // the resource folder to "--window" and opens no window. When an option is repeated, the
        // last value wins.
        const char* value = argv[++i];
        if (std::strcmp(name, "--frames") == 0) {
            if (!parseLong(value, options.frames)) {
                error = std::string("--frames needs a whole number, not ") + value;
                return false;
            }
        } else if (std::strcmp(name, "--seconds") == 0) {
            if (!parseSeconds(value, options.seconds)) {
                error = std::string("--seconds needs a number of seconds, not ") + value;
                return false;
            }
        } else if (std::strcmp(name, "--res") == 0) {
            options.resources = value;
        } else if (std::strcmp(name, "--config") == 0) {
            options.config = value;
        } else if (std::strcmp(name, "--writable") == 0) {
            options.writable = value;
        } else if (std::strcmp(name, "--classpath") == 0) {
            options.classPath = value;
        } else if (std::strcmp(name, "--core") == 0) {
            options.coreLibrary = value;
        } else if (std::strcmp(name, "--screenshot") == 0) {
            options.screenshot = value;
        } else {
            error = std::string("unknown option: ") + name;
            return false;
        }
    }
    return true;
}
