// A small GTK 2 host for the built bundle, made the way a GTK DAW on Linux
// (Ardour) shows a plug-in: each editor's view attached to the X window of
// a GtkSocket inside a GtkWindow of its own, one run loop for every view
// served by gtk_main, and the space bar bound on each window to a counter,
// as a DAW binds its transport: it counts whenever the key reaches the
// window and GTK's focus widget is not a text entry. X errors keep GDK's
// handler, which ends the process as it ends a GTK DAW.
//
// The test drives it through lines on stdin and reads one answer line on
// stdout for each ("ok ..." or "error ..."):
//   open                 a new instance and its editor in a new window; ok INDEX
//   close I              the editor removed and its window destroyed
//   destroy I            window I destroyed, with the socket and the view's
//                        window inside, before the view is removed (as
//                        some hosts do at quit); close I removes it later
//   release I            the view released without removed() (nor
//                        setFrame), as some hosts let go of their views at
//                        quit: the view's destructor tears the editor down;
//                        close I destroys the window later
//   drop I               the view's window destroyed from the host's own
//                        connection (as a host on bare Xlib takes it along
//                        with its own; GDK would save it) and the view
//                        released without removed() in the same turn: the
//                        server has destroyed the window before the view
//                        goes, and the plug-in has not heard of it
//   reattach I           the view removed and attached again to a new
//                        window's socket, as hosts that dock and undock
//                        their editors do; the old window destroyed after
//   geometry I           ok X Y WIDTH HEIGHT TOPLEVEL SOCKET PLUGIN ADOPTED
//                        VIEWWIDTH VIEWHEIGHT: the socket's area on the
//                        screen, the X windows, whether GtkSocket has taken
//                        the view's window as its plug (1 or 0), and the
//                        size the view reports
//   active I             ok 1 while window I is GTK's active (focused) window
//   takeback I           window I takes the X focus back to its own focus
//                        window whenever something inside it takes it, as
//                        some hosts do; ok
//   takenback I          ok N: how often window I took the focus back
//   holdtakefocus I      window I holds the window manager's WM_TAKE_FOCUS
//                        messages instead of answering them, as a host
//                        busy elsewhere answers late; ok
//   answerheld I         window I answers the last message it held as GDK
//                        does (its focus window focused, with the
//                        message's time) and holds no more; ok moved when
//                        the X focus is then on its focus window, else ok
//                        kept (the server found the time outdated)
//   answerheld I now     the same with no time, as a host that gets round
//                        to focusing its window before the plug-in asked
//                        again: the server takes it whatever was asked
//                        meanwhile
//   counter              ok N: space bars the binding has counted
//   callbacks            ok N: how often the run loop has called into the
//                        plug-in so far (its events, timers, repaints)
//   param I TITLE        ok VALUE: the normalised value of the first
//                        parameter whose title starts with TITLE
//   params I             ok V1 V2 ...: every parameter's normalised value
//   preset I             ok NAME: the preset name in the component's state
//   ping                 ok, once every event and message already waiting
//                        for the host (the plug-in's among them) is handled
//   quit                 ends the host

#include "GtkRunLoop.h"
#include "RawPluginInstance.h"

#include <pluginterfaces/base/ibstream.h>

#include <gdk/gdkkeysyms.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace Steinberg;

namespace
{
// The component's state, written into memory.
class StateStream : public IBStream
{
public:
    tresult PLUGIN_API read (void* buffer, int32 numBytes, int32* numBytesRead) override
    {
        const auto count = std::min<int64> (numBytes, int64 (bytes.size()) - position);
        std::memcpy (buffer, bytes.data() + position, size_t (count));
        position += count;

        if (numBytesRead != nullptr)
            *numBytesRead = int32 (count);

        return kResultOk;
    }

    tresult PLUGIN_API write (void* buffer, int32 numBytes, int32* numBytesWritten) override
    {
        const auto* source = static_cast<const char*> (buffer);

        if (position + numBytes > int64 (bytes.size()))
            bytes.resize (size_t (position + numBytes));

        std::memcpy (bytes.data() + position, source, size_t (numBytes));
        position += numBytes;

        if (numBytesWritten != nullptr)
            *numBytesWritten = numBytes;

        return kResultOk;
    }

