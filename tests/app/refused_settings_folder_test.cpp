// Settings in a folder the game refuses to write (another user's, one every user
// may write): a change is not kept, and nothing there is moved, made or rewritten,
// not even a bad file the game would otherwise keep aside before replacing it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <set>

#include "app/file_settings.h"
#include "store/temp_dir.h"

namespace cf::app {
namespace {

namespace fs = std::filesystem;

struct RefusedFolder {
    const char* name;
    std::function<bool(const fs::path& folder)> refuse;  // false: cannot be set up here
    const char* logSays;
};

void PrintTo(const RefusedFolder& c, std::ostream* out) { *out << c.name; }

const RefusedFolder kRefused[] = {
    {"AnotherUsers",
     [](const fs::path& folder) { return ::geteuid() == 0 && ::chown(folder.c_str(), 65534, 65534) == 0; },
     "belongs to user 65534"},
    {"OpenToEveryUser",
     [](const fs::path& folder) {
         fs::permissions(folder.parent_path(), fs::perms::all);  // no sticky bit
         return true;
     },
     "which every user may write"},
};

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

class RefusedSettingsFolder : public ::testing::TestWithParam<RefusedFolder> {};

TEST_P(RefusedSettingsFolder, NothingThereIsRenamedOrTouched) {
    test::TempDir dir;
    const fs::path folder = dir / "open" / "colourflight";
    fs::create_directories(folder);
    const fs::path file = folder / "settings.json";
    const std::string bad = "{ not json, the player's own hand";
    test::writeBytes(file, bad);
    if (!GetParam().refuse(folder)) GTEST_SKIP() << "needs root to give the folder to another user";

    Log log;
    CapturedLog lines(log);
    const std::unique_ptr<FileSettings> settings = FileSettings::open(file, log);
    PlayerSettings changed = settings->current();
    changed.musicVolume = 0.25f;
    settings->change(changed);

    EXPECT_EQ(namesIn(folder), std::set<std::string>{"settings.json"}) << "nothing moved aside or made";
    EXPECT_EQ(test::readBytes(file), bad);
    EXPECT_TRUE(settings->lostKeeping());
    ASSERT_EQ(lines.lines().size(), 1u);
    EXPECT_NE(lines.lines()[0].find(GetParam().logSays), std::string::npos) << lines.lines()[0];
    EXPECT_NE(lines.lines()[0].find(file.string()), std::string::npos) << lines.lines()[0];
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedSettingsFolder, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cf::app
