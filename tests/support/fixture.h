#pragma once

#include "app/quizflow.h"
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
        flow = std::make_unique<QuizFlow>();
        windows = &flow->windows();
    }

    ~ProgramFixture()
    {
        windows = nullptr;
        flow.reset();
        tk::runtimeErrors::setReporter({});
        tk::runtimeErrors::resetForTesting();
    }

    // The toolkit's start: show the intro window, as main() does.
    void start() { flow->start(); }

    static void click(QAbstractButton *button)
    {
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    std::unique_ptr<QuizFlow> flow;
    WindowSlots *windows = nullptr;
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
