// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "support/fixture.h"

#include "forms/browserwindow.h"
#include "forms/framewindow.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>

// Walks the program to the browser window, which opens a store address of the test's choosing,
// and records every change of its caption into `captions`. A walk that fails fails the test.
forms::BrowserWindow &openBrowser(ProgramFixture &program, const QString &store,
                                  QStringList &captions);

// Types into the address box as the keyboard does: the keys go to the box, which has the focus
// (its line edit only gets them from the box). Replaces what the box held.
void typeIntoAddressBox(forms::BrowserWindow &window, const QString &text);

// Types the address into the box, as above, and presses Enter.
void typeAndEnter(forms::BrowserWindow &window, const QString &address);

// Chooses an entry of the address box's list as the user does: open the list, pick, Enter.
void chooseFromList(QComboBox *box, int row);