    tresult PLUGIN_API seek (int64 pos, int32 mode, int64* result) override
    {
        const auto base = mode == kIBSeekSet ? 0 : (mode == kIBSeekCur ? position : int64 (bytes.size()));
        position = std::clamp<int64> (base + pos, 0, int64 (bytes.size()));

        if (result != nullptr)
            *result = position;

        return kResultOk;
    }

    tresult PLUGIN_API tell (int64* pos) override
    {
        if (pos != nullptr)
            *pos = position;

        return kResultOk;
    }

    tresult PLUGIN_API queryInterface (const TUID iid, void** object) override
    {
        if (FUnknownPrivate::iidEqual (iid, FUnknown_iid) || FUnknownPrivate::iidEqual (iid, IBStream_iid))
        {
            *object = static_cast<IBStream*> (this);
            return kResultOk;
        }

        *object = nullptr;
        return kNoInterface;
    }

    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    std::string text() const { return { bytes.begin(), bytes.end() }; }

private:
    std::vector<char> bytes;
    int64 position = 0;
};

std::string attributeOf (const std::string& text, const std::string& name)
{
    const auto key = name + "=\"";
    const auto start = text.find (key);

    if (start == std::string::npos)
        return {};

    const auto end = text.find ('"', start + key.size());
    return end == std::string::npos ? std::string() : text.substr (start + key.size(), end - start - key.size());
}

// One plug-in instance with its editor in a window of its own.
class EditorWindow final : public IPlugFrame
{
public:
    EditorWindow (GtkRunLoop& loop, int& spaceCounter)
        : runLoop (loop)
        , counter (spaceCounter)
    {
    }

    ~EditorWindow()
    {
        stopTakingBack();
        stopHolding();

        if (view != nullptr)
        {
            view->removed();
            view->setFrame (nullptr);
            view->release();
        }

        if (window != nullptr)
            gtk_widget_destroy (window);
    }

    std::string open()
    {
        if (auto error = instance.load(); ! error.empty())
            return error;

        view = instance.createView();

        if (view == nullptr || view->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID) != kResultTrue)
            return "the controller made no view that embeds in an X window";

        return attachToNewWindow();
    }

    // The host's window goes first: every X window inside it, the view's
    // among them, goes with it while the view is still attached.
    void destroyWindow()
    {
        if (window == nullptr)
            return;

        stopTakingBack();
        stopHolding();
        gtk_widget_destroy (window);
        window = socket = nullptr;
    }

    // The view let go without removed(), as some hosts do at quit.
    void releaseView()
    {
        if (view != nullptr)
            std::exchange (view, nullptr)->release();
    }

    // The view's window destroyed, and the server done with it, before the
    // view goes without removed(), with no turn of the loop between.
    void dropViewWindowAndView()
    {
        if (const auto viewWindow = socket != nullptr ? plug() : 0; viewWindow != 0)
        {
            auto* display = GDK_WINDOW_XDISPLAY (gtk_widget_get_window (socket));
            XDestroyWindow (display, viewWindow);
            XSync (display, False);
        }

        releaseView();
    }

    bool hasView() const { return view != nullptr; }

    std::string reattach()
    {
        if (window == nullptr)
            return "the window is gone";

        view->removed();

        stopTakingBack();
        // The old window stays on the screen until the view is in the new
        // one, as a host moving an editor between its windows keeps it.
        auto* oldWindow = std::exchange (window, nullptr);
        socket = nullptr;
        auto error = attachToNewWindow (oldWindow);
        gtk_widget_destroy (oldWindow);
        return error;
    }

