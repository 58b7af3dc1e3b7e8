#pragma once
// A program started by a benchmark, looked at from outside through /proc.

#include <sys/types.h>

#include <string>
#include <vector>

namespace taldrift::bench {

class ChildProcess {
 public:
  // Starts argv[0] with argv, the environment of this process plus `env`
  // ("NAME=value"), and its standard output on a pipe.
  ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env);
  // Ends the child with SIGKILL if it is still running.
  ~ChildProcess();

  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  // Everything the child writes to its standard output, up to its end.
  std::string ReadOutput();
  // Sends the signal and waits for the child; gives its wait status.
  int Stop(int signal);

 private:
  pid_t pid_ = -1;
  int out_ = -1;
};

struct ProcessStats {
  long cpuTicks = 0;         // user + system time, clock ticks, all threads
  long contextSwitches = 0;  // voluntary + involuntary, all threads
  long peakResidentKb = 0;   // VmHWM
  long residentKb = 0;       // VmRSS
  bool valid = false;
};

ProcessStats ReadProcessStats(pid_t pid);
// This process's own VmHWM in kB.
long OwnPeakResidentKb();

}  // namespace taldrift::bench
