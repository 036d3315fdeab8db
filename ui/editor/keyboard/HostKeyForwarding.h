#pragma once

#include <memory>

// Keys typed while a host held the keyboard in the editor's place come
// forwarded by the host (GtkSocket sends them on to the window it embeds),
// as late as the host gets round to it; keys typed once the editor's
// window has the keyboard back come straight from the server, at once.
// Left alone the later keys overtake the earlier ones, and a Return among
// them closes the field before the keys typed ahead of it arrive, which are
// then lost.
//
// So once the editor's window has taken the keyboard back from such a host,
// the keys the server delivers to it are held back until the host has
// answered a _NET_WM_PING sent after the take: a host handles the events it
// receives in order, so by its answer it has forwarded every key it had.
// Forwarded keys go on at once meanwhile: they were typed first. A host
// that never answers (hung) has the held keys handled after a while all the
// same.
//
// Only on X, on the message thread; elsewhere it does nothing.
class HostKeyForwarding
{
public:
    HostKeyForwarding();
    // Keys still held are dropped with the editor.
    ~HostKeyForwarding();

    HostKeyForwarding (const HostKeyForwarding&) = delete;
    HostKeyForwarding& operator= (const HostKeyForwarding&) = delete;

    // The editor's window (an X window id) has just asked for the keyboard
    // back from hostTopLevel, which keeps its focus on a window of its own
    // and answers pings: the keys the server delivers to the editor's
    // window wait for the host's answer. Asked again while waiting, the
    // wait goes on until the answer to the last ping.
    void waitForHost (unsigned long editorWindow, unsigned long hostTopLevel);

    bool isWaiting() const;

    // How long keys wait for a host that does not answer. A busy host
    // answers within a turn of its loop; only one that hangs takes this
    // long, and then nothing it would forward comes anyway.
    static constexpr int longestWaitMs = 2000;

private:
    class Wait;
    std::unique_ptr<Wait> wait;
};
