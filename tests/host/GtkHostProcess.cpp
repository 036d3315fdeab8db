/*
 * Starts the GTK test host as a child process, with its stdin and stdout on pipes and its stderr
 * in a temporary file, and then talks to it one line at a time. ask writes a request line, and
 * readLine keeps bytes in buffered until a newline, so a reply split over several reads still
 * comes out whole. isRunning reaps the child and keeps its status, which describeExit turns into
 * text along with the stderr file. The constructor's ping must succeed for getStartError to stay
 * empty.
 */
#include "GtkHostProcess.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
long long millisecondsNow()
{
    using namespace std::chrono;
    return duration_cast<milliseconds> (steady_clock::now().time_since_epoch()).count();
}
} // namespace

GtkHostProcess::GtkHostProcess()
{
    // A host that died must show as a failed request, not end the test.
    signal (SIGPIPE, SIG_IGN);
    // mkstemp replaces the trailing XXXXXX in pattern, so errorFile holds the name of the file it
    // created.
    char pattern[] = "/tmp/vorlen-gtkhost-stderr-XXXXXX";
    const auto errorFd = mkstemp (pattern);
    errorFile = pattern;
    int input[2], output[2];

    if (errorFd < 0 || pipe2 (input, O_CLOEXEC) != 0 || pipe2 (output, O_CLOEXEC) != 0)
    {
        startError = std::string ("no pipes for the GTK host: ") + std::strerror (errno);
        return;
    }

    pid = fork();

    if (pid == 0)
    {
        // The pipes are O_CLOEXEC, so only these dup2 copies, which lack that flag, stay open
        // across execl.
        dup2 (input[0], 0);
        dup2 (output[1], 1);
        dup2 (errorFd, 2);
        const char* path = VORLEN_GTK_HOST_PATH;
        execl (path, path, static_cast<char*> (nullptr));
        // The parent's ping then finds the host gone and reports "exited with status 127".
        _exit (127);
    }

    close (input[0]);
    close (output[1]);
    close (errorFd);
    toHost = input[1];
    fromHost = output[0];

    // The child's ends are closed and the parent's kept even when fork failed, so the destructor
    // closes every pipe.
    if (pid < 0)
    {
        startError = std::string ("fork failed: ") + std::strerror (errno);
        return;
    }

    std::string answer;

    if (! ask ("ping", answer))
        startError = "the GTK host did not start: " + answer;
}

void GtkHostProcess::pause()
{
    if (pid > 0)
        kill (pid, SIGSTOP);
}

void GtkHostProcess::resume()
{
    if (pid > 0)
        kill (pid, SIGCONT);
}

GtkHostProcess::~GtkHostProcess()
{
    // A test that failed while the host was stopped leaves it stopped.
    resume();

    if (pid > 0 && isRunning())
    {
        std::string answer;
        ask ("quit", answer, 5000);
        // After quit, the host gets up to 10 seconds, checked every 10 ms, before SIGKILL; the
        // waitpid after it reaps the child.
        const auto end = millisecondsNow() + 10000;

        while (isRunning() && millisecondsNow() < end)
            usleep (10000);

        if (isRunning())
        {
            kill (pid, SIGKILL);
            waitpid (pid, nullptr, 0);
        }
    }

    for (const auto fd : { toHost, fromHost })
        if (fd >= 0)
            close (fd);

    if (! errorFile.empty())
        unlink (errorFile.c_str());
}

bool GtkHostProcess::ask (const std::string& request, std::string& answer, int timeoutMilliseconds)
{
    const auto line = request + "\n";

    // SIGPIPE is ignored, so a write to a dead host returns -1 here instead of ending the test.
    if (! isRunning() || write (toHost, line.data(), line.size()) != ssize_t (line.size()))
    {
        answer = "the GTK host is gone (" + describeExit() + ")";
        return false;
    }

    std::string reply;

    if (! readLine (reply, timeoutMilliseconds))
    {
        answer = isRunning() ? "no answer to \"" + request + "\" in time" : "the GTK host is gone (" + describeExit() + ")";
        return false;
    }

    const auto ok = reply.rfind ("ok", 0) == 0;
    // "ok 3" gives "3"; a bare "ok" gives an empty answer.
    answer = reply.size() > 3 ? reply.substr (3) : std::string();

    if (! ok)
        answer = "\"" + request + "\": " + reply;

    return ok;
}

bool GtkHostProcess::readLine (std::string& line, int timeoutMilliseconds)
{
    const auto end = millisecondsNow() + timeoutMilliseconds;

    for (;;)
    {
        if (const auto newline = buffered.find ('\n'); newline != std::string::npos)
        {
            line = buffered.substr (0, newline);
            buffered.erase (0, newline + 1);
            return true;
        }

        const auto left = end - millisecondsNow();

        if (left <= 0)
            return false;

        pollfd fd { fromHost, POLLIN, 0 };

        // A timeout or interrupted poll loops back, and the deadline check above ends the wait.
        if (poll (&fd, 1, int (left)) <= 0)
            continue;

        char chunk[4096];
        const auto count = read (fromHost, chunk, sizeof (chunk));

        // A return of 0 means the host closed its stdout.
        if (count <= 0)
            return false;

        buffered.append (chunk, size_t (count));
    }
}

bool GtkHostProcess::isRunning()
{
    if (pid <= 0 || exited)
        return false;

    int status = 0;

    // Once reaped, the pid cannot be waited for again, so exited caches the result.
    if (waitpid (pid, &status, WNOHANG) == pid)
    {
        exited = true;
        exitStatus = status;
    }

    return ! exited;
}

std::string GtkHostProcess::describeExit() const
{
    if (! exited)
        return "still running";

    std::ostringstream out;

    if (WIFEXITED (exitStatus))
        out << "exited with status " << WEXITSTATUS (exitStatus);
    else if (WIFSIGNALED (exitStatus))
        out << "killed by signal " << WTERMSIG (exitStatus);

    out << "; stderr: " << readErrors();
    return out.str();
}

std::string GtkHostProcess::readErrors() const
{
    std::ifstream in (errorFile);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
