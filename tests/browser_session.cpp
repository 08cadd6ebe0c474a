// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// The program as it runs, with the program's own command line (the test gives the store with
// --store-address), walked through to the store window. It prints every caption of the store window
// and then does what the test writes to its standard input, a command a line: "open ADDRESS" types
// the address into the address box and presses Enter, "click" clicks in the middle of the page,
// "close" closes the frame window, "quit" ends the program.
#include "support/browserfixture.h"
#include "support/walk.h"

#include "app/program.h"
#include "app/start.h"
#include "browser/webbrowser.h"
#include "forms/browserwindow.h"
#include "forms/framewindow.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTest>

#include <cstdio>
#include <unistd.h>

namespace {
void obeyLine(app::Program &program, const QByteArray &command)
{
    forms::BrowserWindow &browser = program.browser();
    if (command.startsWith("open ")) {
        browser.addressBox()->setFocus();
        typeIntoAddressBox(browser, QString::fromUtf8(command.mid(5)));
        QTest::keyClick(browser.addressBox(), Qt::Key_Return);
    } else if (command == "click") {
        QWidget *page = browser.webBrowser()->focusProxy();
        if (QWidget *target = page ? page->focusProxy() : nullptr)
            QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    } else if (command == "close") {
        program.frame().container()->close();
    } else if (command == "quit") {
        QCoreApplication::quit();
    }
}

void obey(app::Program &program, QSocketNotifier &input, QByteArray &pending)
{
    char buffer[4096];
    const ssize_t length = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (length <= 0) {
        input.setEnabled(false);
        return;
    }
    pending.append(buffer, length);
    for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
        const QByteArray line = pending.left(end).trimmed();
        pending.remove(0, end + 1);
        obeyLine(program, line);
    }
}
} // namespace

int main(int argc, char *argv[])
{
    return app::runProgram(
        argc, argv,
        {{}, [](app::Program &program) {
             walkTo(program, State::Store);

             QObject::connect(program.browser().container(), &QWidget::windowTitleChanged,
                              program.browser().container(), [](const QString &caption) {
                                  std::printf("caption: %s\n", qPrintable(caption));
                                  std::fflush(stdout);
                              });
             auto *input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
             QObject::connect(input, &QSocketNotifier::activated, input,
                              [&program, input, pending = QByteArray()]() mutable {
                                  obey(program, *input, pending);
                              });
         }});
}
