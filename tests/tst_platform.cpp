// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// What the program does because of one Qt release or one desktop, decided without a window.
#include "support/guardedtest.h"

#include "platform/gnometitlebar.h"

#include <QHash>
#include <QTest>

#include <vector>

// Puts platform::platformOnGnomeWayland through a table of desktops, each row an environment and a
// command line, and compares the platform it returns. The test swaps the process's own variables
// for the row's, makes the call, puts the old values back and only then compares. What it expects
// for a row that goes through X depends on the Qt it is compiled against, as the preprocessor
// picks the comparison.
class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    // Where Qt has no title bar of GNOME's, a GNOME Wayland session runs the program through
    // XWayland, unless the user chose; elsewhere, and on later Qt, Qt chooses.
    void gnomeWaylandChoosesXWayland_data()
    {
        QTest::addColumn<QByteArrayList>("environment"); // NAME=value, unset where not named
        QTest::addColumn<QByteArrayList>("arguments");
        QTest::addColumn<bool>("throughX");
        const QByteArrayList gnome = {"XDG_CURRENT_DESKTOP=GNOME", "XDG_SESSION_TYPE=wayland",
                                      "WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"};
        QTest::newRow("GNOME on Wayland") << gnome << QByteArrayList() << true;
        // GNOME is the second name in a colon-separated list and no session type is given, so the
        // answer has to come from one entry of the list and from WAYLAND_DISPLAY.
        QTest::newRow("a desktop built on GNOME")
            << QByteArrayList{"XDG_CURRENT_DESKTOP=ubuntu:GNOME", "WAYLAND_DISPLAY=wayland-0",
                              "DISPLAY=:0"}
            << QByteArrayList() << true;
        QTest::newRow("the user's platform")
            << gnome + QByteArrayList{"QT_QPA_PLATFORM=wayland"} << QByteArrayList() << false;
        QTest::newRow("the user's -platform")
            << gnome << QByteArrayList{"-platform", "wayland"} << false;
        QTest::newRow("the user's --platform")
            << gnome << QByteArrayList{"--platform", "wayland"} << false;
        QTest::newRow("no X at hand")
            << QByteArrayList{"XDG_CURRENT_DESKTOP=GNOME", "WAYLAND_DISPLAY=wayland-0"}
            << QByteArrayList() << false;
        QTest::newRow("GNOME on X11")
            << QByteArrayList{"XDG_CURRENT_DESKTOP=GNOME", "XDG_SESSION_TYPE=x11", "DISPLAY=:0"}
            << QByteArrayList() << false;
        QTest::newRow("KDE on Wayland")
            << QByteArrayList{"XDG_CURRENT_DESKTOP=KDE", "XDG_SESSION_TYPE=wayland",
                              "WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"}
            << QByteArrayList() << false;
    }

    void gnomeWaylandChoosesXWayland()
    {
        QFETCH(QByteArrayList, environment);
        QFETCH(QByteArrayList, arguments);
        QFETCH(bool, throughX);
        // A variable that a row sets has to be named here too: one left out would be neither
        // cleared before the call nor put back after it, and would reach the next rows.
        const char *const names[] = {"QT_QPA_PLATFORM", "XDG_CURRENT_DESKTOP", "XDG_SESSION_TYPE",
                                     "WAYLAND_DISPLAY", "DISPLAY"};
        QHash<QByteArray, QByteArray> saved;
        for (const char *name : names) {
            if (qEnvironmentVariableIsSet(name))
                saved.insert(name, qgetenv(name));
            qunsetenv(name);
        }
        for (const QByteArray &setting : environment) {
            // Split at the first equals sign: in QT_QPA_PLATFORM=wayland it is at 15, so the name
            // is the first 15 bytes and the value starts at 16.
            const qsizetype equals = setting.indexOf('=');
            qputenv(setting.left(equals).constData(), setting.mid(equals + 1));
        }
        std::vector<const char *> argv{"rosequill"};
        for (const QByteArray &argument : arguments)
            argv.push_back(argument.constData());
        const QByteArray platform = platform::platformOnGnomeWayland(int(argv.size()), argv.data());
        // Before the comparison, since a failing QCOMPARE returns from the function at once and
        // would leave the row's environment to whatever runs next.
        for (const char *name : names) {
            qunsetenv(name);
            if (saved.contains(name))
                qputenv(name, saved.value(name));
        }
#if QT_VERSION < QT_VERSION_CHECK(6, 7, 0)
        QCOMPARE(platform, throughX ? QByteArray("xcb;wayland") : QByteArray());
#else
        // GNOME's own title bar: nothing to get round.
        Q_UNUSED(throughX);
        QCOMPARE(platform, QByteArray());
#endif
    }
};

ROSEQUILL_TEST_MAIN(TestPlatform)
#include "tst_platform.moc"
