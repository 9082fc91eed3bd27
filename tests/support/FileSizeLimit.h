#pragma once
// A full disk without root: while a FileSizeLimit lives, no file of this process grows beyond the given number of
// bytes (RLIMIT_FSIZE); a write past it fails with EFBIG as a write on a full disk fails with ENOSPC (SIGXFSZ is
// ignored, so the process lives on). Only for the few calls under test: every file of the process is limited.
#include <sys/resource.h>

#include <csignal>

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit small = old_;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // For a child process (QProcess::setChildProcessModifier): the limit and the ignored signal carry into the
    // program it starts.
    static void applyInChild(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit small{};
        getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }

private:
    rlimit old_{};
    void (*previous_)(int) = nullptr;
};
