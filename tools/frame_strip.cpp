// Writes a strip of a run's frames as one PNG, to see motion at a glance: every
// Nth frame over S seconds of a run of a level, flown by the built-in pilot, drawn
// in a hidden window at 1280 x 720 (SDL's offscreen driver when there is no
// display), each frame shrunk and laid out left to right, top to bottom.
//
//   frame_strip FILE --level L [--colour C] [--assist] [--every N] [--seconds S]
//               [--after S] [--columns K] [--shrink F]
//
// Defaults: colour 0 (red), every 10th frame over 3 s, from 1 s after the run goes
// live, 3 columns, each frame shrunk by 2. The run plays on a fresh progress in a
// temporary folder that is removed afterwards; nothing of the player's is touched.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.h"
#include "app/pilot_feel.h"
#include "app/progress_copy.h"
#include "app/window_session.h"
#include "app/windowed_game.h"
#include "engine/gl/png_writer.h"
#include "pilot/pilot.h"
#include "platform/log.h"
#include "platform/player_settings.h"
#include "platform/runtime.h"
#include "state/game_session.h"

namespace {

// Turns a command line into one tiled picture of a simulated flight. The parser fills a request,
// and the run then opens a hidden session on a temporary data folder and lets the pilot act before
// each frame step. It steps first until the countdown is over, then through the lead-in, and after
// that captures at a fixed interval, averaging each capture down into its cell of one shared RGBA
// buffer. The PNG is written only after the last capture, so an earlier failure leaves no partial
// strip. Exit status is 2 for a bad command line and 1 for a failed run.
struct StripRequest {
    std::filesystem::path file;
    // Only level and colour have options; the ship stays whatever RunChoice starts with.
    cf::RunChoice run;
    bool assist = false;
    int every = 10;
    double seconds = 3.0;
    double after = 1.0;
    int columns = 3;
    int shrink = 2;
};

constexpr int kWidth = 1280, kHeight = 720;
// Both the simulated step and the divisor that turns seconds into frame counts, so the two must
// stay the same value.
constexpr double kFrameSeconds = 1.0 / 60.0;

template <typename T>
bool readNumber(std::string_view text, T& value) {
    // The whole text has to be consumed: "10" is accepted, while "10x" stops early and is refused,
    // as is a number too large for the type.
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && stop == end;
}

// One line saying what is wrong with the command line, or nothing.
std::optional<std::string> parse(int argc, char** argv, StripRequest& r) {
    std::vector<std::string_view> words(argv + 1, argv + argc);
    bool levelGiven = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // A copy of the view, so an error still names the option after `value` has moved `i` on to
        // its argument.
        const std::string_view word = words[i];
        // Advances the loop's own index, so the argument is not read again as an option. It takes
        // whatever comes next: in "--every --assist" the second word becomes the value and fails
        // as a number.
        const auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= words.size()) return std::nullopt;
            return words[++i];
        };
        const auto whole = [&](int& into, int low, int high) -> std::optional<std::string> {
            const auto v = value();
            if (!v || !readNumber(*v, into) || into < low || into > high)
                return std::string(word) + " expects a whole number from " + std::to_string(low) + " to " +
                       std::to_string(high);
            return std::nullopt;
        };
        const auto real = [&](double& into, double low, double high) -> std::optional<std::string> {
            const auto v = value();
            if (!v || !readNumber(*v, into) || into < low || into > high)
                return std::string(word) + " expects seconds from " + std::to_string(low) + " to " +
                       std::to_string(high);
            return std::nullopt;
        };
        std::optional<std::string> error;
        if (word == "--level") {
            error = whole(r.run.level, 1, 30);
            levelGiven = true;
        } else if (word == "--colour") {
            error = whole(r.run.colour, 0, 5);
        } else if (word == "--assist") {
            r.assist = true;
        } else if (word == "--every") {
            error = whole(r.every, 1, 600);
        } else if (word == "--seconds") {
            error = real(r.seconds, 0.1, 20.0);
        } else if (word == "--after") {
            error = real(r.after, 0.0, 60.0);
        } else if (word == "--columns") {
            error = whole(r.columns, 1, 12);
        } else if (word == "--shrink") {
            // Only the first bare word becomes FILE; a second one falls through to the error
            // below.
            error = whole(r.shrink, 1, 8);
        } else if (!word.starts_with("--") && r.file.empty()) {
            r.file = word;
        } else {
            error = "unexpected argument '" + std::string(word) + "'";
        }
        if (error) return error;
    }
    // Checked after the loop because FILE and --level may come in any order.
    if (r.file.empty()) return "expects FILE, the PNG to write";
    if (!levelGiven) return "expects --level L";
    return std::nullopt;
}

