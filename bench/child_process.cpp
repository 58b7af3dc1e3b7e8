/*
 * Runs a program with its standard output on a pipe and reads process counters from /proc. A child
 * that starts leaves both its pid and the pipe's read end in the object; a failed start leaves
 * neither. The counters have to be read before the child is stopped, since its /proc entry goes
 * once it has been waited for.
 */
#include "child_process.h"

#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace taldrift::bench {

namespace {

// The value of a "Name:   123 kB" line of a /proc status file.
long StatusField(const std::string& path, const std::string& name) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    // The name must start the line and end at the colon, so voluntary_ctxt_switches does not match
    // the nonvoluntary line. A missing file or field gives -1.
    if (line.compare(0, name.size(), name) == 0 && line.size() > name.size() &&
        line[name.size()] == ':') {
      return std::stol(line.substr(name.size() + 1));
    }
  }
  return -1;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& env) {
  int fds[2];
  if (pipe(fds) != 0) return;

  std::vector<std::string> envText;
  for (char** e = environ; *e != nullptr; ++e) envText.emplace_back(*e);
  for (const std::string& e : env) {
    // The name keeps its '=', so setting "PATH=" does not also remove "PATHS=".
    const std::string name = e.substr(0, e.find('=') + 1);
    std::erase_if(envText, [&](const std::string& s) { return s.rfind(name, 0) == 0; });
    envText.push_back(e);
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> envp;
  // These pointers lead into the strings of envText, which must not change from here until the
  // spawn.
  for (std::string& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  pid_t pid = -1;
  // args[0] is taken as a path; PATH is not searched.
  const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // While this process held a write end open, ReadOutput would never see the end of the output.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return;
  }
  pid_ = pid;
  out_ = fds[0];
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) Stop(SIGKILL);
  if (out_ >= 0) close(out_);
}

std::string ChildProcess::ReadOutput() {
  std::string text;
  if (out_ < 0) return text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(out_, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  return text;
}

// Waits until the child has ended, however long that takes if it handles or ignores the signal.
int ChildProcess::Stop(int signal) {
  if (pid_ <= 0) return -1;
  kill(pid_, signal);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // Once waited for, the number may go to another process, so it is forgotten and a second Stop or
  // the destructor sends nothing.
  pid_ = -1;
  return status;
}

ProcessStats ReadProcessStats(pid_t pid) {
  ProcessStats stats;
  const std::string dir = "/proc/" + std::to_string(pid);
  {
    std::ifstream in(dir + "/stat");
    std::string text;
    std::getline(in, text);
    // The command name may hold blanks; the fields after it are plain.
    const size_t nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos) return stats;
    // Skips the last ')' and the blank after it: "7 (a) b) S 1" is read from "S".
    std::istringstream fields(text.substr(nameEnd + 2));
    std::string field;
    // state is field 3; utime and stime are fields 14 and 15.
    for (int i = 3; i <= 13; ++i) fields >> field;
    long utime = 0;
    long stime = 0;
    fields >> utime >> stime;
    stats.cpuTicks = utime + stime;
  }
  // One directory for each thread, as the switch counts in a status file are those of a single
  // thread.
  if (DIR* tasks = opendir((dir + "/task").c_str())) {
    while (const dirent* entry = readdir(tasks)) {
      if (entry->d_name[0] == '.') continue;
      const std::string status = dir + "/task/" + entry->d_name + "/status";
      stats.contextSwitches += StatusField(status, "voluntary_ctxt_switches") +
                               StatusField(status, "nonvoluntary_ctxt_switches");
    }
    closedir(tasks);
  }
  stats.peakResidentKb = StatusField(dir + "/status", "VmHWM");
  stats.residentKb = StatusField(dir + "/status", "VmRSS");
  // A process that has ended but not been waited for has no VmHWM line; the -1 marks its figures
  // as not valid.
  stats.valid = stats.peakResidentKb > 0;
  return stats;
}

long OwnPeakResidentKb() { return StatusField("/proc/self/status", "VmHWM"); }

}  // namespace taldrift::bench
