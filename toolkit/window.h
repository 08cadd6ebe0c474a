// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "fonts.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QMdiArea;
class QMdiSubWindow;

namespace tk {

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
    // A top-level whose native window is ready for the web engine's view from the start
    // (openglsharing.h).
    bool holdsWebView = false;
};

// What windows need from the program that holds them.
class WindowHost
{
public:
    virtual ~WindowHost() = default;
    // The frame window's workspace, loading the frame through its slot first.
    virtual QMdiArea *mdiWorkspace() = 0;
    // Called when a window has built its controls, right before its load handler runs.
    virtual void windowLoading(Window &) {}
};

// One window of the program: created empty, loaded (controls built, load handler run) on the
// first use that needs it, shown modelessly, hidden without losing anything. Closing a child
// from its title bar unloads it; the next use loads it afresh.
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

    // The client area, loading the window first. Null only while a load is failing.
    QWidget *client();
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
    void loaded();
    void unloaded();

protected:
    Window(WindowHost &host, const WindowDefinition &definition);

    WindowHost &host() const { return m_host; }

    // Builds the controls into the client area.
    virtual void createControls(QWidget *client) = 0;
    // The window's load handler (Form_Load, MDIForm_Load); none by default.
    virtual void loadHandler() {}
    // The client area changed size, its first showing included (Form_Resize). Runs as a
    // handler without an error trap.
    virtual void resizeHandler() {}

    // Keeps a control that createControls built for control(), at the next index from 0.
    void keepControl(QObject *control) { m_controls.emplace_back(control); }
    // The control kept at `index`, loading the window first; a control that is gone (or was never
    // built) is a run-time error, as any use of a missing object is.
    template <typename Control> Control *control(int index)
    {
        return static_cast<Control *>(controlAt(index));
    }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createContainer();
    // The client area's size as defined, at the DPI the window was loaded with.
    QSize clientSize() const;
    void sizeClient();
    void onContainerDestroyed();
    QObject *controlAt(int index);

    WindowHost &m_host;
    const WindowDefinition m_definition;
    const QString m_name;
    std::vector<QPointer<QObject>> m_controls;
    std::unique_ptr<QWidget> m_topLevel;
    QPointer<QWidget> m_container;
    QPointer<QWidget> m_client;
    qreal m_dpi = 96.0;
    int m_loadCount = 0;
    bool m_shownSinceLoad = false;
};

} // namespace tk
