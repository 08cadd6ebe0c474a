// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// The least Qt needs to show a web page: a bare QWebEngineView that loads the address on its
// command line. Reports "load <ns from the view's creation> <ok>" when the page has loaded and
// "memory <VmHWM KiB>" a moment later, with the page shown, and "tree <KiB>", the memory of the
// process and the engine's helpers (PSS), then quits. With IDLE_MS, the page is first left alone
// and "idle ..." says what the tree cost (idle.h).
#include "idle.h"
#include "report.h"
#include "treememory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>

#include <cstdlib>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QUrl address = QUrl::fromUserInput(QString::fromLocal8Bit(argv[1]));
    const int idleMs = argc > 2 ? std::atoi(argv[2]) : 0;

    QElapsedTimer clock;
    clock.start();
    QWebEngineView view;
    // The size the browser window gives its control.
    view.resize(712, 416);
    view.show();
    QObject::connect(&view, &QWebEngineView::loadFinished, &app, [&](bool ok) {
        bench::report("load %lld %d\n", static_cast<long long>(clock.nsecsElapsed()), ok);
        QTimer::singleShot(bench::kShownMs, &app, [idleMs] {
            bench::report("memory %ld\n", bench::statusKiB("VmHWM"));
            bench::report("tree %ld\n", bench::treePssKiB());
            if (idleMs > 0)
                bench::reportIdle(idleMs);
            QCoreApplication::quit();
        });
    });
    view.load(address);
    return app.exec();
}
