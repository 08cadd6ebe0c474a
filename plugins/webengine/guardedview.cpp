// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "guardedview.h"

#include <QAction>
#include <QChildEvent>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <memory>

namespace webengine {

bool GuardedView::isKept(QWebEnginePage::WebAction action)
{
    switch (action) {
    case QWebEnginePage::Cut:
    case QWebEnginePage::Copy:
    case QWebEnginePage::Paste:
    case QWebEnginePage::PasteAndMatchStyle:
    case QWebEnginePage::Undo:
    case QWebEnginePage::Redo:
    case QWebEnginePage::SelectAll:
    case QWebEnginePage::Unselect:
    case QWebEnginePage::CopyLinkToClipboard:
    case QWebEnginePage::CopyImageToClipboard:
    case QWebEnginePage::CopyImageUrlToClipboard:
    case QWebEnginePage::CopyMediaUrlToClipboard:
    case QWebEnginePage::ToggleMediaControls:
    case QWebEnginePage::ToggleMediaLoop:
    case QWebEnginePage::ToggleMediaPlayPause:
    case QWebEnginePage::ToggleMediaMute:
    case QWebEnginePage::ExitFullScreen:
        return true;
    default:
        return false;
    }
}

void GuardedView::contextMenuEvent(QContextMenuEvent *event)
{
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    QList<QAction *> kept;
    for (int action = 0; action < QWebEnginePage::WebActionCount; ++action) {
        const auto webAction = QWebEnginePage::WebAction(action);
        if (isKept(webAction))
            kept << pageAction(webAction);
    }
    // Whatever is not known to be harmless goes, and with it separators left at an edge or
    // doubled.
    bool lastWasSeparator = true;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            if (lastWasSeparator)
                menu->removeAction(action);
            lastWasSeparator = true;
        } else if (!kept.contains(action)) {
            menu->removeAction(action);
        } else {
            lastWasSeparator = false;
        }
    }
    const QList<QAction *> left = menu->actions();
    if (!left.isEmpty() && left.last()->isSeparator())
        menu->removeAction(left.last());
    if (menu->actions().isEmpty())
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu.release()->popup(event->globalPos());
}

bool GuardedView::carriesFiles(const QMimeData *data)
{
    if (!data)
        return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.cbegin(), urls.cend(),
                       [](const QUrl &url) { return url.isLocalFile(); });
}

void GuardedView::dropLocalFiles(QMimeData *data)
{
    if (!data)
        return;
    QList<QUrl> urls = data->urls();
    const qsizetype before = urls.size();
    urls.removeIf([](const QUrl &url) { return url.isLocalFile(); });
    // Every other form of a list of addresses the engine may give goes too, if it names a file.
    for (const QString &format : data->formats()) {
        if ((format.contains(QLatin1String("uri"), Qt::CaseInsensitive) ||
             format.contains(QLatin1String("url"), Qt::CaseInsensitive)) &&
            data->data(format).contains("file:"))
            data->removeFormat(format);
    }
    if (urls.size() != before && !urls.isEmpty())
        data->setUrls(urls);
}

bool GuardedView::refusesFiles(QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // The page reads dropped files and folders as a file input would give them: none
        // (deliberate behaviour no-files-downloads-credentials). Text and links still drop.
        if (carriesFiles(static_cast<QDropEvent *>(event)->mimeData())) {
            event->ignore();
            return true;
        }
        return false;
    default:
        return false;
    }
}

QString GuardedView::boundedToolTip(const QString &toolTip)
{
    const QString shown = browser::shown(toolTip, browser::PageText::Lines);
    // The engine sends the text as rich text, one paragraph: a cut closes it again.
    const bool cut = !toolTip.section(QLatin1Char('\n'), kToolTipLines).isEmpty();
    const bool paragraph = toolTip.startsWith(QLatin1String("<p"));
    return cut && paragraph ? shown + QStringLiteral("</p>") : shown;
}

void GuardedView::keepInPage(QWidget *popup) const
{
    const QScreen *screen = popup->screen();
    if (!screen)
        return;
    const QRect onScreen = screen->availableGeometry();
    const QRect page = QRect(mapToGlobal(QPoint(0, 0)), size()) & onScreen;
    const QRect area = page.isEmpty() ? onScreen : page;
    QRect bounded = popup->geometry();
    if (area.contains(bounded))
        return;
    bounded.setSize(bounded.size().boundedTo(area.size()));
    bounded.moveLeft(std::clamp(bounded.left(), area.left(), area.right() - bounded.width() + 1));
    bounded.moveTop(std::clamp(bounded.top(), area.top(), area.bottom() - bounded.height() + 1));
    popup->setGeometry(bounded);
}

bool GuardedView::event(QEvent *event)
{
    // Qt hands a drop to the view, or to the engine's widget in it, whichever takes drops.
    if (refusesFiles(event))
        return true;
    // A page's tooltip of hundreds of lines made a window many screens tall, over the title bars
    // (deliberate behaviour popups-on-screen).
    if (event->type() == QEvent::ToolTipChange && !m_boundingToolTip) {
        const QString bounded = boundedToolTip(toolTip());
        if (bounded != toolTip()) {
            m_boundingToolTip = true;
            setToolTip(bounded);
            m_boundingToolTip = false;
        }
    }
    // The page's input goes to a child widget of the engine's, made afresh with each renderer.
    if (event->type() == QEvent::ChildAdded)
        watchChild(static_cast<QChildEvent *>(event)->child());
    return QWebEngineView::event(event);
}

void GuardedView::watchChild(QObject *child)
{
    if (child->isWidgetType()) {
        child->installEventFilter(this);
        return;
    }
    // A drag out of the page, made here and run at once in an event loop of its own: other
    // programs read what it carries only once it is dropped on them, after this has run. A
    // page could otherwise hand them any path as a dragged file (deliberate behaviour
    // no-files-downloads-credentials).
    QMetaObject::invokeMethod(
        this,
        [child = QPointer<QObject>(child)] {
            if (auto *drag = qobject_cast<QDrag *>(child))
                dropLocalFiles(drag->mimeData());
        },
        Qt::QueuedConnection);
}

bool GuardedView::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
        if (button == Qt::BackButton || button == Qt::ForwardButton)
            return true; // the engine would go back or forward in the page's history
        break;
    }
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
        // A select's list as wide or as tall as the page asks: within the page's own area, never
        // over the window's title bar or the address box (deliberate behaviour popups-on-screen).
        if (auto *popup = qobject_cast<QWidget *>(watched);
            popup && popup->isWindow() && popup->isVisible() && !qobject_cast<QDialog *>(popup))
            keepInPage(popup);
        if (event->type() != QEvent::Show)
            break;
        // The engine's colour chooser for <input type=color>: a dialog of Qt's, modal to the
        // window, whose screen picker reads the screen. It never shows, and the page hears
        // that the user chose nothing (deliberate behaviour no-page-choosers).
        if (auto *chooser = qobject_cast<QColorDialog *>(watched)) {
            chooser->setWindowModality(Qt::NonModal);
            chooser->setAttribute(Qt::WA_DontShowOnScreen);
            QMetaObject::invokeMethod(chooser, &QDialog::reject, Qt::QueuedConnection);
        }
        break;
    default:
        break;
    }
    if (event->type() == QEvent::ChildAdded)
        watchChild(static_cast<QChildEvent *>(event)->child());
    if (refusesFiles(event))
        return true;
    return QWebEngineView::eventFilter(watched, event);
}

} // namespace webengine
