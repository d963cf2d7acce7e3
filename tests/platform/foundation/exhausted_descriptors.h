#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

namespace foundation_test {

// While alive, the process cannot open another file: the soft descriptor limit sits at the
// lowest free descriptor, as when a busy app has used them all. Every open fails with EMFILE.
class ExhaustedDescriptors {
 public:
  ExhaustedDescriptors() {
    if (::getrlimit(RLIMIT_NOFILE, &saved_) != 0) std::abort();
    const int lowestFree = ::open("/dev/null", O_RDONLY);
    if (lowestFree < 0) std::abort();
    ::close(lowestFree);
    rlimit exhausted = saved_;
    exhausted.rlim_cur = static_cast<rlim_t>(lowestFree);
    if (::setrlimit(RLIMIT_NOFILE, &exhausted) != 0) std::abort();
  }
  ~ExhaustedDescriptors() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
  ExhaustedDescriptors(const ExhaustedDescriptors&) = delete;
  ExhaustedDescriptors& operator=(const ExhaustedDescriptors&) = delete;

 private:
  rlimit saved_{};
};

}  // namespace foundation_test
