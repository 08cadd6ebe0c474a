// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// The store page, in one fresh process of the program's own windows: walks to the result window,
// leaves it up for READING_MS (default kReadingMs), then reports "load <ns> 1" from the click on
// "Emergency Valentine Help" until the browser control's downloadComplete for the address on the
// command line, and "memory <VmHWM KiB>" a moment later, with the page shown. Also "click <ns>"
// from the click until the browser window's first frame, "view <ns>" from the click until the first
// frame that goes out with the engine's view shown, and the process tree's memory (PSS, with the
// engine's helpers): "tree-result <KiB>" right before the click, "tree <KiB>" with the page shown.
// With IDLE_MS, the page is then left alone and "idle ..." says what the tree cost (idle.h).
#include "idle.h"
#include "report.h"
#include "treememory.h"
#include "walking.h"

#include "app/identity.h"
#include "browser/webbrowser.h"
#include "forms/browserwindow.h"
#include "forms/resultwindow.h"
#include "windowkit/fonts.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app::applyIdentity();
    windowkit::registerFontSubstitutes();
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: bench_store ADDRESS PROGRAM_DIRECTORY [READING_MS [IDLE_MS]]\n");
        return 2;
    }
    const int readingMs = argc > 3 ? std::atoi(argv[3]) : bench::kReadingMs;
    const int idleMs = argc > 4 ? std::atoi(argv[4]) : 0;
    // The engine plugin lives next to the program, not next to this harness.
    ProgramFixture program(browser::pluginBrowserFactory(
        browser::webBrowserPluginDirectories(QString::fromLocal8Bit(argv[2]))));
    app::Program &windows = *program.program;
    FrameWatch watch;
    app.installEventFilter(&watch);

    qint64 downloaded = -1;
    const QString address = QString::fromLocal8Bit(argv[1]);
    windows.loadObserver = [&](windowkit::Window &window) {
        if (window.name() != QLatin1String("frmBrowser"))
            return;
        // Right before the load handler reads the address and navigates. The window is first
        // named by the click, as in the program.
        windows.browser().setStoreAddress(address);
        QObject::connect(windows.browser().webBrowser(), &browser::WebBrowser::downloadComplete,
                         &app, [&] {
                             if (downloaded < 0)
                                 downloaded = watch.now();
                         });
    };
    if (!bench::start(program, watch))
        return 1;
    for (const bench::Step &step : bench::stepsToResult(windows)) {
        if (bench::take(step, windows, watch) < 0)
            return 1;
    }

    // A user reads the score before reaching for the button.
    if (readingMs > 0) {
        bool read = false;
        QTimer::singleShot(readingMs, &app, [&] { read = true; });
        bench::waitFor([&] { return read; }, readingMs + 10000);
    }

    const long resultTree = bench::treePssKiB();
    QPushButton *help = windows.result().helpButton();
    watch.arm(bench::containerOf(windows, forms::WindowId::Browser));
    const qint64 clicked = watch.now();
    ProgramFixture::click(help);
    if (!bench::waitFor([&] { return watch.done(); }, 60000)) {
        std::fprintf(stderr, "store: no frame of the browser window\n");
        return 1;
    }
    const qint64 windowFrame = watch.doneAt();
    // The view shows a pass after the window's first frame.
    const auto window = bench::containerOf(windows, forms::WindowId::Browser);
    watch.armUntil([&window] {
        const QWidget *container = window();
        const QList<QWidget *> widgets =
            container ? container->findChildren<QWidget *>() : QList<QWidget *>();
        return std::any_of(widgets.begin(), widgets.end(), [](const QWidget *widget) {
            return widget->inherits("QWebEngineView") && widget->isVisible();
        });
    });
    if (!bench::waitFor([&] { return downloaded >= 0 && watch.done(); }, 60000)) {
        std::fprintf(stderr, "store: no downloadComplete, or no frame with the engine's view\n");
        return 1;
    }
    bench::report("load %lld 1\n", static_cast<long long>(downloaded - clicked));
    bench::report("click %lld\n", static_cast<long long>(windowFrame - clicked));
    bench::report("view %lld\n", static_cast<long long>(watch.doneAt() - clicked));
    bool shown = false;
    QTimer::singleShot(bench::kShownMs, &app, [&] { shown = true; });
    bench::waitFor([&] { return shown; }, bench::kShownMs + 10000);
    bench::report("memory %ld\n", bench::statusKiB("VmHWM"));
    bench::report("tree-result %ld\n", resultTree);
    bench::report("tree %ld\n", bench::treePssKiB());
    if (idleMs > 0)
        bench::reportIdle(idleMs);
    if (!program.reports.isEmpty()) {
        std::fprintf(stderr, "store: run-time error: %s\n",
                     qPrintable(program.reports.first().message()));
        return 1;
    }
    return 0;
}
