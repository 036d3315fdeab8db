#pragma once

// What a test was doing when the host died: a hosted plug-in that crashes
// takes the test's process with it, and all CTest can say then is the
// signal. While a note exists, a fatal signal first writes one line to
// standard error, with the step the test named last and a tally it keeps
// (the signal handler runs on a stack of its own, so a stack that ran out
// still gets its line), then ends the process as it would have ended
// without the note: the default action, or a sanitizer's report.
//
//   FatalSignalNote note;
//   note.setTally ("listings of the folder", [&] { return FatalSignalNote::Tally { listings.count(), false }; });
//   note.setStep ("clicking the second preset");
//
// One note at a time, made and used on the thread that may crash.

#include <array>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

class FatalSignalNote
{
public:
    FatalSignalNote();
    ~FatalSignalNote();

    FatalSignalNote (const FatalSignalNote&) = delete;
    FatalSignalNote& operator= (const FatalSignalNote&) = delete;

    // Copied (and cut to fit) now; the handler only writes it.
    void setStep (const std::string& text);

    // A count read when the signal comes, at least the number given when
    // some went uncounted.
    struct Tally
    {
        int count;
        bool atLeast;
    };

    // Called when the signal comes: it must not allocate or take a lock.
    void setTally (const std::string& label, std::function<Tally()> tally);

    static constexpr std::array<int, 5> signals { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT };

private:
    static void handle (int signal, siginfo_t* info, void* context);
    void writeLine (int signal);
    void restoreHandlers();

    std::array<char, 512> step {};
    std::array<char, 128> tallyLabel {};
    std::function<Tally()> tally;
    std::array<struct sigaction, signals.size()> previous {};
    std::vector<char> signalStack;
    stack_t previousStack {};
};
