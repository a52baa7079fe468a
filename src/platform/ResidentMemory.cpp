#include "platform/ResidentMemory.h"

#if defined(Q_OS_LINUX)
#include <cstdio>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>
#elif defined(Q_OS_MACOS)
#include <mach/mach.h>
#endif

namespace platform {

qint64 SystemResidentMemory::bytes() const {
#if defined(Q_OS_LINUX)
  // statm: the sizes in pages, the total first, then the resident set.
  std::FILE *f = std::fopen("/proc/self/statm", "re");
  if (!f)
    return 0;
  long long total = 0, resident = 0;
  const bool read = std::fscanf(f, "%lld %lld", &total, &resident) == 2;
  std::fclose(f);
  const long page = sysconf(_SC_PAGESIZE);
  return read && resident > 0 && page > 0 ? qint64(resident) * page : 0;
#elif defined(Q_OS_WIN)
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  // The kernel32 entry point: no psapi library to link.
  return K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) ? qint64(counters.WorkingSetSize) : 0;
#elif defined(Q_OS_MACOS)
  mach_task_basic_info_data_t info{};
  mach_msg_type_number_t count = MACH_TASK_BASIC_INFO_COUNT;
  return task_info(mach_task_self(), MACH_TASK_BASIC_INFO, reinterpret_cast<task_info_t>(&info), &count) == KERN_SUCCESS
             ? qint64(info.resident_size)
             : 0;
#else
  return 0;
#endif
}

} // namespace platform
