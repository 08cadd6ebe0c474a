// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// The command line and the settings files: which addresses the windows get, in which order the
// sources count, and what ends the run before any window opens; first in the start routine's
// own function, then in the real program started without a display.
#include "support/guardedtest.h"

#include "app/commandline.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
const forms::Addresses kBuiltIn{QStringLiteral("https://built.example/store"),
                                QStringLiteral("https://built.example/")};
// Passes the store check as well as the stricter maker check, which is why one row of
// errors_data() can use it for both options.
const QString kStore = QStringLiteral("https://store.example/start");
const QString kUsageLine = QStringLiteral("Usage: rosequill [options]");
// The end of a refusal line, put behind the value and its origin. errors() compares whole lines,
// so a changed wording in the program has to be changed here to the letter.
const QString kStoreRefused = QStringLiteral(
    "is refused: the browser window opens only http:, https:, data: and about: addresses.");
const QString kMakerRefused =
    QStringLiteral("is refused: it must be a web address (http: or https:).");

// Stands for a directory at the place of a settings file.
const QByteArray kDirectory = QByteArrayLiteral("<directory>");

// The caller brings the line ends. The result holds at least the group header, so writeSettings()
// creates a file for it even where `lines` is empty.
QByteArray addressLines(const QByteArray &lines)
{
    return QByteArrayLiteral("[Addresses]\n") + lines;
}

// What a start ends with: -1 and no text where it goes on to open the windows.
int statusOf(const app::StartOptions &options)
{
    // -1 stays apart from the 0 of --version and --help and from app::kUsageExitStatus, so one
    // comparison tells going on, a normal end and an error from each other.
    return options.ending ? options.ending->status : -1;
}

QString outOf(const app::StartOptions &options)
{
    return options.ending ? options.ending->standardOutput : QString();
}

QString errorOf(const app::StartOptions &options)
{
    return options.ending ? options.ending->standardError : QString();
}

// Text without a line break comes back whole, and empty text gives a list with one empty string.
// The list form lets help() compare it with QStringList{kUsageLine}.
QStringList firstLine(const QString &text)
{
    return {text.section(QLatin1Char('\n'), 0, 0)};
}

// Every file and directory under `root`, with what each holds and when it last changed.
QStringList snapshot(const QString &root)
{
    // Two snapshots are equal when no path was added or removed, no time stamp moved and no file's
    // bytes changed. settingsFilesAreOnlyRead() takes one before and one after the starts.
    QStringList entries;
    // Hidden entries are listed as well, so that a dot file left behind would show up as a
    // difference.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // next() has to come first: fileInfo() describes the entry that the iterator has just
        // stepped onto.
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        QByteArray content;
        if (info.isFile()) {
            QFile file(path);
            // A directory, or a file that cannot be opened, keeps an empty hash; its entry then
            // consists of the path and the time.
            if (file.open(QIODevice::ReadOnly))
                content = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
        }
        // The three values go in with one arg() call, so a percent sign and digit inside a path
        // are not taken for a place to fill.
        entries << QStringLiteral("%1 %2 %3")
                       .arg(path, info.lastModified().toString(Qt::ISODateWithMs),
                            QString::fromLatin1(content.toHex()));
    }
    // QDirIterator promises no order, so two walks over the same tree could list it differently
    // without the sort.
    entries.sort();
    return entries;
}
} // namespace