    std::string geometry() const
    {
        auto* gdkWindow = gtk_widget_get_window (socket);
        auto* display = GDK_WINDOW_XDISPLAY (gdkWindow);
        const auto socketWindow = GDK_WINDOW_XID (gdkWindow);
        int x = 0, y = 0;
        ::Window child = 0;
        XTranslateCoordinates (display, socketWindow, DefaultRootWindow (display), 0, 0, &x, &y, &child);

        ::Window root = 0, parent = 0, *children = nullptr, plugin = 0;
        unsigned int count = 0;

        if (XQueryTree (display, socketWindow, &root, &parent, &children, &count) != 0 && count > 0)
            plugin = children[0];

        if (children != nullptr)
            XFree (children);

        GtkAllocation allocation;
        gtk_widget_get_allocation (socket, &allocation);
        ViewRect viewSize {};
        view->getSize (&viewSize);
        std::ostringstream out;
        out << x << ' ' << y << ' ' << allocation.width << ' ' << allocation.height << ' '
            << GDK_WINDOW_XID (gtk_widget_get_window (window)) << ' ' << socketWindow << ' ' << plugin << ' '
            << (gtk_socket_get_plug_window (GTK_SOCKET (socket)) != nullptr ? 1 : 0) << ' '
            << viewSize.getWidth() << ' ' << viewSize.getHeight();
        return out.str();
    }

    bool isActive() const { return window != nullptr && gtk_window_is_active (GTK_WINDOW (window)); }

    bool hasWindow() const { return window != nullptr; }

    void takeFocusBackAlways()
    {
        if (takingBack)
            return;

        // Its focus window must report losing the focus, whatever GDK
        // asked of it.
        if (const auto own = focusWindow())
        {
            auto* display = GDK_WINDOW_XDISPLAY (gtk_widget_get_window (window));
            XWindowAttributes attributes {};
            XGetWindowAttributes (display, own, &attributes);
            XSelectInput (display, own, attributes.your_event_mask | FocusChangeMask);
        }

        gdk_window_add_filter (nullptr, onAnyEvent, this);
        // The answer goes out before GDK next flushes its requests: the
        // test's next click must find the focus window selected.
        XSync (GDK_WINDOW_XDISPLAY (gtk_widget_get_window (window)), False);

        takingBack = true;
    }

    int getTakenBack() const { return takenBack; }

    void stopTakingBack()
    {
        if (takingBack)
            gdk_window_remove_filter (nullptr, onAnyEvent, this);

        takingBack = false;
    }

    void holdTakeFocusMessages()
    {
        if (! holding)
            gdk_window_add_filter (nullptr, onTakeFocusMessage, this);

        holding = true;
    }

    // Empty when nothing was held.
    std::string answerHeld (bool now)
    {
        stopHolding();
        const auto own = focusWindow();

        if (heldTime == 0 || own == 0)
            return {};

        auto* display = GDK_WINDOW_XDISPLAY (gtk_widget_get_window (window));
        const auto time = ::Time (std::exchange (heldTime, 0));
        XSetInputFocus (display, own, RevertToParent, now ? CurrentTime : time);
        ::Window focused = 0;
        int revert = 0;
        XGetInputFocus (display, &focused, &revert);
        return focused == own ? "moved" : "kept";
    }

    void stopHolding()
    {
        if (holding)
            gdk_window_remove_filter (nullptr, onTakeFocusMessage, this);

        holding = false;
    }

    RawPluginInstance& getInstance() { return instance; }

    tresult PLUGIN_API resizeView (IPlugView* requester, ViewRect* newSize) override
    {
        if (requester != view || newSize == nullptr)
            return kInvalidArgument;

        told = *newSize;

        if (window == nullptr)
            return kResultFalse;

        gtk_widget_set_size_request (socket, std::max (1, newSize->getWidth()), std::max (1, newSize->getHeight()));
        gtk_window_resize (GTK_WINDOW (window), 1, 1);
        view->onSize (newSize);
        return kResultTrue;
    }

    tresult PLUGIN_API queryInterface (const TUID iid, void** object) override
    {
        if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop_iid))
            return runLoop.queryInterface (iid, object);

        if (FUnknownPrivate::iidEqual (iid, FUnknown_iid) || FUnknownPrivate::iidEqual (iid, IPlugFrame_iid))
        {
            *object = static_cast<IPlugFrame*> (this);
            return kResultOk;
        }

        *object = nullptr;
        return kNoInterface;
    }

    // The windows live as long as the host's list holds them.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

