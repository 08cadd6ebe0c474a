// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "commandline.h"

#include "resources/version.h"
#include "toolkit/address.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <QVariant>

namespace rq {
namespace {

const QString kStoreOption = QStringLiteral("store-address");
const QString kMakerOption = QStringLiteral("maker-address");
const QString kGroup = QStringLiteral("Addresses");
const QString kStoreKey = QStringLiteral("Store");
const QString kMakerKey = QStringLiteral("Maker");

// The options that QApplication takes out of the command line itself (Qt 6.4: QCoreApplication,
// QGuiApplication, QApplication and the X11 platform plugin). The command line is read before
// QApplication exists, so they must be known here, each taking a value where Qt takes one.
struct QtOption
{
    const char *name;
    const char *value; // null: a switch
    const char *description;
};

constexpr QtOption kQtOptions[] = {
    {"platform", "name", "Platform plugin to run on: xcb, wayland, offscreen, ..."},
    {"platformpluginpath", "path", "Directory to load platform plugins from."},
    {"platformtheme", "name", "Platform theme to use."},
    {"plugin", "name", "Input plugin to load as well."},
    {"qwindowgeometry", "geometry", "Geometry of the first window, as 640x480+0+0."},
    {"qwindowicon", "icon", "Icon of the windows."},
    {"qwindowtitle", "title", "Title of the first window."},
    {"reverse", nullptr, "Lays the windows out from right to left."},
    {"session", "id", "Session to restore."},
    {"style", "style", "Widget style: Fusion, Windows, ..."},
    {"stylesheet", "file", "Style sheet for every window."},
    {"widgetcount", nullptr, "Prints at the end how many widgets were left."},
    {"testability", nullptr, "Loads the testability plugin."},
    {"qmljsdebugger", "options", "Options of the QML debugger."},
    {"qdebug", nullptr, nullptr}, // obsolete, still taken out
    {"qdevel", nullptr, nullptr},
    {"display", "display", "X display to use (X11)."},
    {"geometry", "geometry", "Same as --qwindowgeometry (X11)."},
    {"title", "title", "Same as --qwindowtitle (X11)."},
    {"icon", "icon", "Same as --qwindowicon (X11)."},
    {"name", "name", "Application name for X resources (X11)."},
    {"visual", "id", "X visual to use (X11)."},
    {"nograb", nullptr, "Never grabs the mouse or the keyboard (X11)."},
    {"dograb", nullptr, "Grabs them even under a debugger (X11)."},
};

// A value and where it came from, for a message that points there.
struct Setting
{
    QString text;
    QString origin;
};

QString productName()
{
    return QString::fromLatin1(version::kProductName);
}

void addOptions(QCommandLineParser &parser, bool showQtOptions)
{
    // Qt's options are single words behind one dash (-style); so may ours be.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "A light-hearted quiz about romance, and a browser window that opens a gift store."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({kStoreOption,
                      QStringLiteral("Start page of the gift store that the browser window opens; "
                                     "empty: it opens none."),
                      QStringLiteral("URL")});
    parser.addOption({kMakerOption,
                      QStringLiteral("The maker's web address, shown on the intro window."),
                      QStringLiteral("URL")});
    for (const QtOption &qt : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name),
                                  QString::fromLatin1(qt.description ? qt.description : ""),
                                  QString::fromLatin1(qt.value ? qt.value : ""));
        if (!showQtOptions || !qt.description)
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

QString usage(const QCommandLineParser &parser, const QString &program, const QStringList &files)
{
    // Qt names the running application's file in the first line, or a placeholder while there
    // is no application object yet, as here: the name the program was started by instead.
    QString text = parser.helpText();
    text.replace(0, text.indexOf(QLatin1Char('\n')),
                 QStringLiteral("Usage: %1 [options]").arg(program));
    text +=
        QStringLiteral("\nSettings files, only read, for what the command line leaves unset (the "
                       "first file\nthat sets an address wins):\n");
    for (const QString &file : files)
        text += QStringLiteral("  %1\n").arg(file);
    text += QStringLiteral("with the lines\n  [%1]\n  %2=URL\n  %3=URL\n")
                .arg(kGroup, kStoreKey, kMakerKey);
    return text;
}

// The text quoted on one line, whatever it holds.
QString quoted(const QString &text)
{
    QString shown;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

// What a settings file holds for a key, or nothing where that is no text. An unquoted comma
// splits an INI value into a list; an address may hold commas.
std::optional<QString> settingText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return value.toString();
    case QMetaType::QStringList:
        return value.toStringList().join(QLatin1Char(','));
    default:
        return std::nullopt;
    }
}

