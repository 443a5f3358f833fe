#pragma once
// A small disk of the test's own: a tmpfs mounted on a folder inside a mount
// namespace the process makes for itself (with a user namespace of its own
// where it is not root), so that nothing outside the process sees it. Where
// the system allows neither, the tests that need one are skipped.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace veltran::test {

namespace small_disk_detail {

inline bool write_proc(const char* file, const std::string& text) {
    std::ofstream out(file);
    out << text;
    out.flush();
    return static_cast<bool>(out);
}

// Moves the process into a mount namespace of its own; once per process.
inline bool private_mounts() {
    static const bool ready = [] {
        if (::unshare(CLONE_NEWNS) != 0) {
            const uid_t uid = ::geteuid();
            const gid_t gid = ::getegid();
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
            write_proc("/proc/self/setgroups", "deny");
            if (!write_proc("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
                !write_proc("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
                return false;
        }
        // Mounts made from here on stay in this namespace.
        return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }();
    return ready;
}

} // namespace small_disk_detail

// Mounts a tmpfs of `bytes` on `folder` (created if needed); false where
// the process may not.
inline bool mount_small_disk(const std::filesystem::path& folder, std::size_t bytes) {
    std::filesystem::create_directories(folder);
    if (!small_disk_detail::private_mounts()) return false;
    const std::string options = "size=" + std::to_string(bytes);
    return ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

inline void unmount_small_disk(const std::filesystem::path& folder) {
    ::umount2(folder.c_str(), MNT_DETACH);
}

// A file that takes all the room left on the disk but `room` bytes.
class TFiller {
public:
    explicit TFiller(const std::filesystem::path& file) : file_(file) {}
    ~TFiller() { std::filesystem::remove(file_); }

    // True once the disk is full but for `room` bytes (rounded to pages).
    bool leave(std::size_t room) {
        const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) return false;
        static const std::string block(4096, 'x');
        std::size_t size = 0;
        for (ssize_t n; (n = ::write(fd, block.data(), block.size())) > 0;)
            size += static_cast<std::size_t>(n);
        const bool full = errno == ENOSPC;
        const bool cut = ::ftruncate(fd, static_cast<off_t>(size > room ? size - room : 0)) == 0;
        ::close(fd);
        return full && cut;
    }

private:
    std::filesystem::path file_;
};

} // namespace veltran::test