private:
    // A new top-level with a socket sized for the view, and the view
    // attached to the socket's own window, which GtkSocket then adopts as
    // its plug. A window being replaced is placed beside.
    std::string attachToNewWindow (GtkWidget* replaced = nullptr)
    {
        ViewRect size {};
        view->getSize (&size);

        window = gtk_window_new (GTK_WINDOW_TOPLEVEL);
        gtk_window_set_title (GTK_WINDOW (window), "GTK test host");
        socket = gtk_socket_new();
        gtk_widget_set_size_request (socket, std::max (1, size.getWidth()), std::max (1, size.getHeight()));
        gtk_container_add (GTK_CONTAINER (window), socket);
        g_signal_connect (window, "key-press-event", G_CALLBACK (onKeyPress), this);
        g_signal_connect (socket, "size-allocate", G_CALLBACK (onSocketAllocated), this);
        // A socket whose plug window vanished stays, as a DAW keeps its
        // editor's frame until it closes it (GtkSocket destroys itself
        // otherwise).
        g_signal_connect (socket, "plug-removed", G_CALLBACK (+[] (GtkSocket*, gpointer)
                                                              { return gboolean (TRUE); }),
                          nullptr);

        if (replaced != nullptr)
        {
            const auto place = besideOnTheScreen (replaced);
            gtk_window_move (GTK_WINDOW (window), place.x, place.y);
        }

        gtk_widget_show_all (window);
        told = {};
        view->setFrame (this);
        const auto parent = GDK_WINDOW_XID (gtk_widget_get_window (socket));

        if (view->attached (reinterpret_cast<void*> (parent), kPlatformTypeX11EmbedWindowID) != kResultOk)
        {
            view->setFrame (nullptr);
            return "the view refused the socket's window";
        }

        return {};
    }

    // Where a window of the same size as replaced goes beside it, frame and
    // all, wholly on the screen: one asked to reach past the screen's edge
    // is left there, or pushed back only partly, by the window manager, and
    // the editor in it is not all to be seen. Over replaced where no side
    // has room (it goes soon after).
    static GdkPoint besideOnTheScreen (GtkWidget* replaced)
    {
        constexpr int gap = 40;
        GdkRectangle frame {};
        gdk_window_get_frame_extents (gtk_widget_get_window (replaced), &frame);
        auto* screen = gtk_widget_get_screen (replaced);
        const GdkRectangle onScreen { 0, 0, gdk_screen_get_width (screen), gdk_screen_get_height (screen) };

        for (const auto place : { GdkPoint { frame.x + frame.width + gap, frame.y },
                                  GdkPoint { frame.x - frame.width - gap, frame.y },
                                  GdkPoint { frame.x, frame.y + frame.height + gap },
                                  GdkPoint { frame.x, frame.y - frame.height - gap } })
        {
            if (place.x >= onScreen.x && place.y >= onScreen.y && place.x + frame.width <= onScreen.width
                && place.y + frame.height <= onScreen.height)
                return place;
        }

        return { frame.x, frame.y };
    }

    // The DAW's transport binding: global, unless the user types into one
    // of the host's own entries.
    static gboolean onKeyPress (GtkWidget* widget, GdkEventKey* event, gpointer data)
    {
        auto* self = static_cast<EditorWindow*> (data);
        auto* focus = gtk_window_get_focus (GTK_WINDOW (widget));

        if (event->keyval == GDK_space && ! (focus != nullptr && GTK_IS_ENTRY (focus)))
        {
            ++self->counter;
            return TRUE;
        }

        return FALSE;
    }

    // The child GTK keeps the top-level's X focus on, named by the
    // top-level (0 where it names none).
    ::Window focusWindow() const
    {
        auto* gdkWindow = gtk_widget_get_window (window);
        auto* display = GDK_WINDOW_XDISPLAY (gdkWindow);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        ::Window named = 0;

        if (XGetWindowProperty (display, GDK_WINDOW_XID (gdkWindow), XInternAtom (display, "_NET_WM_USER_TIME_WINDOW", False), 0, 1, False, XA_WINDOW, &type, &format, &count, &remaining, &data)
                == Success
            && data != nullptr && format == 32 && count == 1)
            named = *reinterpret_cast<::Window*> (data);

        if (data != nullptr)
            XFree (data);

        return named;
    }

    ::Window plug() const
    {
        auto* window = gtk_socket_get_plug_window (GTK_SOCKET (socket));
        return window != nullptr ? GDK_WINDOW_XID (window) : 0;
    }

    // The focus left the top-level or its focus window for the plug-in's:
    // take it back at once, with no time.
    static GdkFilterReturn onAnyEvent (GdkXEvent* native, GdkEvent*, gpointer data)
    {
        auto* self = static_cast<EditorWindow*> (data);
        const auto* event = static_cast<const XEvent*> (native);
        const auto own = self->focusWindow();

        // The focus may have been on the top-level itself (the window
        // manager focuses it before GDK moves on to its focus window).
        const auto topLevel = GDK_WINDOW_XID (gtk_widget_get_window (self->window));

        if (event->type != FocusOut || own == 0 || (event->xfocus.window != own && event->xfocus.window != topLevel)
            || event->xfocus.mode != NotifyNormal)
            return GDK_FILTER_CONTINUE;

        auto* display = event->xfocus.display;
        ::Window focused = 0;
        int revert = 0;
        XGetInputFocus (display, &focused, &revert);

        if (focused != 0 && focused == self->plug())
        {
            XSetInputFocus (display, own, RevertToParent, CurrentTime);
            ++self->takenBack;
        }

        return GDK_FILTER_CONTINUE;
    }

    // Runs before GDK's own handling of the window manager's messages.
    static GdkFilterReturn onTakeFocusMessage (GdkXEvent* native, GdkEvent*, gpointer data)
    {
        auto* self = static_cast<EditorWindow*> (data);
        const auto* event = static_cast<const XEvent*> (native);

        if (event->type != ClientMessage || self->window == nullptr
            || event->xclient.window != GDK_WINDOW_XID (gtk_widget_get_window (self->window)))
            return GDK_FILTER_CONTINUE;

        auto* display = event->xclient.display;

        if (event->xclient.message_type != XInternAtom (display, "WM_PROTOCOLS", False)
            || Atom (event->xclient.data.l[0]) != XInternAtom (display, "WM_TAKE_FOCUS", False))
            return GDK_FILTER_CONTINUE;

        self->heldTime = event->xclient.data.l[1];
        return GDK_FILTER_REMOVE;
    }

    // The window resized by the window manager or the user: the view
    // follows, as it does in a DAW.
    static void onSocketAllocated (GtkWidget* widget, GtkAllocation* allocation, gpointer data)
    {
        auto* self = static_cast<EditorWindow*> (data);

        // A socket the view has left says nothing about its size.
        if (self->view == nullptr || widget != self->socket || (allocation->width == self->told.getWidth() && allocation->height == self->told.getHeight()))
            return;

        self->told = { 0, 0, allocation->width, allocation->height };
        ViewRect size = self->told;
        self->view->onSize (&size);
    }

    GtkRunLoop& runLoop;
    int& counter;
    RawPluginInstance instance;
    IPlugView* view = nullptr;
    GtkWidget* window = nullptr;
    GtkWidget* socket = nullptr;
    ViewRect told {};
    bool takingBack = false;
    int takenBack = 0;
    bool holding = false;
    long heldTime = 0;
};