// Qt Test calls a function's _data() once, then init(), the function and cleanup() for every row.
// A row thus gets a fresh temporary directory, and its settings files lie in "home", "system1" and
// "system2" below it. The function writes those files first and starts afterwards, because the
// paths come from the XDG variables that init() has set.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first init() overwrites the variables. A variable that is not set
    // comes back as a null array, which restore() later turns into unsetting it again.
    void initTestCase()
    {
        m_home = qgetenv("XDG_CONFIG_HOME");
        m_dirs = qgetenv("XDG_CONFIG_DIRS");
    }

    // The _data() functions run before this, while m_dir is still null, so they cannot call path()
    // or settingsFile(). That is why errors_data() writes %user and %system where a path belongs.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // A failure here keeps the test function from running, so no row works with paths in a
        // directory that does not exist.
        QVERIFY(m_dir->isValid());
        // The user's directory and two system ones, the first of which counts first.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path("home")));
        // The colon separates the directories of the list, and its order is the order of
        // precedence: system1 before system2.
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(path("system1") + ':' + path("system2")));
    }

    // Deleting the QTemporaryDir removes the files of the row, so the next one starts from an
    // empty tree. The variables go back to what initTestCase() found.
    void cleanup()
    {
        m_dir.reset();
        restore("XDG_CONFIG_HOME", m_home);
        restore("XDG_CONFIG_DIRS", m_dirs);
    }

    void settingsFilesFollowXdg_data()
    {
        QTest::addColumn<QByteArray>("home"); // empty: unset
        QTest::addColumn<QByteArray>("dirs");
        QTest::addColumn<QStringList>("files");
        const QString file = QStringLiteral("/rosequill/rosequill.conf");
        QTest::newRow("both set") << QByteArray("/u") << QByteArray("/s1:/s2")
                                  << QStringList{"/u" + file, "/s1" + file, "/s2" + file};
        // The byte arrays are null and not merely empty, because restore() unsets a variable for a
        // null value alone. The expected paths are the defaults of the XDG base directory
        // specification: .config in the home directory, and /etc/xdg.
        QTest::newRow("neither set")
            << QByteArray() << QByteArray()
            << QStringList{QDir::homePath() + "/.config" + file, "/etc/xdg" + file};
    }

    void settingsFilesFollowXdg()
    {
        QFETCH(QByteArray, home);
        QFETCH(QByteArray, dirs);
        QFETCH(QStringList, files);
        // restore() serves as a plain setter here, with the row's value in place of the saved one.
        // cleanup() puts the saved values back after the row.
        restore("XDG_CONFIG_HOME", home);
        restore("XDG_CONFIG_DIRS", dirs);
        // The list is compared with its order, the user's file first, as the sources are to count
        // in that order. None of these files has to exist.
        QCOMPARE(app::settingsFiles(), files);
    }

    void addresses_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("user"); // each file's text; empty: no file
        QTest::addColumn<QByteArray>("system1");
        QTest::addColumn<QByteArray>("system2");
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("maker");

        const QByteArray none;
        const QString userStore = QStringLiteral("https://user.example/store");
        const QString userMaker = QStringLiteral("https://user.example/");
        const QByteArray user =
            addressLines("Store=https://user.example/store\nMaker=https://user.example/\n");
        const QByteArray system =
            addressLines("Store=https://system.example/store\nMaker=https://system.example/\n");

        QTest::newRow("built in") << QStringList{} << none << none << none << kBuiltIn.store
                                  << kBuiltIn.maker;
        QTest::newRow("system file over built in")
            << QStringList{} << none << system << none << "https://system.example/store"
            << "https://system.example/";
        // Precedence holds for an address and not for a file: the first system file has Store
        // alone, so Maker still comes from the second, which has both.
        QTest::newRow("first system directory over the second")
            << QStringList{} << none << addressLines("Store=https://first.example/\n") << system
            << "https://first.example/"
            << "https://system.example/";
        QTest::newRow("user file over the system file")
            << QStringList{} << user << system << none << userStore << userMaker;
        QTest::newRow("command line over the user file")
            << QStringList{"--store-address", kStore, "--maker-address", "https://cli.example/"}
            << user << system << none << kStore << "https://cli.example/";
        // Three sources in one start: Maker from the command line, Store from the user's file, and
        // the system file, which has both, supplies nothing.
        QTest::newRow("each address on its own")
            << QStringList{"--maker-address", "https://cli.example/"}
            << addressLines("Store=https://user.example/store\n") << system << none << userStore
            << "https://cli.example/";
        // An empty store is a value and not a gap: it hides the system's Store. Maker is absent
        // from the user's file, which is a gap, so the system's counts.
        QTest::newRow("empty store in the user file over the system's")
            << QStringList{} << addressLines("Store=\n") << system << none << QString()
            << "https://system.example/";
        QTest::newRow("empty store on the command line over the files")
            << QStringList{"--store-address="} << user << none << none << QString() << userMaker;
        QTest::newRow("empty store as an argument of its own")
            << QStringList{"--store-address", ""} << user << none << none << QString() << userMaker;
        // A value is judged when it is the one that counts. The javascript: address is refused in
        // errors_data(), yet here the command line hides it and the start goes on.
        QTest::newRow("refused address in a file that the command line overrides")
            << QStringList{"--store-address", kStore} << addressLines("Store=javascript:alert(1)\n")
            << none << none << kStore << kBuiltIn.maker;
        // Keys count in the [Addresses] group alone; the same key under [General] leaves the
        // built-in store in place.
        QTest::newRow("address in another group")
            << QStringList{} << QByteArray("[General]\nStore=https://other.example/\n") << none
            << none << kBuiltIn.store << kBuiltIn.maker;
        QTest::newRow("unquoted commas in a file")
            << QStringList{} << addressLines("Store=https://user.example/?a=1,2,3\n") << none
            << none << "https://user.example/?a=1,2,3" << kBuiltIn.maker;
        // In an INI file read by QSettings an unquoted semicolon starts a comment, so the quotes
        // are needed to keep ";b" in the address.
        QTest::newRow("quoted semicolon in a file")
            << QStringList{} << addressLines("Store=\"https://user.example/a;b\"\n") << none << none
            << "https://user.example/a;b" << kBuiltIn.maker;
        // Blanks are cut off on both ways in, from the file and from the command line.
        QTest::newRow("blanks around the values")
            << QStringList{"--maker-address", "  https://cli.example/ "}
            << addressLines("Store =   https://user.example/store  \n") << none << none << userStore
            << "https://cli.example/";
        // The text comes through as typed, with no scheme put in front. The check has to let it
        // pass all the same, although "/etc/passwd", which has no scheme either, is refused in
        // errors_data().
        QTest::newRow("addresses without a scheme, as the address box takes them")
            << QStringList{"--store-address", "127.0.0.1:8080/store", "--maker-address",
                           "www.example.org"}
            << none << none << none << "127.0.0.1:8080/store"
            << "www.example.org";
        QTest::newRow("a data page as store")
            << QStringList{} << addressLines("Store=\"data:text/html,<p>Shop\"\n") << none << none
            << "data:text/html,<p>Shop" << kBuiltIn.maker;
        QTest::newRow("the blank page as store")
            << QStringList{"--store-address", "about:blank"} << none << none << none
            << "about:blank" << kBuiltIn.maker;
        // The word behind the single dash has to be read as one long name and not as a row of
        // one-letter options.
        QTest::newRow("options behind one dash")
            << QStringList{"-store-address", kStore, "-maker-address", "https://cli.example/"}
            << none << none << none << kStore << "https://cli.example/";
        QTest::newRow("the last of a repeated option")
            << QStringList{"--store-address", "https://a.example/", "--store-address", kStore}
            << none << none << none << kStore << kBuiltIn.maker;
    }

    void addresses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, user);
        QFETCH(QByteArray, system1);
        QFETCH(QByteArray, system2);
        QFETCH(QString, store);
        QFETCH(QString, maker);
        writeSettings("home", user);
        writeSettings("system1", system1);
        writeSettings("system2", system2);

        // Starts after the three files are in place, since startOptions() reads them during this
        // call.
        const app::StartOptions options = start(arguments);
        // Compared before `ending` is looked at, so that a failing row prints the message of the
        // refused start and not just that there was one.
        QCOMPARE(errorOf(options), QString());
        QCOMPARE(outOf(options), QString());
        QVERIFY(!options.ending);
        QCOMPARE(options.addresses.store, store);
        QCOMPARE(options.addresses.maker, maker);
    }

    // Left for QApplication, which takes them out itself.
    void qtOptionsAreNoErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("store");
        // Comes after Qt's options in the rows, so the expected store also proves that an unknown
        // option and its value do not stop the reading of what follows.
        const QStringList ours{"--store-address", kStore};
        QTest::newRow("-platform") << (QStringList{"-platform", "offscreen"} + ours) << kStore;
        QTest::newRow("--platform") << (QStringList{"--platform", "offscreen"} + ours) << kStore;
        QTest::newRow("-style") << (QStringList{"-style", "fusion"} + ours) << kStore;
        QTest::newRow("-style=") << (QStringList{"-style=fusion"} + ours) << kStore;
        QTest::newRow("-stylesheet") << (QStringList{"-stylesheet", "a.qss"} + ours) << kStore;
        QTest::newRow("-reverse") << (QStringList{"-reverse"} + ours) << kStore;
        QTest::newRow("-qwindowgeometry")
            << (QStringList{"-qwindowgeometry", "640x480+0+0"} + ours) << kStore;
        QTest::newRow("-qwindowtitle, -qwindowicon")
            << (QStringList{"-qwindowtitle", "Quiz", "-qwindowicon", "heart"} + ours) << kStore;
        QTest::newRow("-platformtheme, -platformpluginpath, -plugin")
            << (QStringList{"-platformtheme", "gtk3", "-platformpluginpath", "/p", "-plugin",
                            "evdevtouch"} +
                ours)
            << kStore;
        QTest::newRow("-session, -widgetcount, -testability")
            << (QStringList{"-session", "id", "-widgetcount", "-testability"} + ours) << kStore;
        QTest::newRow("-qmljsdebugger=")
            << (QStringList{"-qmljsdebugger=port:1234"} + ours) << kStore;
        QTest::newRow("X11's -display, -geometry, -title, -name, -visual, -nograb")
            << (QStringList{"-display", ":1", "-geometry", "10x10", "-title", "t", "-name", "n",
                            "-visual", "33", "-nograb"} +
                ours)
            << kStore;
        // What follows "--" is a plain argument, even with a dash in front. At this stage it is no
        // error; optionsLeftOver() is the one that objects to arguments.
        QTest::newRow("after --") << (QStringList{"--store-address", kStore, "--", "-style"})
                                  << kStore;
    }

    void qtOptionsAreNoErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, store);
        const app::StartOptions options = start(arguments);
        QCOMPARE(errorOf(options), QString());
        QVERIFY(!options.ending);
        QCOMPARE(options.addresses.store, store);
    }

    void version_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("user");
        QTest::newRow("--version") << QStringList{"--version"} << QByteArray();
        QTest::newRow("-v") << QStringList{"-v"} << QByteArray();
        QTest::newRow("with a refused address")
            << QStringList{"--store-address", "file:///x", "-v"} << QByteArray();
        // A directory in the file's place cannot be read as settings, which is an error in
        // errors_data() but must not keep the version from being shown.
        QTest::newRow("with a broken settings file") << QStringList{"-v"} << kDirectory;
        QTest::newRow("with --help") << QStringList{"--help", "--version"} << QByteArray();
        // Perhaps one of Qt's: only the application can tell, and --version needs none.
        QTest::newRow("with an option that is not ours")
            << QStringList{"--bogus", "--version"} << QByteArray();
    }

    void version()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, user);
        writeSettings("home", user);
        const app::StartOptions options = start(arguments);
        QCOMPARE(statusOf(options), 0);
        QCOMPARE(outOf(options), QStringLiteral("Rosequill 1.00\n"));
        QCOMPARE(errorOf(options), QString());
    }

    void help_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("notShown");
        const QStringList ours{"--store-address <URL>", "--maker-address <URL>", "[Addresses]"};
        // Qt's own options are not known before the application exists, so the help made here must
        // not list them. program_data() expects two of them from --help-all, which runs with an
        // application.
        const QStringList qts{"--platform <name>", "--style <style>", "--display <display>"};
        QTest::newRow("--help") << QStringList{"--help"} << QByteArray() << ours << qts;
        QTest::newRow("-h") << QStringList{"-h"} << QByteArray() << ours << qts;
        QTest::newRow("with a refused address")
            << QStringList{"-h", "--maker-address", ""} << QByteArray() << ours << qts;
        // The group header lacks its closing bracket, so the file is no INI file. Help has to work
        // just then, as it tells where the files are.
        QTest::newRow("with a broken settings file")
            << QStringList{"-h"} << QByteArray("[Addresses") << ours << qts;
    }

    void help()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, user);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, notShown);
        writeSettings("home", user);
        const app::StartOptions options = start(arguments);
        QCOMPARE(statusOf(options), 0);
        QCOMPARE(errorOf(options), QString());
        const QString text = outOf(options);
        QCOMPARE(firstLine(text), QStringList{kUsageLine});
        // Where the settings are read, the user's file first.
        QVERIFY2(text.indexOf(settingsFile("home")) >= 0, qPrintable(text));
        // Needs the check before it: indexOf() gives -1 for a path that is missing, and -1 would
        // count as standing before the system file's.
        QVERIFY(text.indexOf(settingsFile("home")) < text.indexOf(settingsFile("system1")));
        for (const QString &option : shown)
            QVERIFY2(text.contains(option), qPrintable(option));
        for (const QString &option : notShown)
            QVERIFY2(!text.contains(option), qPrintable(option));
    }

    void errors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QByteArray>("system");
        // The first line; %user and %system stand for the files' paths.
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("usage"); // the usage follows the line

        const QByteArray none;
        // The usage is expected where the command line itself is malformed, as with a missing
        // value. A well-formed option with a refused address, or a bad settings file, gets its one
        // line alone.
        QTest::newRow("missing store address")
            << QStringList{"--store-address"} << none << none
            << "Rosequill: Missing value after '--store-address'." << true;
        QTest::newRow("missing maker address")
            << QStringList{"--store-address", kStore, "--maker-address"} << none << none
            << "Rosequill: Missing value after '--maker-address'." << true;
        QTest::newRow("missing store address behind an option that is not ours")
            << QStringList{"-bogus", "--store-address"} << none << none
            << "Rosequill: Missing value after '--store-address'." << true;
        // Without the application's list of its options, the argument after one of Qt's is
        // read as ours when it names one of ours.
        QTest::newRow("one of ours as a Qt option's value")
            << QStringList{"-qwindowtitle", "--store-address"} << none << none
            << "Rosequill: Missing value after '--store-address'." << true;

        // Builds the whole line for a refused store. `origin` is the option's name or "Store= in
        // %user"; the placeholder passes through here and is filled in by errors().
        const auto refusedStore = [this](const QString &value, const QString &origin) {
            return QStringLiteral("Rosequill: the store address \"%1\" (from %2) ")
                       .arg(value, origin) +
                   kStoreRefused;
        };
        // Refused forms of several kinds: other schemes, a local path, http: without a host and
        // plain words. The value goes into the row's name, which keeps the names apart.
        for (const char *value :
             {"javascript:alert(1)", "file:///etc/passwd", "/etc/passwd", "mailto:love@example.org",
              "ftp://example.org/", "http://", "not an address"}) {
            QTest::addRow("store %s on the command line", value)
                << QStringList{"--store-address", value} << none << none
                << refusedStore(value, "--store-address") << false;
        }
        QTest::newRow("store in the user file")
            << QStringList{} << addressLines("Store=file:///etc/passwd\n") << none
            << refusedStore("file:///etc/passwd", "Store= in %user") << false;
        QTest::newRow("store in a system file")
            << QStringList{} << none << addressLines("Store=javascript:void(0)\n")
            << refusedStore("javascript:void(0)", "Store= in %system") << false;
        // The line break, byte 0x0a, is to be printed as the four characters \x0a, and the "b"
        // behind it is the letter from the value. Printed raw, it would split the message in two,
        // and errors() expects a single line.
        QTest::newRow("store with a line break, shown on one line")
            << QStringList{"--store-address", "javascript:a\nb"} << none << none
            << refusedStore("javascript:a\\x0ab", "--store-address") << false;

        const auto refusedMaker = [](const QString &value, const QString &origin) {
            return QStringLiteral("Rosequill: the maker address \"%1\" (from %2) ")
                       .arg(value, origin) +
                   kMakerRefused;
        };
        // The maker check is narrower than the store's: data: and about:blank pass as a store in
        // addresses_data() and are refused here.
        for (const char *value :
             {"javascript:alert(1)", "file:///home", "data:text/plain,Hi", "about:blank"}) {
            QTest::addRow("maker %s on the command line", value)
                << QStringList{"--maker-address", value} << none << none
                << refusedMaker(value, "--maker-address") << false;
        }
        QTest::newRow("maker in the user file")
            << QStringList{} << addressLines("Maker=javascript:alert(1)\n") << none
            << refusedMaker("javascript:alert(1)", "Maker= in %user") << false;
        // The blank is cut off first and leaves an empty value. An empty store lets the start go
        // on, while an empty maker ends it.
        QTest::newRow("empty maker on the command line")
            << QStringList{"--maker-address", " "} << none << none
            << "Rosequill: the maker address (from --maker-address) is empty: the intro window "
               "shows it."
            << false;
        QTest::newRow("empty maker in a system file")
            << QStringList{} << none << addressLines("Maker=\n")
            << "Rosequill: the maker address (from Maker= in %system) is empty: the intro "
               "window shows it."
            << false;

        QTest::newRow("settings file that is no INI file")
            << QStringList{} << QByteArray("[Addresses\nStore=https://a.example/\n") << none
            << "Rosequill: the settings file %user is no INI file." << false;
        // Bytes that QSettings reads as no setting at all: the file would seem ignored.
        QByteArray random;
        // A fixed start value gives the same 512 bytes in every run. The product wraps at 32 bits:
        // the first step makes 3554416254, whose top byte is 211. The top byte is taken because
        // the low bits of such a generator repeat after a few steps.
        for (quint32 x = 12345; random.size() < 512;) {
            x = x * 1103515245u + 12345u;
            random += char(x >> 24);
        }
        QTest::newRow("settings file of random bytes")
            << QStringList{} << random << none << "Rosequill: the settings file %user is not text."
            << false;
        // The length is given because the text would otherwise end at the NUL: 24 characters up to
        // the last slash, then the NUL and the line break, 26 in all.
        QTest::newRow("settings file with a NUL")
            << QStringList{} << addressLines(QByteArray("Store=https://a.example/\0\n", 26)) << none
            << "Rosequill: the settings file %user is not text." << false;
        // The byte 0xe9 opens a sequence of three bytes in UTF-8, and the full stop behind it
        // cannot continue one. The error names the system file, since that is where this row puts
        // the text.
        QTest::newRow("settings file that is no UTF-8")
            << QStringList{} << none << addressLines("Store=https://caf\xe9.example/\n")
            << "Rosequill: the settings file %system is not text." << false;
        QTest::newRow("settings file with a control character")
            << QStringList{} << addressLines("Store=https://a.example/\x1b[2J\n") << none
            << "Rosequill: the settings file %user is not text." << false;
        QTest::newRow("settings file that is a directory")
            << QStringList{} << none << kDirectory
            << "Rosequill: cannot read the settings file %system." << false;
        // QSettings turns a value of the form @Rect(...) into a rectangle and not a string, so the
        // key is there but holds no address.
        QTest::newRow("settings value that is no text")
            << QStringList{} << addressLines("Store=@Rect(1 2 3 4)\n") << none
            << "Rosequill: Store in [Addresses] of %user is no address." << false;
        // No address would be taken from the file, yet it still ends the start. That differs from
        // a refused address in a sound file, which does no harm once the command line hides it.
        QTest::newRow("broken settings file under a command line that sets both")
            << QStringList{"--store-address", kStore, "--maker-address", kStore} << none
            << QByteArray("[Addresses") << "Rosequill: the settings file %system is no INI file."
            << false;
    }

    void errors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, user);
        QFETCH(QByteArray, system);
        QFETCH(QString, error);
        QFETCH(bool, usage);
        writeSettings("home", user);
        writeSettings("system1", system);
        // The placeholders can be filled in now that init() has made the directory. `error` is the
        // row's value copied by QFETCH, so changing it leaves the table alone.
        error.replace("%user", settingsFile("home")).replace("%system", settingsFile("system1"));

        const app::StartOptions options = start(arguments);
        QCOMPARE(statusOf(options), app::kUsageExitStatus);
        QCOMPARE(outOf(options), QString());
        // The text ends with a line break, so the split leaves an empty last element. A message of
        // one line gives exactly two elements.
        const QStringList lines = errorOf(options).split(QLatin1Char('\n'));
        QCOMPARE(lines.first(), error);
        if (usage) {
            // value(1) gives an empty string where there is no second line, so a missing usage
            // fails the comparison instead of stopping the program at a bad index.
            QCOMPARE(lines.value(1), kUsageLine);
            QVERIFY(errorOf(options).contains("--store-address <URL>"));
        } else {
            QCOMPARE(lines, (QStringList{error, QString()})); // that line alone
        }
    }

    // What the application leaves of the command line once it took out its own options.
    void optionsLeftOver_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error"); // the first line on stderr; empty: the run goes on
        QTest::newRow("nothing") << QStringList{} << QString();
        // The program's own options are still among the arguments at this stage and must not be
        // reported as unknown.
        QTest::newRow("ours") << QStringList{"--store-address", kStore, "-maker-address=" + kStore}
                              << QString();
        QTest::newRow("unknown option")
            << QStringList{"--bogus"} << QStringLiteral("Rosequill: Unknown option 'bogus'.");
        // The message has to name the whole word. Read as one-letter options, "-bogus" would be
        // reported as 'b' or another single letter.
        QTest::newRow("unknown word behind one dash")
            << QStringList{"-bogus"} << QStringLiteral("Rosequill: Unknown option 'bogus'.");
        QTest::newRow("unknown letter")
            << QStringList{"-x"} << QStringLiteral("Rosequill: Unknown option 'x'.");
        QTest::newRow("a Qt option that the application did not take, its value missing")
            << QStringList{"-style"} << QStringLiteral("Rosequill: Unknown option 'style'.");
        QTest::newRow("an argument that is no option")
            << QStringList{"quiz"} << QStringLiteral("Rosequill: Unexpected argument 'quiz'.");
    }

    void optionsLeftOver()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        // The first element is the program's name and is not judged as an argument. The settings
        // paths go in for the usage text, checked at the end of the test; none of the files exists
        // here.
        const std::optional<app::Ending> ending = app::optionsLeftOver(
            QStringList{"/usr/games/rosequill"} + arguments, app::settingsFiles());
        if (error.isEmpty()) {
            QVERIFY(!ending);
            return;
        }
        QVERIFY(ending);
        QCOMPARE(ending->status, app::kUsageExitStatus);
        QCOMPARE(ending->standardOutput, QString());
        const QStringList lines = ending->standardError.split(QLatin1Char('\n'));
        QCOMPARE(lines.first(), error);
        QCOMPARE(lines.value(1), kUsageLine);
        QVERIFY(ending->standardError.contains(settingsFile("home")));
    }

    void builtInAddresses_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("maker");
        QTest::addColumn<QString>("error"); // empty: none
        // The built-in addresses follow the same rules as the other sources: the store may be
        // empty, the maker may not.
        QTest::newRow("empty store") << QString() << kBuiltIn.maker << QString();
        QTest::newRow("refused store")
            << "file:///srv/shop" << kBuiltIn.maker
            << "Rosequill: the store address \"file:///srv/shop\" (from the build-time default) " +
                   kStoreRefused;
        QTest::newRow("empty maker")
            << kBuiltIn.store << QString()
            << "Rosequill: the maker address (from the build-time default) is empty: the intro "
               "window shows it.";
    }

    void builtInAddresses()
    {
        QFETCH(QString, store);
        QFETCH(QString, maker);
        QFETCH(QString, error);
        // Calls startOptions() directly because start() would hand over kBuiltIn. No file is
        // written and no option given, so the row's own pair is what counts.
        const app::StartOptions options =
            app::startOptions({"rosequill"}, app::settingsFiles(), {store, maker});
        // The complete text is compared, one line and its break, so a usage text behind the
        // message would fail as well.
        QCOMPARE(errorOf(options), error.isEmpty() ? QString() : error + '\n');
        QCOMPARE(statusOf(options), error.isEmpty() ? -1 : app::kUsageExitStatus);
        if (error.isEmpty())
            QCOMPARE(options.addresses.store, store);
    }

    // Reading them creates nothing, changes nothing and leaves no lock file behind.
    void settingsFilesAreOnlyRead()
    {
        writeSettings("home", addressLines("Store=https://user.example/\n"));
        // This store is refused, so the starts below without a store of their own take the error
        // path, while the one with --store-address gets past it and takes the maker from here.
        writeSettings("system1", addressLines("Store=javascript:x\nMaker=https://system.example/"));
        // The directory is there but has no settings file in it, so a file created while looking
        // for one would show in the second snapshot.
        QVERIFY(QDir().mkpath(path("system2")));
        // Taken after the last write of the test itself; from here on any difference comes from
        // the starts.
        const QStringList before = snapshot(m_dir->path());
        // A user who has no configuration directory at all.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path("nothing")));

        // Covers a refused store, a start that goes on, the help, and an unknown option. The
        // results are dropped, since it is the traces on disk that matter.
        for (const QStringList &arguments : {QStringList{}, QStringList{"--store-address", kStore},
                                             QStringList{"--help"}, QStringList{"--bogus"}}) {
            start(arguments);
        }
        // Back to the directory with a file in it, so that the user's file is read too. The store
        // it yields proves that it was opened before the second snapshot is taken.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path("home")));
        QCOMPARE(start({}).addresses.store, QStringLiteral("https://user.example/"));

        QCOMPARE(snapshot(m_dir->path()), before);
        QVERIFY(!QFileInfo::exists(path("nothing")));
    }

    // The program itself, with no display to open a window on.

    void program_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<int>("status");
        // program() puts \A in front of the pattern. "$" alone therefore leaves no room for text
        // on that stream, and a pattern without a closing "$" allows more to follow, such as the
        // rest of the usage.
        QTest::addColumn<QString>("out"); // patterns, matched from the start
        QTest::addColumn<QString>("error");

        QTest::newRow("--version")
            << QStringList{"--version"} << QByteArray() << 0 << "Rosequill 1\\.00\\n$"
            << "$";
        QTest::newRow("--help") << QStringList{"--help"} << QByteArray() << 0
                                << "Usage: rosequill \\[options\\]\\n"
                                << "$";
        // Only the application can tell an option of Qt's from one that is no option at all, and
        // the application needs a screen: the offscreen platform gives it one.
        QTest::newRow("unknown option")
            << QStringList{"-platform", "offscreen", "--bogus"} << QByteArray() << 2 << "$"
            << "Rosequill: Unknown option 'bogus'\\.\\nUsage: rosequill \\[options\\]\\n";
        QTest::newRow("an argument that is no option")
            << QStringList{"quiz", "-platform", "offscreen"} << QByteArray() << 2 << "$"
            << "Rosequill: Unexpected argument 'quiz'\\.\\nUsage: rosequill \\[options\\]\\n";
        // [^\0]* stands for any text across lines, because a dot does not match a line break here.
        // The parts must come in this order: the settings section, the program's own option, then
        // Qt's. Before "rosequill" the usage line may have a path.
        QTest::newRow("--help-all: Qt's options too, as the application has them")
            << QStringList{"-platform", "offscreen", "--help-all"} << QByteArray() << 0
            << "Usage: [^\\n]*rosequill \\[options\\]\\n[^\\0]*\\[Addresses\\][^\\0]*"
               "--store-address <URL>[^\\0]*--platform <[^\\0]*--qwindowtitle <title>"
            << "$";
        // No platform is given and there is no display, so status 2 with this message shows that
        // the run ended before an application was needed.
        QTest::newRow("missing value")
            << QStringList{"-style", "fusion", "--store-address"} << QByteArray() << 2 << "$"
            << "Rosequill: Missing value after '--store-address'\\.\\nUsage: rosequill";
        QTest::newRow("refused store on the command line")
            << QStringList{"--store-address", "javascript:alert(1)"} << QByteArray() << 2 << "$"
            << "Rosequill: the store address \"javascript:alert\\(1\\)\" \\(from "
               "--store-address\\) is refused: [^\\n]*\\n$";
        // The literal is split after \x7f because the E is a hexadecimal digit and would be read
        // as part of the escape. Length 11 covers the ten bytes written and the NUL that closes
        // the literal.
        QTest::newRow("a user's settings file that is not text")
            << QStringList{} << QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0", 11) << 2 << "$"
            << "Rosequill: the settings file [^\n]*/home/rosequill/rosequill.conf is not "
               "text\.\n$";
        QTest::newRow("refused maker in the user's settings file")
            << QStringList{} << addressLines("Maker=file:///etc/hostname\n") << 2 << "$"
            << "Rosequill: the maker address \"file:///etc/hostname\" \\(from Maker= in "
               "[^)]*/home/rosequill/rosequill.conf\\) is refused: [^\\n]*\\n$";
    }

    void program()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, user);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, error);
        writeSettings("home", user);

        QProcess program;
        program.setProcessEnvironment(withoutDisplay());
        // ROSEQUILL_PROGRAM has to be defined by the build as a string literal, since
        // QStringLiteral accepts nothing else.
        program.start(QStringLiteral(ROSEQUILL_PROGRAM), arguments);
        // Thirty seconds at most. A run that opened a window instead of ending would fail here and
        // not hang the test.
        QVERIFY(program.waitForFinished(30000));
        // Checked before exitCode(), whose value means something only after a normal exit.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        const QString stdOut = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString stdErr = QString::fromLocal8Bit(program.readAllStandardError());
        // The texts are compared before the exit code, so that a failing row prints what the
        // program said.
        QVERIFY2(QRegularExpression("\\A" + out).match(stdOut).hasMatch(), qPrintable(stdOut));
        QVERIFY2(QRegularExpression("\\A" + error).match(stdErr).hasMatch(), qPrintable(stdErr));
        QCOMPARE(program.exitCode(), status);
    }

    // -platform gives it a screen where there is no display, and -style reaches QApplication,
    // which names a style it does not know.
    void programHandsQtItsOptions()
    {
        QProcess program;
        program.setProcessEnvironment(withoutDisplay());
        program.start(QStringLiteral(ROSEQUILL_PROGRAM),
                      {"-platform", "offscreen", "-style", "nosuchstyle", "--store-address", ""});
        QVERIFY(program.waitForStarted());
        QByteArray error;
        // The condition is evaluated again and again, and readAllStandardError() hands over just
        // the bytes that arrived since the last call. They are added up because the message may
        // come in pieces.
        QTRY_VERIFY_WITH_TIMEOUT((error += program.readAllStandardError())
                                     .contains("invalid style override 'nosuchstyle'"),
                                 30000);
        QCOMPARE(program.state(), QProcess::Running); // the intro window is up
        // With its window open the program does not end by itself. Waiting for it afterwards keeps
        // cleanup() from removing the directory its environment points to while it still runs.
        program.kill();
        program.waitForFinished();
    }

