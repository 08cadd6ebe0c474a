// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "browser/pagetext.h"

#include <QWebEngineView>

class QMimeData;

namespace webengine {

// The engine's view within the window's rules: the address box and the pages' links are the
// only ways between pages, so its context menu has no entry that moves between pages, opens
// windows or saves files, and the mouse's back and forward buttons do nothing here
// (ARCHITECTURE.md, deliberate behaviour new-windows-here).
class GuardedView final : public QWebEngineView
{
    Q_OBJECT

public:
    explicit GuardedView(QWidget *parent) : QWebEngineView(parent) {}

    // Whether the context menu keeps an entry that runs `action`.
    static bool isKept(QWebEnginePage::WebAction action);
    // Whether dragged or dropped data holds files or folders of this machine.
    static bool carriesFiles(const QMimeData *data);
    // Turns away a drag or drop event that carries files; whether it did.
    static bool refusesFiles(QEvent *event);
    // Takes every address of a file of this machine out of data dragged out of a page.
    static void dropLocalFiles(QMimeData *data);
    // A page's tooltip as it is shown (browser/pagetext.h, PageText::Lines): at most this many
    // lines.
    static constexpr int kToolTipLines = browser::kShownLines;
    static QString boundedToolTip(const QString &toolTip);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Keeps a pop-up of the page's (a select's list, a datalist's) within the view, on the screen.
    void keepInPage(QWidget *popup) const;
    // Watches a child of the engine's: its input, and a drag it starts.
    void watchChild(QObject *child);
    bool m_boundingToolTip = false;
};

} // namespace webengine
