// `cmake --install` into a fresh prefix gives a desktop program: the binary that
// runs from there, its .desktop file, its AppStream metainfo and its icon, each
// where the desktop looks for it, and each valid by the desktop's own checkers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/cli.h"
#include "app/run_binary.h"

namespace cf::app {
namespace {

constexpr const char* kAppId = "org.example.ColourFlight";

bool onPath(const std::string& program) {
    return test::runProgram("sh", {"-c", "command -v " + program}).exitCode == 0;
}

std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Width and height from a PNG's header chunk; {0, 0} when it is not a PNG.
std::pair<std::uint32_t, std::uint32_t> pngSize(const std::string& bytes) {
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    const auto word = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {word(16), word(20)};
}

TEST(Install, PutsADesktopProgramIntoThePrefix) {
    test::TempDir prefix;
    const test::RunResult install = test::runProgram(CF_CMAKE, {"--install", CF_BUILD_DIR, "--prefix", prefix.path()});
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;

    const auto binary = prefix / "bin" / "colourflight";
    const auto desktop = prefix / "share" / "applications" / (std::string(kAppId) + ".desktop");
    const auto metainfo = prefix / "share" / "metainfo" / (std::string(kAppId) + ".metainfo.xml");
    const auto icon = prefix / "share" / "icons" / "hicolor" / "256x256" / "apps" / (std::string(kAppId) + ".png");
    for (const auto& file : {binary, desktop, metainfo, icon})
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;

    const test::RunResult version = test::runProgram(binary.string(), {"--version"});
    EXPECT_EQ(version.exitCode, 0) << version.err;
    EXPECT_EQ(version.out, std::string(kVersionLine) + "\n");

    EXPECT_EQ(pngSize(readBytes(icon)), (std::pair<std::uint32_t, std::uint32_t>{256, 256}));
    const std::string entry = readBytes(desktop);
    EXPECT_NE(entry.find("Exec=colourflight\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find(std::string("Icon=") + kAppId + "\n"), std::string::npos) << entry;

    // The desktop's own checkers (scripts/setup.sh installs them).
    ASSERT_TRUE(onPath("desktop-file-validate")) << "desktop-file-validate is missing: run scripts/setup.sh";
    const test::RunResult desktopCheck = test::runProgram("desktop-file-validate", {desktop.string()});
    EXPECT_EQ(desktopCheck.exitCode, 0) << desktopCheck.out << desktopCheck.err;
    EXPECT_EQ(desktopCheck.out + desktopCheck.err, "");
    ASSERT_TRUE(onPath("appstreamcli")) << "appstreamcli is missing: run scripts/setup.sh";
    const test::RunResult metainfoCheck = test::runProgram("appstreamcli", {"validate", "--no-net", metainfo.string()});
    EXPECT_EQ(metainfoCheck.exitCode, 0) << metainfoCheck.out << metainfoCheck.err;
}

}  // namespace
}  // namespace cf::app
