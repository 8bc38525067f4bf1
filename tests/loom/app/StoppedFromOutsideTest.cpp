// A test binary stopped from outside (a timeout's SIGTERM, a developer's Ctrl-C) ends there,
// with its events started as every window test starts them: SDL's own handlers would turn the
// signal into a quit event no test reads, and the run would go on to its end.
#include <gtest/gtest.h>

#include <SDL.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// Generous for a loaded machine under the sanitizers: a failure's limit, never a pace.
constexpr auto STOP_PATIENCE = std::chrono::seconds(60);

// Run only as the child below: started as a window test's events are, then idle far longer
// than any stop is waited for, reading no event.
TEST(StoppedFromOutside, DISABLED_IdleChild) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER), 0) << SDL_GetError();
  std::cout << "ready" << std::endl;
  std::this_thread::sleep_for(10 * STOP_PATIENCE);
  SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

TEST(StoppedFromOutside, ATestBinaryEndsAtSigtermAndSigint) {
  for (const int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    // This run's own gtest settings (a shard, a filter, a repeat) are not the child's.
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "GTEST_", 6) != 0) env.push_back(*e);
    env.push_back(nullptr);
    std::string self = "/proc/self/exe";
    std::string filter = "--gtest_filter=StoppedFromOutside.DISABLED_IdleChild";
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
    // With the signals' default actions: a run started in the background by a shell without
    // job control (a CI's script) ignores SIGINT, and a child would inherit that.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, &attributes, argv, env.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ASSERT_EQ(spawned, 0) << std::strerror(spawned);

    // Its events started before the signal comes: the output's "ready" line.
    std::string seen;
    const auto end = std::chrono::steady_clock::now() + STOP_PATIENCE;
    while (seen.find("\nready\n") == std::string::npos && std::chrono::steady_clock::now() < end) {
      pollfd p{out[0], POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char buf[512];
      const ssize_t n = ::read(out[0], buf, sizeof buf);
      if (n <= 0) break;
      seen.append(buf, static_cast<size_t>(n));
    }
    ::close(out[0]);
    const bool ready = seen.find("\nready\n") != std::string::npos;
    if (ready) ::kill(pid, sig);
    int status = 0;
    pid_t done = 0;
    const auto stopped = std::chrono::steady_clock::now() + STOP_PATIENCE;
    while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < stopped)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (done == 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(ready) << "the child never started its events:\n" << seen;
    ASSERT_NE(done, 0) << "the child went on after the signal, for " << STOP_PATIENCE.count()
                       << " s";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig)
        << "the child ended otherwise: status " << status << "\n"
        << seen;
  }
}

}  // namespace
