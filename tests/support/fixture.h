#pragma once

#include "app/slots.h"
#include "forms/form1.h"
#include "toolkit/runtimeerror.h"

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QTest>

#include <memory>

// A fresh program for each test: its own instance slots, run-time error reports recorded
// instead of shown, and a check that no window outlives the test.
class ProgramFixture
{
public:
    ProgramFixture()
    {
        tk::runtimeErrors::resetForTesting();
        tk::runtimeErrors::setReporter(
            [this](const tk::RuntimeError &error) { reports.append(error); });
        QGuiApplication::setQuitOnLastWindowClosed(false);
        windows = std::make_unique<Slots>();
    }

    ~ProgramFixture()
    {
        windows.reset();
        tk::runtimeErrors::setReporter({});
        tk::runtimeErrors::resetForTesting();
    }

    // The toolkit's start: show the intro window, as main() does.
    void start()
    {
        tk::runHandler([this] { windows->form1().show(); });
    }

    static void click(QAbstractButton *button)
    {
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    std::unique_ptr<Slots> windows;
    QList<tk::RuntimeError> reports;
};

// Top-level widgets still alive once every window object is gone, deleted or not yet.
inline int livingTopLevels()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return QApplication::topLevelWidgets().size();
}

// Qt ends the program when the last visible top-level window closes.
inline int visibleTopLevels()
{
    int visible = 0;
    for (const QWidget *widget : QApplication::topLevelWidgets())
        visible += widget->isVisible();
    return visible;
}

// Waits until the window holds the keyboard. On Wayland only the compositor hands it out (to a
// window as it maps, or on a click); there QTest::qWaitForWindowActive waits for the window to be
// shown and no longer, and QWidget::isActiveWindow() turns true as the compositor's word comes
// in, before Qt has given the focus to a control. So this waits for the application's own view.
inline bool waitForActive(QWidget *window, int timeout = 5000)
{
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        return QTest::qWaitForWindowActive(window, timeout);
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window->window(); },
                           timeout);
}
