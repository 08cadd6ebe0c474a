#pragma once

#include "app/quizflow.h"
#include "forms/browserwindow.h"
#include "forms/framewindow.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>

// Opens the browser window inside the frame on a store address of the test's choosing, and
// records every change of its caption into `captions`.
inline BrowserWindow &openBrowser(WindowSlots &windows, const QString &store, QStringList &captions)
{
    windows.frame().show();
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
inline void typeIntoAddressBox(BrowserWindow &window, const QString &text)
{
    QComboBox *box = window.addressBox();
    box->lineEdit()->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

// Chooses an entry of the address box's list as the user does: open the list, pick, Enter.
inline void chooseFromList(QComboBox *box, int row)
{
    box->showPopup();
    QAbstractItemView *list = box->view();
    QTRY_VERIFY(list->isVisible());
    list->setCurrentIndex(box->model()->index(row, 0));
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
}
