// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "support/browserlayout.h"

#include "forms/browserwindow.h"

#include <QComboBox>
#include <QLabel>

namespace {
// Compares where the browser window's controls stand with where the layout rule puts them, and
// describes each difference as text. Pixel readings become twips, browserLayout works out the
// expected rectangles, and these go back to pixels for the comparison. A second pass looks for
// overlaps within the address panel.
QString shown(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}
} // namespace

QStringList browserLayoutFaults(forms::BrowserWindow &window)
{
    QStringList faults;
    // Reported as a fault, so that an empty list can't come from a window that was never laid out.
    if (!window.isLoaded())
        return {QStringLiteral("the window is not loaded")};
    const QSize client = window.client()->size();
    const QRect label = window.addressLabel()->geometry();
    const QRect panel = window.addressPanel()->geometry();
    // Position and height are converted separately and then added, since each may round. At 96
    // DPI, 4 and 17 pixels give 60 + 255 = 315, which puts the box at 330.
    const BrowserLayout layout =
        browserLayout({{window.twips(client.width()), window.twips(client.height())},
                       window.twips(window.addressBox()->height()),
                       window.twips(label.y()) + window.twips(label.height()),
                       window.twips(panel.y()) + window.twips(panel.height())});
    const auto px = [&window](const QRect &twips) {
        return QRect(window.px(twips.x()), window.px(twips.y()), window.px(twips.width()),
                     window.px(twips.height()));
    };
    const QList<std::pair<QWidget *, QRect>> controls = {
        {window.addressPanel(), px(layout.addressPanel)},
        {window.addressBox(), px(layout.addressBox)},
        {window.webBrowser(), px(layout.webBrowser)},
    };
    for (const auto &[control, expected] : controls) {
        if (control->geometry() != expected)
            faults << QStringLiteral("%1: %2, not %3")
                          .arg(control->objectName(), shown(control->geometry()), shown(expected));
    }
    // The controls of the panel clear of one another once the load has moved the box below
    // its label: a control added to the panel must have its place as the window resizes.
    const QList<QWidget *> onPanel =
        window.addressPanel()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (qsizetype i = 0; i < onPanel.size(); ++i) {
        // Starting after i takes each pair once and no control against itself.
        for (qsizetype j = i + 1; j < onPanel.size(); ++j) {
            // Visibility is asked relative to the panel, so the check also works while the window
            // itself isn't shown.
            if (onPanel[i]->isVisibleTo(window.addressPanel()) &&
                onPanel[j]->isVisibleTo(window.addressPanel()) &&
                onPanel[i]->geometry().intersects(onPanel[j]->geometry()))
                faults << QStringLiteral("%1 and %2 overlap")
                              .arg(onPanel[i]->objectName(), onPanel[j]->objectName());
        }
    }
    return faults;
}
