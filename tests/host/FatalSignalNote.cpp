/*
 * Installs handlers for five fatal signals on an alternate signal stack. The first such signal
 * writes one line, made of the last step text and the tally, to standard error using only
 * write(2), then puts the previous handlers back so the process ends as it would have without the
 * note. activeNote points at the single live note; the handler takes it with exchange, so a line
 * is written at most once. The constructor saves the previous handlers and stack, and the
 * destructor clears the pointer before restoring them.
 */
#include "FatalSignalNote.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <unistd.h>

namespace
{
std::atomic<FatalSignalNote*> activeNote { nullptr };

// The note's line, then a sanitizer's report of the same signal.
constexpr size_t signalStackBytes = 256 * 1024;

// Copies at most size - 1 bytes and then terminates, so a 600-character step is cut to 511
// characters.
template <size_t size>
void copyCut (std::array<char, size>& to, const std::string& text)
{
    const auto length = std::min (text.size(), size - 1);
    std::memcpy (to.data(), text.data(), length);
    to[length] = 0;
}

// Only write(2) from here on: the handler's calls.
void writeText (const char* text)
{
    // Loops over partial writes and gives up on an error or a zero-byte write.
    for (auto length = std::strlen (text); length > 0;)
    {
        const auto written = write (STDERR_FILENO, text, length);

        if (written <= 0)
            return;

        text += written;
        length -= static_cast<size_t> (written);
    }
}

// Fills digits from the end backwards. digits[15] stays zero as the terminator, and position > 1
// leaves room for the minus sign.
void writeNumber (int number)
{
    char digits[16] {};
    auto position = sizeof (digits) - 1;
    auto rest = static_cast<unsigned int> (number < 0 ? -number : number);

    do
    {
        digits[--position] = static_cast<char> ('0' + rest % 10);
        rest /= 10;
    } while (rest != 0 && position > 1);

    if (number < 0)
        digits[--position] = '-';

    writeText (digits + position);
}

const char* nameOf (int signal)
{
    switch (signal)
    {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGILL:
            return "SIGILL";
        case SIGFPE:
            return "SIGFPE";
        case SIGABRT:
            return "SIGABRT";
        default:
            return "a fatal signal";
    }
}
} // namespace

FatalSignalNote::FatalSignalNote()
    : signalStack (signalStackBytes)
{
    stack_t stack {};
    stack.ss_sp = signalStack.data();
    stack.ss_size = signalStack.size();
    // Saves the previous alternate stack so the destructor can put it back.
    sigaltstack (&stack, &previousStack);

    struct sigaction action = {};
    action.sa_sigaction = handle;
    // SA_ONSTACK runs the handler on signalStack; SA_SIGINFO makes the handler receive the siginfo
    // used to tell a fault from a sent signal.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset (&action.sa_mask);
    // Set before the handlers are installed, so a signal that arrives straight away finds the
    // note.
    activeNote = this;

    for (size_t i = 0; i < signals.size(); ++i)
        sigaction (signals[i], &action, &previous[i]);
}

FatalSignalNote::~FatalSignalNote()
{
    // Cleared first, so a signal that arrives while the handlers are being restored does not reach
    // a note that is being destroyed.
    activeNote = nullptr;
    restoreHandlers();
    sigaltstack (&previousStack, nullptr);
}

void FatalSignalNote::setStep (const std::string& text)
{
    copyCut (step, text);
}

void FatalSignalNote::setTally (const std::string& label, std::function<Tally()> tallyToRead)
{
    copyCut (tallyLabel, label);
    tally = std::move (tallyToRead);
}

void FatalSignalNote::handle (int signal, siginfo_t* info, void*)
{
    // Once: a second signal while the line is written goes to the handler
    // that was there before.
    if (auto* note = activeNote.exchange (nullptr))
    {
        note->writeLine (signal);
        note->restoreHandlers();
    }
    else
    {
        std::signal (signal, SIG_DFL);
    }

    // A fault happens again when the handler returns, and meets the handler
    // that was there before; a signal that was sent (abort, kill) is sent
    // again for it.
    if (info == nullptr || info->si_code <= 0)
        raise (signal);
}

void FatalSignalNote::writeLine (int signal)
{
    writeText ("\n*** The host died of ");
    writeText (nameOf (signal));
    writeText (" while ");
    // An empty step falls back to a general phrase.
    writeText (step[0] != 0 ? step.data() : "the test ran");

    if (tally)
    {
        writeText ("; ");
        writeText (tallyLabel.data());
        writeText (": ");
        // The tally callback runs inside the signal handler.
        const auto taken = tally();
        writeText (taken.atLeast ? "at least " : "");
        writeNumber (taken.count);
    }

    writeText ("\n");
}

void FatalSignalNote::restoreHandlers()
{
    for (size_t i = 0; i < signals.size(); ++i)
        sigaction (signals[i], &previous[i], nullptr);
}