class Host
{
public:
    Host()
    {
        auto* channel = g_io_channel_unix_new (0);
        g_io_add_watch (channel, GIOCondition (G_IO_IN | G_IO_HUP | G_IO_ERR), onInput, this);
        g_io_channel_unref (channel);
    }

    ~Host() { windows.clear(); }

private:
    static gboolean onInput (GIOChannel*, GIOCondition, gpointer data)
    {
        auto* self = static_cast<Host*> (data);
        char buffer[4096];
        const auto count = ::read (0, buffer, sizeof (buffer));

        if (count <= 0)
        {
            gtk_main_quit();
            return FALSE;
        }

        self->pending.append (buffer, size_t (count));

        for (auto end = self->pending.find ('\n'); end != std::string::npos; end = self->pending.find ('\n'))
        {
            const auto line = self->pending.substr (0, end);
            self->pending.erase (0, end + 1);
            const auto answer = self->answer (line);
            std::printf ("%s\n", answer.c_str());
            std::fflush (stdout);
        }

        return TRUE;
    }

    std::string answer (const std::string& line)
    {
        std::istringstream in (line);
        std::string command, title;
        size_t index = 0;
        in >> command;

        if (command == "ping")
        {
            handlePending();
            return "ok";
        }

        if (command == "quit")
        {
            gtk_main_quit();
            return "ok";
        }

        if (command == "counter")
            return "ok " + std::to_string (counter);

        if (command == "callbacks")
            return "ok " + std::to_string (runLoop.getCallbackCount());

        if (command == "open")
        {
            windows.push_back (std::make_unique<EditorWindow> (runLoop, counter));

            if (const auto error = windows.back()->open(); ! error.empty())
            {
                windows.back().reset();
                return "error " + error;
            }

            return "ok " + std::to_string (windows.size() - 1);
        }

        if (! (in >> index) || index >= windows.size() || windows[index] == nullptr)
            return "error no editor window " + std::to_string (index);

        auto& window = *windows[index];

        if (command == "close")
        {
            windows[index].reset();
            return "ok";
        }

        if (command == "destroy")
        {
            window.destroyWindow();
            return "ok";
        }

        if (command == "release")
        {
            window.releaseView();
            return "ok";
        }

        if (command == "drop")
        {
            window.dropViewWindowAndView();
            return "ok";
        }

        if (! window.hasView() && (command == "reattach" || command == "geometry"))
            return "error the view of editor " + std::to_string (index) + " is released";

        if (command == "reattach")
        {
            const auto error = window.reattach();
            return error.empty() ? "ok" : "error " + error;
        }

        if (! window.hasWindow() && (command == "geometry" || command == "takeback" || command == "holdtakefocus" || command == "answerheld"))
            return "error the window of editor " + std::to_string (index) + " is gone";

        if (command == "geometry")
            return "ok " + window.geometry();

        if (command == "active")
            return window.isActive() ? "ok 1" : "ok 0";

        if (command == "takeback")
        {
            window.takeFocusBackAlways();
            return "ok";
        }

        if (command == "takenback")
            return "ok " + std::to_string (window.getTakenBack());

        if (command == "holdtakefocus")
        {
            window.holdTakeFocusMessages();
            return "ok";
        }

        if (command == "answerheld")
        {
            std::string when;
            in >> when;
            const auto outcome = window.answerHeld (when == "now");
            return outcome.empty() ? "error window " + std::to_string (index) + " held no WM_TAKE_FOCUS" : "ok " + outcome;
        }

        auto* controller = window.getInstance().getController();

        if (command == "param" && in >> title)
        {
            const auto id = window.getInstance().findParameter (std::u16string (title.begin(), title.end()));
            return id == Vst::ParamID (-1) ? "error no parameter " + title : "ok " + std::to_string (controller->getParamNormalized (id));
        }

        if (command == "params")
        {
            std::string values = "ok";

            for (int32 i = 0; i < controller->getParameterCount(); ++i)
            {
                Vst::ParameterInfo info {};
                controller->getParameterInfo (i, info);
                values += ' ' + std::to_string (controller->getParamNormalized (info.id));
            }

            return values;
        }

        if (command == "preset")
        {
            StateStream state;

            if (window.getInstance().getComponent()->getState (&state) != kResultOk)
                return "error the component gave no state";

            return "ok " + attributeOf (state.text(), "PresetName");
        }

        return "error unknown command: " + line;
    }

    // A sync point for the tests: what the server has sent by now arrives,
    // and what handling it asks for comes back and is handled too. Bounded,
    // as a plug-in's timer may always be due.
    static void handlePending()
    {
        auto* display = GDK_DISPLAY_XDISPLAY (gdk_display_get_default());

        for (int round = 0; round < 2; ++round)
        {
            XSync (display, False);

            for (int i = 0; i < 1000 && g_main_context_pending (nullptr); ++i)
                g_main_context_iteration (nullptr, FALSE);
        }
    }

    GtkRunLoop runLoop;
    int counter = 0;
    std::vector<std::unique_ptr<EditorWindow>> windows;
    std::string pending;
};
} // namespace

int main (int argc, char** argv)
{
    gtk_init (&argc, &argv);

    {
        Host host;
        gtk_main();
    }

    return 0;
}