private:
    // Gives a name below the row's directory and creates nothing. It needs m_dir, so it can be
    // used from init() up to the reset in cleanup().
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QString settingsFile(const QString &directory) const
    {
        return path(directory) + QStringLiteral("/rosequill/rosequill.conf");
    }

    void writeSettings(const QString &directory, const QByteArray &text) const
    {
        // Empty text means no file at all, so a row cannot ask for a file of zero bytes through
        // this function.
        if (text.isEmpty())
            return;
        const QString file = settingsFile(directory);
        if (text == kDirectory) {
            // Creates the settings path itself as a directory, so something exists under the right
            // name that cannot be read as a file.
            QVERIFY(QDir().mkpath(file));
            return;
        }
        // QFile does not create missing directories, so the "rosequill" directory has to be made
        // first. The file is closed, and its content written out, when `out` goes out of scope.
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(text);
    }

    // Takes the settings paths from app::settingsFiles() at the time of the call, so a changed
    // XDG_CONFIG_HOME has its effect on the next start. The path in front stands at the place of
    // the program's name.
    static app::StartOptions start(const QStringList &arguments)
    {
        return app::startOptions(QStringList{"/usr/games/rosequill"} + arguments,
                                 app::settingsFiles(), kBuiltIn);
    }

    static void restore(const char *name, const QByteArray &value)
    {
        // Null and empty differ: null means the variable was not set and removes it, while an
        // empty value that is not null is set as such.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    // The child gets a copy of the test's environment, and the test's own stays as it is.
    // QT_QPA_PLATFORM goes as well, because a test run with it set would otherwise hand the
    // program a platform that the row did not ask for.
    QProcessEnvironment withoutDisplay() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        environment.insert("XDG_CONFIG_HOME", path("home"));
        // system1 alone, to which program_data() writes nothing, so the real system directories of
        // the machine cannot influence the result.
        environment.insert("XDG_CONFIG_DIRS", path("system1"));
        return environment;
    }

    // The values from before the tests, null where the variable was not set; written once in
    // initTestCase() and read by cleanup().
    QByteArray m_home;
    QByteArray m_dirs;
    // Owns the row's directory on disk: init() makes a new one, and the reset in cleanup() deletes
    // it with all it holds. Null between rows and while the _data() functions run.
    std::unique_ptr<QTemporaryDir> m_dir;
};

ROSEQUILL_TEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