// Reads the file's addresses over `store` and `maker` where it names them. Returns the problem
// with the file, or an empty string.
QString readSettingsFile(const QString &file, Setting &store, Setting &maker)
{
    // Only read: a missing file is never created, nor is its directory.
    if (!QFileInfo::exists(file))
        return {};
    QSettings settings(file, QSettings::IniFormat);
    if (settings.status() == QSettings::AccessError)
        return QStringLiteral("cannot read the settings file %1.").arg(file);
    if (settings.status() == QSettings::FormatError)
        return QStringLiteral("the settings file %1 is no INI file.").arg(file);
    settings.beginGroup(kGroup);
    for (auto [key, setting] : {std::pair{kStoreKey, &store}, std::pair{kMakerKey, &maker}}) {
        if (!settings.contains(key))
            continue;
        const std::optional<QString> text = settingText(settings.value(key));
        if (!text)
            return QStringLiteral("%1 in [%2] of %3 is no address.").arg(key, kGroup, file);
        *setting = {text->trimmed(), QStringLiteral("%1= in %2").arg(key, file)};
    }
    return {};
}

// The store is anything the address box opens, or nothing.
QString storeProblem(const Setting &store)
{
    if (store.text.isEmpty() || tk::typedAddress(store.text).isValid())
        return {};
    return QStringLiteral("the store address %1 (from %2) is refused: the browser window opens "
                          "only http:, https:, data: and about: addresses.")
        .arg(quoted(store.text), store.origin);
}

// The maker's address is shown as the maker's web address, and is the address box's text when
// there is no store: a web page, never empty.
QString makerProblem(const Setting &maker)
{
    if (maker.text.isEmpty())
        return QStringLiteral("the maker address (from %1) is empty: the intro window shows it.")
            .arg(maker.origin);
    const QString scheme = tk::typedAddress(maker.text).scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return {};
    return QStringLiteral("the maker address %1 (from %2) is refused: it must be a web address "
                          "(http: or https:).")
        .arg(quoted(maker.text), maker.origin);
}

} // namespace

QStringList settingsFiles()
{
    QStringList files;
    for (const QString &directory :
         QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        files << directory + QStringLiteral("/rosequill/rosequill.conf");
    files.removeDuplicates();
    return files;
}

StartOptions startOptions(const QStringList &arguments, const QStringList &files,
                          const Addresses &builtIn)
{
    StartOptions result;
    const QString program =
        arguments.isEmpty() ? QStringLiteral("rosequill") : QFileInfo(arguments.first()).fileName();
    QCommandLineParser parser;
    addOptions(parser, false);
    const auto end = [&result](int status, const QString &out, const QString &error) {
        result.exitStatus = status;
        result.standardOutput = out;
        result.standardError =
            error.isEmpty() ? QString() : productName() + QStringLiteral(": ") + error;
        return result;
    };

    if (!parser.parse(arguments))
        return end(kUsageExitStatus, {}, parser.errorText() + '\n' + usage(parser, program, files));
    if (!parser.positionalArguments().isEmpty()) {
        const QString error =
            QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first());
        return end(kUsageExitStatus, {}, error + '\n' + usage(parser, program, files));
    }
    // In Qt's order, and whatever the settings files say.
    if (parser.isSet(QStringLiteral("version")))
        return end(0, productName() + ' ' + QString::fromLatin1(version::kVersionText) + '\n', {});
    if (parser.isSet(QStringLiteral("help")))
        return end(0, usage(parser, program, files), {});
    if (parser.isSet(QStringLiteral("help-all"))) {
        QCommandLineParser all;
        addOptions(all, true);
        return end(0, usage(all, program, files), {});
    }

    Setting store{builtIn.store, QStringLiteral("the build-time default")};
    Setting maker{builtIn.maker, QStringLiteral("the build-time default")};
    // The least important first, each read over the last.
    for (auto file = files.crbegin(); file != files.crend(); ++file) {
        if (const QString problem = readSettingsFile(*file, store, maker); !problem.isEmpty())
            return end(kUsageExitStatus, {}, problem + '\n');
    }
    if (parser.isSet(kStoreOption))
        store = {parser.value(kStoreOption).trimmed(), QStringLiteral("--store-address")};
    if (parser.isSet(kMakerOption))
        maker = {parser.value(kMakerOption).trimmed(), QStringLiteral("--maker-address")};

    for (const QString &problem : {storeProblem(store), makerProblem(maker)}) {
        if (!problem.isEmpty())
            return end(kUsageExitStatus, {}, problem + '\n');
    }
    result.addresses = {store.text, maker.text};
    return result;
}

} // namespace rq
