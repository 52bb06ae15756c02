// Preloaded into the program (LD_PRELOAD) by the memory test to stand for the program
// without its start-up marking: the call that marks the process not dumpable does
// nothing, every other prctl goes on to the kernel. Against that program the test's
// look into memory and its crash must find the password; otherwise a pass would prove
// nothing.
#include <linux/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdarg>

extern "C" int prctl(int option, ...)
{
    va_list args;
    va_start(args, option);
    const unsigned long a2 = va_arg(args, unsigned long);
    const unsigned long a3 = va_arg(args, unsigned long);
    const unsigned long a4 = va_arg(args, unsigned long);
    const unsigned long a5 = va_arg(args, unsigned long);
    va_end(args);
    if (option == PR_SET_DUMPABLE)
        return 0;
    return static_cast<int>(syscall(SYS_prctl, option, a2, a3, a4, a5));
}
