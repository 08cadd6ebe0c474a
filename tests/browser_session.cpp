// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// The program as it runs, with the program's own command line (the test gives the store with
// --store-address), walked through to the store window. It prints every caption of the store window
// and then does what the test writes to its standard input: "close" closes the frame window, "quit"
// ends the program.
#include "support/walk.h"

#include "app/program.h"
#include "app/windowslots.h"
#include "forms/browserwindow.h"
#include "forms/framewindow.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {
void obey(WindowSlots &windows, QSocketNotifier &input)
{
    char command[64] = {};
    const ssize_t length = ::read(STDIN_FILENO, command, sizeof command - 1);
    if (length <= 0) {
        input.setEnabled(false);
        return;
    }
    if (qstrncmp(command, "close", 5) == 0)
        windows.frame().container()->close();
    else if (qstrncmp(command, "quit", 4) == 0)
        QCoreApplication::quit();
}
} // namespace

int main(int argc, char *argv[])
{
    return rq::runProgram(
        argc, argv,
        {{}, [](WindowSlots &windows) {
             walkTo(windows, State::Store);

             QObject::connect(windows.browser().container(), &QWidget::windowTitleChanged,
                              windows.browser().container(), [](const QString &caption) {
                                  std::printf("caption: %s\n", qPrintable(caption));
                                  std::fflush(stdout);
                              });
             auto *input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
             QObject::connect(input, &QSocketNotifier::activated, input,
                              [&windows, input] { obey(windows, *input); });
         }});
}
