// The system GUID generator: random version-4 identifiers that no refill of a thread's
// block, no other thread and no child process hands out twice, and what it does when the
// system refuses it random bytes.
#include "zt/platform/guid.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/guid_sources.h"

namespace zt::platform {
namespace {

using Bytes = std::array<uint8_t, sizeof(GUID)>;

Bytes BytesOf(const GUID& id) {
  Bytes bytes;
  std::memcpy(bytes.data(), &id, sizeof id);
  return bytes;
}

// Several times the generator's block of 255 identifiers.
constexpr int kMany = 2000;

std::vector<Bytes> Take(int count) {
  std::vector<Bytes> taken;
  for (int i = 0; i < count; ++i) taken.push_back(BytesOf(CreateGuid()));
  return taken;
}

// The identifiers in `lists` that repeat one before them, in any list.
size_t Repeats(const std::vector<std::vector<Bytes>>& lists) {
  std::set<Bytes> seen;
  size_t repeats = 0;
  for (const auto& list : lists) {
    for (const Bytes& id : list) repeats += seen.insert(id).second ? 0 : 1;
  }
  return repeats;
}

// A source without a generator is not installed: the source in place hands out the next
// identifier, and putting back what SetGuidSource returned changes nothing. Installed, the
// next identifier would call through null.
TEST(GuidSource, ASourceWithoutAGeneratorIsIgnored) {
  test::GuidSequence sequence;  // the source in place: {1}, {2}, ...
  int marker = 0;
  const GuidSource in_place = SetGuidSource(GuidSource{nullptr, &marker});
  EXPECT_EQ(CreateGuid().Data1, 1u);
  EXPECT_EQ(SetGuidSource(in_place).generate, in_place.generate);
  EXPECT_EQ(CreateGuid().Data1, 2u);
  EXPECT_EQ(sequence.issued(), 2u);
}

TEST(SystemGuid, RandomVersionFourWithTheStandardVariantAndNoRepeats) {
  const std::vector<Bytes> taken = Take(kMany);
  EXPECT_EQ(Repeats({taken}), 0u);
  // Over this many identifiers each random bit is set in some and clear in others; the
  // version (4) and variant (binary 10) bits are the same in all.
  GUID any{}, all{0xFFFFFFFF, 0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
  for (const Bytes& bytes : taken) {
    GUID id;
    std::memcpy(&id, bytes.data(), sizeof id);
    any.Data1 |= id.Data1, all.Data1 &= id.Data1;
    any.Data2 |= id.Data2, all.Data2 &= id.Data2;
    any.Data3 |= id.Data3, all.Data3 &= id.Data3;
    for (int i = 0; i < 8; ++i) any.Data4[i] |= id.Data4[i], all.Data4[i] &= id.Data4[i];
  }
  EXPECT_EQ(any.Data1, 0xFFFFFFFFu);
  EXPECT_EQ(all.Data1, 0u);
  EXPECT_EQ(any.Data2, 0xFFFFu);
  EXPECT_EQ(all.Data2, 0u);
  EXPECT_EQ(any.Data3, 0x4FFFu);
  EXPECT_EQ(all.Data3, 0x4000u);
  EXPECT_EQ(any.Data4[0], 0xBFu);
  EXPECT_EQ(all.Data4[0], 0x80u);
  for (int i = 1; i < 8; ++i) {
    EXPECT_EQ(any.Data4[i], 0xFFu) << i;
    EXPECT_EQ(all.Data4[i], 0u) << i;
  }
}

TEST(SystemGuid, ThreadsNeverHandOutTheSameIdentifier) {
  constexpr int kThreads = 4;
  std::vector<std::vector<Bytes>> taken(kThreads + 1);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) threads.emplace_back([&taken, t] { taken[t] = Take(kMany); });
  for (std::thread& thread : threads) thread.join();
  // Threads that have ended and released their blocks leave nothing behind to hand out.
  std::thread([&taken] { taken[kThreads] = Take(kMany); }).join();
  EXPECT_EQ(Repeats(taken), 0u);
}

// ---- Child processes ----

// What a child sends its parent down a pipe: the identifiers it took, or nothing.
constexpr int kChildGuids = 300;

// Writes all of `size` bytes to `fd`.
bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size != 0) {
    const ssize_t put = write(fd, p, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    p += put;
    size -= static_cast<size_t>(put);
  }
  return true;
}

std::string ReadToEnd(int fd) {
  std::string all;
  char chunk[4096];
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return all;
    all.append(chunk, static_cast<size_t>(got));
  }
}

// In a child: takes kChildGuids identifiers and writes them to `fd`, then ends the process
// without running the parent's exit handlers (no heap, no test assertions).
[[noreturn]] void SendGuidsAndExit(int fd) {
  GUID ids[kChildGuids];
  for (GUID& id : ids) id = CreateGuid();
  _exit(WriteAll(fd, ids, sizeof ids) ? 0 : 1);
}

std::vector<Bytes> GuidsIn(const std::string& sent) {
  std::vector<Bytes> ids(sent.size() / sizeof(Bytes));
  std::memcpy(ids.data(), sent.data(), ids.size() * sizeof(Bytes));
  return ids;
}

// How the child `pid` ended (waitpid's status).
int WaitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

