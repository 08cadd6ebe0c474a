// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "window.h"

#include "platform/openglsharing.h"
#include "platform/openmaximized.h"
#include "platform/wholerepaint.h"
#include "run.h"
#include "runtimeerror.h"
#include "twips.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QStyle>
#include <QWidget>

namespace windowkit {

namespace {
QIcon blankIcon()
{
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    return QIcon(blank);
}

// A client area whose preferred size is the window's as defined: the size a child opened
// maximized comes back to when the user restores it.
class ClientArea final : public QWidget
{
public:
    explicit ClientArea(QSize designSize) : m_designSize(designSize) {}
    QSize sizeHint() const override { return m_designSize; }

private:
    const QSize m_designSize;
};
} // namespace

void prepareChildWindowDecorations()
{
    // As QMdiSubWindow asks for them as it is made: Qt 6.8's styles find them in the desktop's
    // icon theme, on the first call.
    QStyle *style = QApplication::style();
    for (const QStyle::StandardPixmap icon :
         {QStyle::SP_TitleBarMenuButton, QStyle::SP_TitleBarNormalButton,
          QStyle::SP_TitleBarMinButton, QStyle::SP_TitleBarMaxButton,
          QStyle::SP_TitleBarCloseButton})
        style->standardIcon(icon);
}

Window::Window(WindowHost &host, const WindowDefinition &definition)
    : m_host(host), m_definition(definition), m_name(QString::fromLatin1(definition.name))
{
    setObjectName(m_name);
}

Window::~Window()
{
    takeDown();
}

void Window::takeDown()
{
    // The program's own teardown is not the user closing the window: no close event, no unload
    // notification. Deleted as closing deletes it, once the event loop delivers that: a hidden
    // native window that was never mapped does not close at all. Not hidden first: on Wayland,
    // hiding takes the EGL surface from under the context that composes the window, and Mesa
    // then never frees the buffers that context drew into.
    if (QWidget *container = m_container) {
        disconnect(container, nullptr, this, nullptr);
        container->deleteLater();
    }
}

bool Window::isVisible() const
{
    return m_container && !m_container->isHidden();
}

QMdiSubWindow *Window::subWindow() const
{
    return qobject_cast<QMdiSubWindow *>(m_container.data());
}

int Window::px(int twips) const
{
    return twipsToPixels(twips, m_dpi);
}

int Window::twips(int pixels) const
{
    return pixelsToTwips(pixels, m_dpi);
}

QRect Window::pxRect(int left, int top, int width, int height) const
{
    return twipsToPixels(left, top, width, height, m_dpi);
}

void Window::load()
{
    if (isLoaded())
        return;
    m_dpi = logicalDpi();
    m_shownSinceLoad = false;
    createContainer();
    ++m_loadCount;
    createControls(m_client);
    m_host.windowLoading(*this);
    loadHandler();
}

void Window::createContainer()
{
    // Qt's from here on (the class comment): a child's goes with its subwindow, a top-level
    // deletes itself when closed.
    auto *client = new ClientArea(clientSize());
    client->setObjectName(m_name);
    client->setFont(toQFont(m_definition.font));

    QWidget *container = nullptr;
    if (m_definition.mdiChild) {
        Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (m_definition.minButton)
            flags |= Qt::WindowMinimizeButtonHint;
        if (m_definition.maxButton)
            flags |= Qt::WindowMaximizeButtonHint;
        // A fixed child's menu offers no "Size", which would do nothing.
        if (m_definition.border == BorderStyle::FixedSingle)
            flags |= Qt::MSWindowsFixedSizeDialogHint;
        QMdiArea *workspace = m_host.mdiWorkspace();
        m_client = client;
        QMdiSubWindow *sub = workspace->addSubWindow(client, flags);
        sizeClient();
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setObjectName(m_name + QStringLiteral("Window"));
        sub->adjustSize();
        if (m_definition.border == BorderStyle::FixedSingle)
            sub->setFixedSize(sub->size());
        // New children open at the workspace's top-left corner, title bar in view.
        sub->move(0, 0);
        container = sub;
    } else {
        client->setWindowFlags(Qt::Window);
        // Closing a window unloads it, as closing a child does (deliberate behaviour
        // closing-unloads).
        client->setAttribute(Qt::WA_DeleteOnClose);
        m_client = client;
        if (m_definition.holdsChildren) {
            platform::prepareForOpenGL(client);
            platform::repaintWholeOnUpdateRequest(client);
        }
        sizeClient();
        container = client;
    }
    // Laid out in twips from the left whatever the application's direction: -reverse, a
    // right-to-left catalog or any later call would mirror every control (deliberate behaviour
    // qt-texts-translated).
    container->setLayoutDirection(Qt::LeftToRight);
    container->setWindowTitle(QString::fromLatin1(m_definition.caption));
    container->setAccessibleName(QString::fromLatin1(m_definition.spokenName));
    if (m_definition.icon)
        container->setWindowIcon(m_definition.icon());
    else if (m_definition.mdiChild)
        container->setWindowIcon(
            blankIcon()); // not Qt's logo (deliberate behaviour blank-child-icon)
    m_container = container;
    connect(container, &QObject::destroyed, this, &Window::onContainerDestroyed);
    m_client->installEventFilter(this);
}

bool Window::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_client && event->type() == QEvent::Resize)
        run().runHandler([this] { resizeHandler(); });
    // Qt draws the focus only after a key has moved it, and forgets that on every show: keyboard
    // users see where they are from the moment a window opens.
    if (watched == m_client && event->type() == QEvent::Show && m_client->isWindow())
        m_client->setAttribute(Qt::WA_KeyboardFocusChange);
    return QObject::eventFilter(watched, event);
}

QSize Window::clientSize() const
{
    return {px(m_definition.clientTwips.width()), px(m_definition.clientTwips.height())};
}

void Window::sizeClient()
{
    if (m_definition.border == BorderStyle::FixedSingle)
        m_client->setFixedSize(clientSize());
    else
        m_client->resize(clientSize());
}

void Window::onContainerDestroyed()
{
    emit unloaded();
}

void Window::show()
{
    load();
    QWidget *container = m_container;
    if (!container)
        return;
    const bool firstShow = !m_shownSinceLoad;
    m_shownSinceLoad = true;
    if (firstShow && m_definition.maximized) {
        if (container->isWindow())
            platform::openMaximized(container, clientSize());
        else
            container->setWindowState(container->windowState() | Qt::WindowMaximized);
    }
    container->show();
    if (QMdiSubWindow *sub = subWindow()) {
        if (QMdiArea *workspace = sub->mdiArea())
            workspace->setActiveSubWindow(sub);
        sub->raise();
    } else {
        // A newly mapped top-level is already in front; it only needs the focus.
        container->activateWindow();
    }
}

void Window::hide()
{
    QWidget *container = m_container;
    if (!container)
        return;
    // Qt gives the focus of a child window being hidden to the next control in that window's own
    // tab order, hidden with it, and tells assistive technology so: Orca 48 read that control (the
    // second page's first answer) before the window that comes next. With no focus left in it,
    // the focus goes where the next window puts it.
    QWidget *focus = QApplication::focusWidget();
    if (focus && subWindow() && container->isAncestorOf(focus))
        focus->clearFocus();
    container->hide();
}

void Window::close()
{
    if (m_container)
        m_container->close();
}

void Window::setCaption(const QString &caption)
{
    if (QWidget *container = m_container)
        container->setWindowTitle(caption);
}

QString Window::caption() const
{
    return m_container ? m_container->windowTitle() : QString();
}

} // namespace windowkit
