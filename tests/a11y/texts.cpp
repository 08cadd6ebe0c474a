// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// Prints, as JSON, every text the windows show, control by control, so that the test that reads
// the program through the accessibility bus compares against the program itself and never keeps a
// copy of its texts.
#include "support/childprogram.h"
#include "support/quizshape.h"
#include "support/shown.h"
#include "support/windows.h"

#include "app/program.h"
#include "quiz/quiztable.h"
#include "quiz/scoring.h"
#include "windowkit/controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <cstdio>

namespace {
// The kind of a control as a screen reader names it.
QString kindOf(const QWidget *widget)
{
    if (qobject_cast<const QLabel *>(widget))
        return QStringLiteral("label");
    if (qobject_cast<const QPushButton *>(widget))
        return QStringLiteral("push button");
    if (qobject_cast<const QRadioButton *>(widget))
        return QStringLiteral("radio button");
    if (qobject_cast<const QGroupBox *>(widget))
        return QStringLiteral("group");
    if (qobject_cast<const QComboBox *>(widget))
        return QStringLiteral("combo box");
    // dynamic_cast asks the C++ type itself, so it works whether or not the class carries
    // Q_OBJECT, which qobject_cast needs.
    if (dynamic_cast<const windowkit::ImageBox *>(widget))
        return QStringLiteral("image");
    // The empty kind tells describe() to leave the widget out.
    return {};
}

// Loads the window, then lists its controls flat: findChildren descends through every level, so a
// button inside a group box gets its own entry, and "container" keeps the nesting.
QJsonObject describe(windowkit::Window &window)
{
    QJsonArray controls;
    window.load();
    QWidget *client = window.client();
    const QList<QWidget *> widgets = client->findChildren<QWidget *>();
    for (const QWidget *widget : widgets) {
        const QString kind = kindOf(widget);
        if (kind.isEmpty())
            continue;
        // "container" is empty for a direct child of the client area, otherwise the object name of
        // the immediate parent.
        controls.append(QJsonObject{
            {"name", widget->objectName()},
            {"kind", kind},
            {"text", shownText(widget)},
            // Only for controls that show no text, such as the picture.
            {"accessibleName", widget->accessibleName()},
            {"container",
             widget->parentWidget() == client ? QString() : widget->parentWidget()->objectName()},
        });
    }
    return {{"name", window.name()},
            {"caption", window.caption()},
            {"spokenName", QString::fromLatin1(window.definition().spokenName)},
            {"controls", controls}};
}

// Each byte becomes one character, so 0xE9 gives é; a table text stored as UTF-8 would come out
// with two or more characters for each accented letter.
QString latin1(const char *text)
{
    return QString::fromLatin1(text);
}

// The quiz table the pages are built from, and the rating of every possible score.
QJsonObject quizTable()
{
    QJsonArray questions;
    for (const quiz::Question &q : quiz::questions())
        questions.append(QJsonObject{{"page", q.page},
                                     {"number", q.number},
                                     {"labelIndex", q.labelIndex},
                                     {"text", latin1(q.text)}});
    QJsonArray answers;
    for (const quiz::Answer &a : quiz::answers())
        answers.append(QJsonObject{{"page", a.page},
                                   {"question", a.question},
                                   {"index", a.index},
                                   {"row", a.row},
                                   {"points", a.points},
                                   {"caption", latin1(a.caption)}});
    QJsonArray legend;
    for (const quiz::Band &band : quiz::bands())
        legend.append(
            QJsonObject{{"range", latin1(band.range)}, {"description", latin1(band.description)}});
    QJsonArray ratings;
    // The bound is inclusive and starts at 0, so a total is its own index in the array: ratings[7]
    // is the rating of 7 points.
    for (int total = 0; total <= shape::highestTotal(); ++total) {
        // Declared inside the loop, so a total for which no test holds gives an empty text and not
        // the rating of the total before it.
        QString rating;
        // Each test that holds calls the setter, and the last call wins. The score reader returns
        // the same total however often a test reads it.
        quiz::runRatingTests([total] { return double(total); },
                             [&rating](const QString &r) { rating = r; });
        ratings.append(rating);
    }
    return {{"questions", questions},
            {"answers", answers},
            {"legend", legend},
            {"ratings", ratings},
            {"pageWindows",
             QJsonArray{windowAt(State::FirstPage).name, windowAt(State::SecondPage).name}}};
}
} // namespace

int main(int argc, char *argv[])
{
    // Must come before QApplication, whose constructor loads the platform plugin; with "offscreen"
    // the tool needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Declared after app, so it is destroyed first, while the QApplication that widgets depend on
    // still exists.
    app::Program program;
    prepareChildProgram(program.run());

    QJsonArray described;
    for (const QString &name : windowNames())
        described.append(describe(windowNamed(program, name)));

    const QJsonObject all{{"windows", described}, {"quiz", quizTable()}};
    // toJson() gives UTF-8, and its temporary lives until fputs returns, so the pointer stays
    // valid.
    std::fputs(QJsonDocument(all).toJson(QJsonDocument::Indented).constData(), stdout);
    return 0;
}
