// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "fonts.h"
#include "run.h"
#include "runtimeerror.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

class QMdiArea;
class QMdiSubWindow;

namespace windowkit {

class Window;

enum class BorderStyle
{
    Sizable,
    FixedSingle
};

// A window as its definition gives it: one row of the program's table of windows.
struct WindowDefinition
{
    const char *name = ""; // the window's name: its object name and its instance slot's
    const char *caption = "";
    // What a screen reader calls the window while its caption is empty; never shown.
    const char *spokenName = "";
    QSize clientTwips;
    BorderStyle border = BorderStyle::Sizable;
    bool minButton = true;
    bool maxButton = true;
    bool maximized = false;
    QIcon (*icon)() = nullptr; // null: none of its own
    FontSpec font = kDefaultFont;
    bool mdiChild = false;
    // The frame window: its workspace holds the children, the browser window's web view among
    // them, so its native window is ready for OpenGL from the start (openglsharing.h).
    bool holdsChildren = false;
};

// What windows need from the program that holds them.
class WindowHost
{
public:
    virtual ~WindowHost() = default;
    // The run the window belongs to.
    virtual Run &run() = 0;
    // The frame window's workspace, loading the frame through its slot first.
    virtual QMdiArea *mdiWorkspace() = 0;
    // Called when a window has built its controls, right before its load handler runs.
    virtual void windowLoading(Window &) {}
};

// One window of the program: created empty, loaded (controls built, load handler run) on the
// first use that needs it, shown modelessly, hidden without losing anything. Closing it unloads
// it; the next use loads it afresh. Its widgets are Qt's: a window's container deletes itself
// when it closes, a child's goes with the frame's workspace too, and the window object only
// watches them (ARCHITECTURE.md, "The life of a window").
class Window : public QObject
{
    Q_OBJECT

public:
    ~Window() override;

    const QString &name() const { return m_name; }
    const WindowDefinition &definition() const { return m_definition; }

    bool isLoaded() const { return !m_client.isNull(); }
    bool isVisible() const;
    int loadCount() const { return m_loadCount; }

    // Builds the window and runs its load handler, unless it is loaded already.
    void load();
    // Loads if needed, then makes the window visible and active; a child in front of the others.
    void show();
    void hide();
    // Closes the window as the user does from its title bar; its widgets go once the event loop
    // has delivered their deletion.
    void close();
    // Ends the window with the run: its widgets go once the event loop has delivered their
    // deletion, without a close event or `unloaded`, since the window goes too. The destructor
    // does it.
    void takeDown();

    // The client area, or null while the window is not loaded.
    QWidget *client() const { return m_client; }
    // The top-level widget, or the child's MDI subwindow; null while unloaded.
    QWidget *container() const { return m_container; }
    QMdiSubWindow *subWindow() const;

    void setCaption(const QString &caption);
    QString caption() const;

    // Twips to device-independent pixels at the DPI the window was loaded with.
    int px(int twips) const;
    int twips(int pixels) const;
    QRect pxRect(int left, int top, int width, int height) const;

signals:
    void unloaded();

protected:
    Window(WindowHost &host, const WindowDefinition &definition);

    WindowHost &host() const { return m_host; }
    Run &run() const { return m_host.run(); }
    // A handler of this window for connect(), of the kind without an error trap.
    template <typename Handler> auto guarded(Handler handler)
    {
        return run().guarded(std::move(handler));
    }

    // Builds the controls into the client area.
    virtual void createControls(QWidget *client) = 0;
    // The window's load handler (Form_Load, MDIForm_Load); none by default.
    virtual void loadHandler() {}
    // The client area changed size, its first showing included (Form_Resize). Runs as a
    // handler without an error trap.
    virtual void resizeHandler() {}

    // A control as the program's code uses it: the window is loaded first, as every use of a
    // window loads it, and a control that is not there is run-time error 91, as any use of a
    // missing object is.
    template <typename Control> Control *use(const QPointer<Control> &control)
    {
        load();
        if (!control)
            throw objectVariableNotSet();
        return control.data();
    }

    // The client area as the program's code uses it, as use() does a control.
    QWidget *useClient() { return use(m_client); }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createContainer();
    // The client area's size as defined, at the DPI the window was loaded with.
    QSize clientSize() const;
    void sizeClient();
    void onContainerDestroyed();

    WindowHost &m_host;
    const WindowDefinition m_definition;
    const QString m_name;
    QPointer<QWidget> m_container;
    QPointer<QWidget> m_client;
    qreal m_dpi = 96.0;
    int m_loadCount = 0;
    bool m_shownSinceLoad = false;
};

// Looks up what the style draws a child window's title bar and menu with, for a child yet to
// come (deliberate behaviour child-decorations-ahead).
void prepareChildWindowDecorations();

} // namespace windowkit
