#pragma once

#include "app/slots.h"
#include "forms/frmbrowser.h"
#include "forms/mdiform1.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>

// Opens the browser window inside the frame on a store address of the test's choosing, and
// records every change of its caption into `captions`.
inline frmBrowser &openBrowser(Slots &windows, const QString &store, QStringList &captions)
{
    windows.mdiForm1().show();
    windows.browser().setStoreAddress(store);
    windows.browser().show();
    QObject::connect(windows.browser().container(), &QWidget::windowTitleChanged,
                     windows.browser().container(), [&captions](const QString &title) {
                         if (title != (captions.isEmpty() ? QString() : captions.last()))
                             captions << title;
                     });
    return windows.browser();
}

// Types into the address box as the keyboard does: the keys go to the box, which has the focus
// (its line edit only gets them from the box). Replaces what the box held.
inline void typeIntoAddressBox(frmBrowser &window, const QString &text)
{
    QComboBox *box = window.cboAddress();
    box->lineEdit()->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}
