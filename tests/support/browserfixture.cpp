// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "support/browserfixture.h"

#include "support/fixture.h"

#include "forms/browserwindow.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

// Drives the browser window in tests: openBrowser brings the program to it, and the other
// functions send keys to its address box or list. Captions are recorded only from the end of the
// walk on, through a reference, so the list must outlive the window's container.
forms::BrowserWindow &openBrowser(ProgramFixture &program, const QString &store,
                                  QStringList &captions)
{
    // Filling the slot creates the window without loading it: the load opens this address.
    forms::BrowserWindow &window = program.program->browser();
    window.setStoreAddress(store);
    if (!program.walkTo(State::Store))
        QTest::qFail("the program does not get to the store", __FILE__, __LINE__);
    QObject::connect(window.container(), &QWidget::windowTitleChanged, window.container(),
                     [&captions](const QString &title) {
                         // A title equal to the last one recorded is skipped, as is an empty title
                         // while nothing is recorded.
                         if (title != (captions.isEmpty() ? QString() : captions.last()))
                             captions << title;
                     });
    return window;
}

void typeIntoAddressBox(forms::BrowserWindow &window, const QString &text)
{
    QComboBox *box = window.addressBox();
    // Typed keys would otherwise be added to the old text.
    box->lineEdit()->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

void typeAndEnter(forms::BrowserWindow &window, const QString &address)
{
    window.addressBox()->setFocus();
    typeIntoAddressBox(window, address);
    QTest::keyClick(window.addressBox(), Qt::Key_Return);
}

void chooseFromList(QComboBox *box, int row)
{
    box->showPopup();
    QAbstractItemView *list = box->view();
    // The list takes the choice only once it is open.
    QTRY_VERIFY(list->isVisible());
    list->setCurrentIndex(box->model()->index(row, 0));
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
}
