// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// Larger screens: at a font DPI of 144 and at a scale factor of 2 every window keeps its
// proportions, no text is cut off that is not cut off at 96 DPI, and the heart icon stays crisp
// where windows show it. Each setting needs a fresh process: the test runs itself as a child that
// loads every window under that setting and reports what it measured.
#include "support/browserlayout.h"
#include "support/childprogram.h"
#include "support/guardedtest.h"
#include "support/windows.h"

#include "app/program.h"
#include "forms/browserwindow.h"
#include "resources/heart.h"
#include "windowkit/commandbutton.h"
#include "windowkit/optionbutton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionTitleBar>
#include <QTest>

#include <cstdio>

namespace {

// --- the child: measures one setting -------------------------------------------------------

QString pathOf(const QWidget *control, const QWidget *client)
{
    QStringList names;
    for (const QWidget *w = control; w && w != client; w = w->parentWidget())
        names.prepend(w->objectName());
    return names.join(QLatin1Char('/'));
}

bool insideChildWindow(const QWidget *control, const QWidget *client)
{
    for (const QWidget *w = control; w && w != client; w = w->parentWidget())
        if (qobject_cast<const QMdiSubWindow *>(w))
            return true;
    return false;
}

// Where the control draws its text, in its own coordinates; empty for controls without text.
QRect textArea(QWidget *control)
{
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text().isEmpty() ? QRect() : label->contentsRect();
    auto *button = qobject_cast<QAbstractButton *>(control);
    if (!button || button->text().isEmpty())
        return {};
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QStyle::SubElement element = qobject_cast<QRadioButton *>(button)
                                           ? QStyle::SE_RadioButtonContents
                                           : QStyle::SE_PushButtonContents;
    return button->style()->subElementRect(element, &option, button);
}

// The bounding box of the text's ink (dark pixels) inside an area of a device-pixel image.
QRect inkBounds(const QImage &image, const QRect &area)
{
    QRect ink;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

QRect toDevice(const QRect &rect, qreal dpr)
{
    return QRectF(rect.topLeft() * dpr, rect.size() * dpr).toAlignedRect();
}

// Whether the control's text needs more room than it has: the control is drawn taller (and, when
// its text does not wrap, wider) than it is, and its ink measured against its real text area.
bool textCutOff(QWidget *control)
{
    const QRect area = textArea(control);
    if (area.isEmpty())
        return false;
    auto *label = qobject_cast<QLabel *>(control);
    const bool wraps = (label && label->wordWrap()) ||
                       qobject_cast<windowkit::OptionButton *>(control) ||
                       qobject_cast<windowkit::CommandButton *>(control);
    const QSize size = control->size();
    const bool focused = control->hasFocus();
    control->clearFocus();
    control->resize(wraps ? size.width() : size.width() * 4, size.height() * 4);
    const QRect roomy = textArea(control);
    const QImage shot = control->grab().toImage();
    control->resize(size);
    if (focused)
        control->setFocus();
    const qreal dpr = shot.devicePixelRatio();
    const QRect ink = inkBounds(shot, toDevice(roomy, dpr));
    const QRect room = toDevice(area, dpr);
    return ink.width() > room.width() || ink.height() > room.height();
}

bool isPure(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = argb.pixel(x, y);
            if (qAlpha(p) == 0)
                continue;
            if (p != qRgb(255, 0, 0) && p != qRgb(128, 128, 128))
                return false;
        }
    }
    return true;
}

// The icon as a child window's title bar draws it: into the system-menu rectangle of the style.
QJsonObject titleBarIcon(QMdiSubWindow *sub)
{
    QStyleOptionTitleBar option;
    option.initFrom(sub);
    option.rect = QRect(0, 0, sub->width(),
                        sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub));
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = sub->windowFlags();
    option.icon = sub->windowIcon();
    const QRect slot =
        sub->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarSysMenu, sub);
    const qreal dpr = sub->devicePixelRatioF();
    QImage image(slot.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    sub->windowIcon().paint(&painter, QRect(QPoint(0, 0), slot.size()));
    painter.end();
    QRect drawn;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                drawn |= QRect(x, y, 1, 1);
    return {{"slot", image.width()},
            {"drawn", qMax(drawn.width(), drawn.height())},
            {"pure", isPure(image)}};
}