// The frame read back (RGBA, rows from the top) shrunk by `f` (a box of f x f
// pixels each) into its cell of the strip.
void paste(const std::vector<std::uint8_t>& frame, int width, int height, int f, std::vector<std::uint8_t>& strip,
           int stripWidth, int x0, int y0) {
    // Integer division drops the pixels that fill no whole box: with f = 7 a 1280 x 720 frame
    // gives 182 x 102, the same rounding that sizes the cells in `run`. Channels are averaged
    // separately, rounding down: 10, 20, 30 and 41 sum to 101 and give 25.
    for (int y = 0; y < height / f; ++y)
        for (int x = 0; x < width / f; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < f; ++dy)
                    for (int dx = 0; dx < f; ++dx)
                        sum += frame[(static_cast<std::size_t>(y * f + dy) * static_cast<std::size_t>(width) +
                                      static_cast<std::size_t>(x * f + dx)) *
                                         4 +
                                     static_cast<std::size_t>(c)];
                strip[(static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(stripWidth) +
                       static_cast<std::size_t>(x0 + x)) *
                          4 +
                      static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(sum / (f * f));
            }
}

int run(const StripRequest& request) {
    // Has to be set before the session opens its window; the final 1 replaces any driver already
    // chosen in the environment.
    if (!cf::app::displayInEnvironment()) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The process id keeps strips being made at the same time in separate folders.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("frame_strip." + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    // Declared before the session, so it is destroyed after it: the folder goes once the session
    // has closed, on early returns too. The error_code overload keeps the destructor from
    // throwing.
    struct Cleanup {
        std::filesystem::path folder;
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        }
    } cleanup{data};

    cf::app::CommonOptions options;
    options.dataDir = data;
    options.fixedDt = kFrameSeconds;
    cf::app::WindowSessionOptions window;
    window.windowed.window.width = kWidth;
    window.windowed.window.height = kHeight;
    window.windowed.window.hidden = true;
    window.windowed.window.vsync = false;
    window.windowed.manualClock = true;
    window.windowed.sound = false;
    window.stillFrames = true;
    cf::app::SessionSetup setup;
    cf::Log copyLog;
    // Both callbacks hold `data` and `copyLog` by reference, so these must outlive the session;
    // being declared earlier, they do.
    setup.store = [&] { return cf::app::progressCopy(data, copyLog); };
    setup.runStats = [&] { return cf::app::runRecordsCopy(data, copyLog); };
    setup.opening = cf::app::SessionSetup::Opening::Run;
    setup.run = request.run;
    std::string error;
    const std::unique_ptr<cf::app::WindowSession> session = cf::app::WindowSession::open(options, setup, window, error);
    if (!session) {
        std::cerr << "frame_strip: cannot open the window: " << error << '\n';
        return 1;
    }
    cf::Runtime& runtime = session->engine().runtime();
    if (request.assist) {
        cf::PlayerSettings assisted = runtime.settings().current();
        assisted.colourAssist = true;
        runtime.settings().change(assisted);
    }
    cf::pilot::PilotPlan plan;
    plan.level = request.run.level;
    plan.ship = request.run.ship;
    plan.colour = request.run.colour;
    // The session already opens on the run itself, so the pilot's plan must name the same run and
    // skip the menu.
    plan.throughMenu = false;
    cf::pilot::Pilot pilot(session->engine(), plan, cf::app::pilotFeel());
    const auto step = [&] {
        pilot.act();
        return session->step();
    };

    constexpr long kLiveWithin = 60L * 60;  // frames: the opening and countdown take a few seconds
    long waited = 0;
    // The countdown is not consulted until three frames have been stepped, so a zero in the first
    // frames does not count as live. The limit is 3600 frames, one simulated minute.
    for (; waited < kLiveWithin && !(waited > 2 && cf::game::session(runtime).countdown == 0.0f); ++waited)
        if (!step()) break;
    if (waited >= kLiveWithin) {
        std::cerr << "frame_strip: the run of level " << request.run.level << " did not go live\n";
        return 1;
    }
    for (long frame = 0; frame < static_cast<long>(request.after / kFrameSeconds); ++frame) step();

    // Both divisions round down: 3 s is 180 frames, which gives 18 captures at every 10th, or 25
    // at every 7th with the last 5 frames left out.
    const int frames = static_cast<int>(request.seconds / kFrameSeconds) / request.every;
    const int cellWidth = kWidth / request.shrink, cellHeight = kHeight / request.shrink;
    constexpr int kGap = 4;  // pixels of dark grey between cells
    // No more columns than captures, and at least one even when the span is shorter than one
    // interval, since the next line divides by it.
    const int columns = std::min(request.columns, std::max(frames, 1));
    const int rows = (frames + columns - 1) / columns;
    // A gap also runs along each outer edge, hence one more gap than cells. With the defaults, 3
    // cells of 640 and 4 gaps make 1936 across; 6 rows of 360 and 7 gaps make 2188 down.
    const int stripWidth = columns * cellWidth + (columns + 1) * kGap;
    const int stripHeight = rows * cellHeight + (rows + 1) * kGap;
    std::vector<std::uint8_t> strip(static_cast<std::size_t>(stripWidth) * static_cast<std::size_t>(stripHeight) * 4);
    // Opaque dark grey everywhere first, which is what remains in the gaps and in unused cells of
    // the last row.
    for (std::size_t i = 0; i < strip.size(); i += 4) {
        strip[i] = strip[i + 1] = strip[i + 2] = 40;
        strip[i + 3] = 255;
    }
    for (int shot = 0; shot < frames; ++shot) {
        // Steps come before the capture, so the first cell shows frame 10 after the lead-in, not
        // frame 0, and the eighteenth shows frame 180.
        for (int frame = 0; frame < request.every; ++frame) step();
        int width = 0, height = 0;
        const std::vector<std::uint8_t> pixels = session->game().renderer().readPixels(width, height);
        // The cells were sized for the requested window, so `paste` would write outside its cell
        // if a larger frame came back.
        if (width != kWidth || height != kHeight) {
            std::cerr << "frame_strip: the window drew " << width << " x " << height << " pixels, not " << kWidth
                      << " x " << kHeight << '\n';
            return 1;
        }
        // Capture 7 in 3 columns lands in column 1, row 2, with its top left corner at 648, 732
        // for 640 x 360 cells.
        const int column = shot % columns, row = shot / columns;
        paste(pixels, width, height, request.shrink, strip, stripWidth, kGap + column * (cellWidth + kGap),
              kGap + row * (cellHeight + kGap));
    }
    if (!cf::writePng(request.file, stripWidth, stripHeight, strip, &error)) {
        std::cerr << "frame_strip: " << error << '\n';
        return 1;
    }
    session->finish();
    std::cout << request.file.string() << ": " << frames << " frames of level " << request.run.level << ", every "
              << request.every << "th from " << request.after << " s after the run went live\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    StripRequest request;
    if (const std::optional<std::string> error = parse(argc, argv, request)) {
        std::cerr << "frame_strip: " << *error << '\n';
        return 2;
    }
    return run(request);
}
