#pragma once

// The GTK test host (tests/gtkhost) as a process of its own, and the line
// channel the tests drive it through: one request line on its stdin, one
// answer line back on its stdout. It inherits this process's environment
// (DISPLAY, HOME); what it prints on stderr goes to a file kept for the
// failure messages.

#include <string>
#include <sys/types.h>

class GtkHostProcess
{
public:
    GtkHostProcess();
    // Asks the host to quit; ends it if it does not within the deadline.
    ~GtkHostProcess();

    GtkHostProcess (const GtkHostProcess&) = delete;
    GtkHostProcess& operator= (const GtkHostProcess&) = delete;

    // Empty when the host started, else why not.
    const std::string& getStartError() const { return startError; }

    // The answer to request without its "ok" ("ok 3" gives "3"); false
    // with the reason in answer when the host answered "error ...", exited
    // or did not answer in time.
    bool ask (const std::string& request, std::string& answer, int timeoutMilliseconds = 30000);

    // Stops and continues the process (SIGSTOP, SIGCONT): the X server and
    // other clients go on while it handles nothing, as on a busy machine.
    void pause();
    void resume();

    // Whether the process still runs; once it has exited, how it ended.
    bool isRunning();
    std::string describeExit() const;

    // What the host printed on stderr so far.
    std::string readErrors() const;

private:
    bool readLine (std::string& line, int timeoutMilliseconds);

    pid_t pid = -1;
    int toHost = -1, fromHost = -1;
    int exitStatus = 0;
    bool exited = false;
    std::string startError, buffered, errorFile;
};