QJsonObject measureWindow(windowkit::Window &window)
{
    QWidget *client = window.client();
    const qreal dpr = client->devicePixelRatioF();
    QJsonObject controls;
    for (QWidget *control : client->findChildren<QWidget *>()) {
        // Child windows inside the frame are measured as windows of their own.
        if (control->objectName().isEmpty() || !control->isVisibleTo(client) ||
            insideChildWindow(control, client))
            continue;
        const QRect r(control->mapTo(client, QPoint(0, 0)), control->size());
        controls.insert(pathOf(control, client),
                        QJsonObject{{"geometry", QJsonArray{r.x() * dpr, r.y() * dpr,
                                                            r.width() * dpr, r.height() * dpr}},
                                    {"cut", textCutOff(control)}});
    }
    QJsonObject measured{{"client", QJsonArray{client->width() * dpr, client->height() * dpr}},
                         {"controls", controls}};
    // Only the heart: a child window without an icon of its own shows a blank one.
    if (QMdiSubWindow *sub = window.subWindow(); sub && window.definition().icon)
        measured.insert("titleBarIcon", titleBarIcon(sub));
    return measured;
}

int measure()
{
    app::Program program;
    prepareChildProgram(program.run());
    // Every window up at once, each where it shows in a run (the frame shows the first page).
    for (const QString &name : windowNames())
        windowNamed(program, name).show();

    QJsonObject all;
    for (const QString &name : windowNames())
        all.insert(name, measureWindow(windowNamed(program, name)));
    all.insert("dpr", qApp->devicePixelRatio());
    all.insert("browserLayoutFaults",
               QJsonArray::fromStringList(browserLayoutFaults(program.browser())));
    std::fputs(QJsonDocument(all).toJson(QJsonDocument::Compact).constData(), stdout);
    return 0;
}

// --- the parent: compares each setting with 96 DPI -----------------------------------------

QJsonObject measureIn(const QStringList &environment)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_FONT_DPI", "QT_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING",
                             "QT_SCREEN_SCALE_FACTORS", "QT_USE_PHYSICAL_DPI"})
        env.remove(QString::fromLatin1(name));
    for (const QString &assignment : environment)
        env.insert(assignment.section('=', 0, 0), assignment.section('=', 1));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {"--measure"});
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(child.readAllStandardOutput()).object();
}

} // namespace

