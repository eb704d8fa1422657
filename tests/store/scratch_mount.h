#pragma once
// Folders made read-only or small for disk-fault tests. Root ignores permission
// bits, so as root a read-only bind mount or a small tmpfs stands in; without
// root the permission bits do the job where they can, and a test that needs a
// mount skips with the reason.
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace cf::test {

// Undoes its mount (or permission change) when destroyed.
class ScratchMount {
public:
    // `at` (a folder or a file) shows the same contents read-only.
    static std::unique_ptr<ScratchMount> readOnly(const std::filesystem::path& at, std::string& why) {
        if (geteuid() != 0) {
            std::error_code ec;
            const bool folder = std::filesystem::is_directory(at, ec);
            std::filesystem::permissions(at,
                                         folder
                                             ? std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec
                                             : std::filesystem::perms::owner_read,
                                         ec);
            if (ec) {
                why = "cannot change the permissions of " + at.string() + ": " + ec.message();
                return nullptr;
            }
            return std::unique_ptr<ScratchMount>(new ScratchMount(at, false));
        }
        if (::mount(at.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            why = "cannot bind-mount " + at.string() + ": " + std::strerror(errno);
            return nullptr;
        }
        std::unique_ptr<ScratchMount> mounted(new ScratchMount(at, true));
        if (::mount(nullptr, at.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            why = "cannot remount " + at.string() + " read-only: " + std::strerror(errno);
            return nullptr;
        }
        return mounted;
    }

    // An empty tmpfs of `bytes` at the folder `at`, made if missing; root only.
    static std::unique_ptr<ScratchMount> smallDisk(const std::filesystem::path& at, std::size_t bytes,
                                                   std::string& why) {
        std::error_code ec;
        std::filesystem::create_directories(at, ec);
        if (geteuid() != 0) {
            why = "a small filesystem needs a tmpfs mount, which needs root";
            return nullptr;
        }
        const std::string size = "size=" + std::to_string(bytes) + ",mode=0700";
        if (::mount("tmpfs", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, size.c_str()) != 0) {
            why = "cannot mount a tmpfs at " + at.string() + ": " + std::strerror(errno);
            return nullptr;
        }
        return std::unique_ptr<ScratchMount>(new ScratchMount(at, true));
    }

    ~ScratchMount() {
        if (mounted_) {
            ::umount2(at_.c_str(), MNT_DETACH);
        } else {
            std::error_code ec;
            std::filesystem::permissions(at_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                         ec);
        }
    }
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

private:
    ScratchMount(std::filesystem::path at, bool mounted) : at_(std::move(at)), mounted_(mounted) {}

    std::filesystem::path at_;
    bool mounted_;
};

}  // namespace cf::test