bool ExitedWith(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

struct ForkWay {
  const char* name;
  pid_t (*fork)();
  bool runs_fork_handlers;
};

void PrintTo(const ForkWay& way, std::ostream* out) { *out << way.name; }

// fork() runs the handlers registered with pthread_atfork; _Fork() runs none, so that a child
// made by it relies on the block's page being wiped.
const ForkWay kForkWays[] = {
    {"Fork", [] { return fork(); }, true},
    {"ForkWithoutHandlers", [] { return _Fork(); }, false},
};

bool PagesWipedOnFork() {
  void* page = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (page == MAP_FAILED) return false;
  const bool wiped = madvise(page, 4096, MADV_WIPEONFORK) == 0;
  munmap(page, 4096);
  return wiped;
}

class ForkedGuids : public testing::TestWithParam<ForkWay> {};

// The parent fills its block and forks children while most of it is unspent; each child
// takes identifiers (past a refill), then the parent takes more: none repeats another.
TEST_P(ForkedGuids, NoChildRepeatsItsParentOrASibling) {
  if (!GetParam().runs_fork_handlers && !PagesWipedOnFork()) {
    GTEST_SKIP() << "the kernel does not wipe pages in a child";
  }
  constexpr int kChildren = 4;
  std::vector<std::vector<Bytes>> taken{Take(10)};
  int pipe_fds[2];
  ASSERT_EQ(pipe2(pipe_fds, O_CLOEXEC), 0);
  std::vector<pid_t> children;
  for (int k = 0; k < kChildren; ++k) {
    const pid_t pid = GetParam().fork();
    if (pid == 0) {
      close(pipe_fds[0]);
      SendGuidsAndExit(pipe_fds[1]);
    }
    ASSERT_GT(pid, 0);
    children.push_back(pid);
  }
  close(pipe_fds[1]);
  taken.push_back(Take(kMany));
  const std::string sent = ReadToEnd(pipe_fds[0]);
  close(pipe_fds[0]);
  for (pid_t pid : children) EXPECT_TRUE(ExitedWith(WaitFor(pid), 0));
  ASSERT_EQ(sent.size(), size_t{kChildren} * kChildGuids * sizeof(GUID));
  taken.push_back(GuidsIn(sent));
  EXPECT_EQ(Repeats(taken), 0u);
}

INSTANTIATE_TEST_SUITE_P(SystemGuid, ForkedGuids, testing::ValuesIn(kForkWays),
                         [](const testing::TestParamInfo<ForkWay>& info) {
                           return std::string(info.param.name);
                         });

// ---- The system refusing random bytes ----

// Makes getrandom fail with ENOSYS in this process from now on (as a kernel without it, or
// a sandbox, does), and opening files with EACCES if `files`; false if the system has no
// such filters. Every call here is of the native architecture, so the filter does not look
// at it.
bool RefuseRandomBytes(bool files) {
  const uint32_t open_result = files ? SECCOMP_RET_ERRNO | EACCES : SECCOMP_RET_ALLOW;
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_getrandom, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, open_result),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

constexpr int kNoFilters = 3;

// In a child that inherits a filled block (dropped as it forks) and is refused getrandom:
// the identifiers come from /dev/urandom, and are new.
TEST(SystemGuid, WithoutGetrandomTheBytesComeFromTheDevice) {
  std::vector<std::vector<Bytes>> taken{Take(10)};
  int pipe_fds[2];
  ASSERT_EQ(pipe2(pipe_fds, O_CLOEXEC), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipe_fds[0]);
    if (!RefuseRandomBytes(false)) _exit(kNoFilters);
    SendGuidsAndExit(pipe_fds[1]);
  }
  ASSERT_GT(pid, 0);
  close(pipe_fds[1]);
  const std::string sent = ReadToEnd(pipe_fds[0]);
  close(pipe_fds[0]);
  const int status = WaitFor(pid);
  if (ExitedWith(status, kNoFilters)) GTEST_SKIP() << "no system call filters here";
  ASSERT_TRUE(ExitedWith(status, 0));
  ASSERT_EQ(sent.size(), size_t{kChildGuids} * sizeof(GUID));
  taken.push_back(GuidsIn(sent));
  taken.push_back(Take(kMany));
  EXPECT_EQ(Repeats(taken), 0u);
}

// With no random bytes from the system at all, the process stops and says why rather than
// hand out an identifier.
TEST(SystemGuid, WithNoRandomBytesAtAllTheProcessStops) {
  int pipe_fds[2];
  ASSERT_EQ(pipe2(pipe_fds, O_CLOEXEC), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipe_fds[0]);
    dup2(pipe_fds[1], STDERR_FILENO);
    if (!RefuseRandomBytes(true)) _exit(kNoFilters);
    const GUID id = CreateGuid();
    _exit(WriteAll(pipe_fds[1], &id, sizeof id) ? 0 : 1);
  }
  ASSERT_GT(pid, 0);
  close(pipe_fds[1]);
  const std::string said = ReadToEnd(pipe_fds[0]);
  close(pipe_fds[0]);
  const int status = WaitFor(pid);
  if (ExitedWith(status, kNoFilters)) GTEST_SKIP() << "no system call filters here";
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  EXPECT_NE(said.find("no random bytes"), std::string::npos) << said;
}

}  // namespace
}  // namespace zt::platform