class TestHighDpi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_base = measureIn({"QT_FONT_DPI=96"});
        QVERIFY(!m_base.isEmpty());
        QCOMPARE(m_base.value("dpr").toDouble(), 1.0);
        for (const QString &window : windowNames())
            QVERIFY2(!m_base.value(window).toObject().value("controls").toObject().isEmpty() ||
                         window == "MDIForm1",
                     qPrintable(window));
    }

    void settings_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<double>("factor");
        QTest::newRow("font dpi 144") << QStringList{"QT_FONT_DPI=144"} << 1.5;
        QTest::newRow("scale factor 2")
            << QStringList{"QT_SCALE_FACTOR=2", "QT_FONT_DPI=96"} << 2.0;
        // Without Qt's own scaling the window runtime's twips conversion does the scaling.
        QTest::newRow("font dpi 144, no Qt scaling")
            << QStringList{"QT_FONT_DPI=144", "QT_ENABLE_HIGHDPI_SCALING=0"} << 1.5;
    }

    void windowsKeepTheirProportions_data() { settings_data(); }

    void windowsKeepTheirProportions()
    {
        QFETCH(QStringList, environment);
        QFETCH(double, factor);
        const QJsonObject scaled = measureIn(environment);
        QVERIFY(!scaled.isEmpty());
        // A length rounds to whole pixels at 96 DPI first: up to half a pixel, times the factor.
        const double tolerance = factor / 2 + 0.5;
        QStringList wrong;
        for (const QString &window : windowNames()) {
            const QJsonObject base = m_base.value(window).toObject();
            const QJsonObject now = scaled.value(window).toObject();
            auto compare = [&](const QString &what, const QJsonArray &was, const QJsonArray &is) {
                for (int i = 0; i < was.size(); ++i) {
                    if (qAbs(is.at(i).toDouble() - was.at(i).toDouble() * factor) > tolerance) {
                        wrong << QStringLiteral("%1 %2: %3 -> %4")
                                     .arg(window, what, QJsonDocument(was).toJson(),
                                          QJsonDocument(is).toJson());
                        return;
                    }
                }
            };
            compare("client", base.value("client").toArray(), now.value("client").toArray());
            const QJsonObject baseControls = base.value("controls").toObject();
            const QJsonObject nowControls = now.value("controls").toObject();
            QCOMPARE(nowControls.keys(), baseControls.keys());
            for (const QString &control : baseControls.keys())
                compare(control, baseControls.value(control)["geometry"].toArray(),
                        nowControls.value(control)["geometry"].toArray());
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
    }

    // The browser window's resize in twips of the larger DPI (support/browserlayout.h).
    void theBrowserWindowKeepsItsLayoutRule_data() { settings_data(); }

    void theBrowserWindowKeepsItsLayoutRule()
    {
        QFETCH(QStringList, environment);
        const QJsonObject scaled = measureIn(environment);
        QVERIFY(!scaled.isEmpty());
        QVERIFY(m_base.contains("browserLayoutFaults"));
        QCOMPARE(m_base.value("browserLayoutFaults").toArray(), QJsonArray());
        QCOMPARE(scaled.value("browserLayoutFaults").toArray(), QJsonArray());
    }

    void noTextIsCutOffThatFitsAt96Dpi_data() { settings_data(); }

    void noTextIsCutOffThatFitsAt96Dpi()
    {
        QFETCH(QStringList, environment);
        const QJsonObject scaled = measureIn(environment);
        QVERIFY(!scaled.isEmpty());
        QStringList cut;
        int measured = 0;
        for (const QString &window : windowNames()) {
            const QJsonObject base = m_base.value(window)["controls"].toObject();
            const QJsonObject now = scaled.value(window)["controls"].toObject();
            for (const QString &control : base.keys()) {
                ++measured;
                if (now.value(control)["cut"].toBool() && !base.value(control)["cut"].toBool())
                    cut << window + ' ' + control;
            }
        }
        QVERIFY(measured > 0);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
    }

    void theIconIsCrisp_data()
    {
        settings_data();
        QTest::newRow("96 dpi") << QStringList{"QT_FONT_DPI=96"} << 1.0;
    }

    void theIconIsCrisp()
    {
        QFETCH(QStringList, environment);
        const QJsonObject scaled = measureIn(environment);
        QVERIFY(!scaled.isEmpty());
        int windowsWithIcon = 0;
        for (const QString &window : windowNames()) {
            const QJsonObject icon = scaled.value(window)["titleBarIcon"].toObject();
            if (icon.isEmpty())
                continue;
            ++windowsWithIcon;
            // Every pixel one of the icon's own colours, and the icon fills its place.
            QVERIFY2(icon.value("pure").toBool(), qPrintable(window));
            QCOMPARE(icon.value("drawn").toInt(), icon.value("slot").toInt());
        }
        QVERIFY(windowsWithIcon >= 2);

        // The top-level windows hand the window system every size the icon has; each is one of
        // the two images or a whole-pixel enlargement.
        const QIcon heart = resources::heartIcon();
        for (const QSize &size : heart.availableSizes()) {
            const QImage image = heart.pixmap(size, 1.0).toImage();
            QCOMPARE(image.size(), size);
            QVERIFY(isPure(image));
        }
    }

private:
    QJsonObject m_base;
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (app.arguments().contains("--measure"))
        return measure();
    GuardedTest<TestHighDpi> test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_highdpi.moc"
