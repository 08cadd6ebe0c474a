// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// Not a floor of the targets but a reference for reading them: the intro window's controls and
// texts in bare Qt (same fonts, sizes and places), without any of the program's code. What it
// costs over the empty window is what Qt itself needs to draw text and a button.
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

namespace {
QLabel *label(QWidget *parent, const char *text, qreal points, bool bold, QRect geometry)
{
    auto *control = new QLabel(QString::fromLatin1(text), parent);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(points);
    font.setBold(bold);
    control->setFont(font);
    control->setWordWrap(true);
    control->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    control->setGeometry(geometry);
    return control;
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QPixmap heart(32, 32);
    heart.fill(Qt::red);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Rosequill"));
    window.setWindowIcon(heart);
    window.setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    window.resize(513, 250);
    label(&window,
          "Take our Rosequill to see if you are that dufus that everyone keeps talking about at "
          "the office:",
          12, true, {8, 8, 545, 41});
    auto *button = new QPushButton(QStringLiteral("Take the Test"), &window);
    button->setGeometry(168, 64, 145, 41);
    label(&window, "Brought to you by Hollowbrook - Your Family's Discount Online Superstore.",
          9.75, false, {16, 128, 513, 25});
    label(&window, "http://www.hollowbrook.example/", 9.75, false, {144, 152, 225, 17});
    auto *image = new QLabel(&window);
    image->setPixmap(heart);
    image->setScaledContents(true);
    image->setGeometry(200, 176, 80, 72);
    window.show();
    return app.exec();
}
