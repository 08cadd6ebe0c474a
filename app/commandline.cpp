// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "commandline.h"

#include "browser/address.h"
#include "resources/version.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QUrl>
#include <QVariant>

namespace app {
namespace {

const QString kStoreOption = QStringLiteral("store-address");
const QString kMakerOption = QStringLiteral("maker-address");
const QString kGroup = QStringLiteral("Addresses");
const QString kStoreKey = QStringLiteral("Store");
const QString kMakerKey = QStringLiteral("Maker");

// A value and where it came from, for a message that points there.
struct Setting
{
    QString text;
    QString origin;
};

QString productName()
{
    return QString::fromLatin1(resources::version::kProductName);
}

QString settingsText(const QStringList &files)
{
    QString text =
        QStringLiteral("Settings files, only read, for what the command line leaves unset (the "
                       "first file\nthat sets an address wins):\n");
    for (const QString &file : files)
        text += QStringLiteral("  %1\n").arg(file);
    return text + QStringLiteral("with the lines\n  [%1]\n  %2=URL\n  %3=URL\n")
                      .arg(kGroup, kStoreKey, kMakerKey);
}

void addOptions(QCommandLineParser &parser)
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
}

QString usage(const QCommandLineParser &parser, const QString &program, const QStringList &files)
{
    // Qt names the running application's file in the first line, or a placeholder while there
    // is no application object yet: the name the program was started by instead.
    QString text = parser.helpText();
    text.replace(0, text.indexOf(QLatin1Char('\n')),
                 QStringLiteral("Usage: %1 [options]").arg(program));
    text += QStringLiteral("\nQt's own options (-platform, -style, -display ...): --help-all.\n\n");
    return text + settingsText(files);
}

QString programName(const QStringList &arguments)
{
    return arguments.isEmpty() ? QStringLiteral("rosequill")
                               : QFileInfo(arguments.first()).fileName();
}

// The arguments without the options that `names` names, each option's value (if it takes one)
// left as an argument of its own.
QStringList withoutOptions(const QStringList &arguments, const QStringList &names)
{
    QStringList kept;
    bool onlyArguments = false; // after "--"
    for (const QString &argument : arguments) {
        const bool option = !onlyArguments && argument.startsWith(QLatin1Char('-'));
        onlyArguments = onlyArguments || argument == QLatin1String("--");
        const qsizetype dashes = argument.startsWith(QLatin1String("--")) ? 2 : 1;
        if (!option || !names.contains(argument.mid(dashes).section(QLatin1Char('='), 0, 0)))
            kept << argument;
    }
    return kept;
}

// Nothing after the program's name, as from the desktop's menu: the parser is not even made
// (docs/ARCHITECTURE.md, deliberate behaviour lean-first-window).
bool nothingToParse(const QStringList &arguments)
{
    return arguments.size() <= 1;
}

// The run ends here: `out` on stdout, `error` (with the program's name in front) on stderr.
Ending ending(int status, const QString &out, const QString &error)
{
    return {status, out,
            error.isEmpty() ? QString() : productName() + QStringLiteral(": ") + error};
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

// Whether a settings file's bytes are text: UTF-8 (a byte order mark allowed), no NUL and no
// control character but tabs and line ends. QSettings takes any bytes, and binary ones as no
// setting at all: the file would seem to be ignored.
bool isText(const QByteArray &bytes)
{
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7f)
            return false;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8(bytes);
    return !utf8.hasError();
}

// Reads the file's addresses over `store` and `maker` where it names them. Returns the problem
// with the file, or an empty string.
QString readSettingsFile(const QString &file, Setting &store, Setting &maker)
{
    // Only read: a missing file is never created, nor is its directory.
    if (!QFileInfo::exists(file))
        return {};
    QFile bytes(file);
    if (QFileInfo(file).isDir() || !bytes.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read the settings file %1.").arg(file);
    if (!isText(bytes.readAll()))
        return QStringLiteral("the settings file %1 is not text.").arg(file);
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
    if (store.text.isEmpty() || browser::typedAddress(store.text).isValid())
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
    const QString scheme = browser::typedAddress(maker.text).scheme();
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
                          const forms::Addresses &builtIn)
{
    StartOptions result;
    const auto end = [&result](int status, const QString &out, const QString &error) {
        result.ending = ending(status, out, error);
        return result;
    };
    std::optional<QString> storeGiven, makerGiven;
    if (!nothingToParse(arguments)) {
        const QString program = programName(arguments);
        QCommandLineParser parser;
        addOptions(parser);
        // Only Qt knows its own options, and only once the application exists: here an option
        // or an argument that is not ours may be Qt's, and is left for optionsLeftOver().
        if (!parser.parse(arguments) &&
            !parser.parse(withoutOptions(arguments, parser.unknownOptionNames())))
            return end(kUsageExitStatus, {},
                       parser.errorText() + '\n' + usage(parser, program, files));
        // In Qt's order, and whatever the settings files say. --help-all waits for the
        // application, which alone knows Qt's options.
        if (parser.isSet(QStringLiteral("version")))
            return end(0,
                       productName() + ' ' + QString::fromLatin1(resources::version::kVersionText) +
                           '\n',
                       {});
        if (parser.isSet(QStringLiteral("help")))
            return end(0, usage(parser, program, files), {});
        if (parser.isSet(QStringLiteral("help-all")))
            return result;
        if (parser.isSet(kStoreOption))
            storeGiven = parser.value(kStoreOption);
        if (parser.isSet(kMakerOption))
            makerGiven = parser.value(kMakerOption);
    }

    Setting store{builtIn.store, QStringLiteral("the build-time default")};
    Setting maker{builtIn.maker, QStringLiteral("the build-time default")};
    // The least important first, each read over the last.
    for (auto file = files.crbegin(); file != files.crend(); ++file) {
        if (const QString problem = readSettingsFile(*file, store, maker); !problem.isEmpty())
            return end(kUsageExitStatus, {}, problem + '\n');
    }
    if (storeGiven)
        store = {storeGiven->trimmed(), QStringLiteral("--store-address")};
    if (makerGiven)
        maker = {makerGiven->trimmed(), QStringLiteral("--maker-address")};

    for (const QString &problem : {storeProblem(store), makerProblem(maker)}) {
        if (!problem.isEmpty())
            return end(kUsageExitStatus, {}, problem + '\n');
    }
    result.addresses = {store.text, maker.text};
    return result;
}

std::optional<Ending> optionsLeftOver(const QStringList &arguments, const QStringList &files)
{
    if (nothingToParse(arguments))
        return std::nullopt;
    const QString program = programName(arguments);
    QCommandLineParser parser;
    addOptions(parser);
    if (!parser.parse(arguments))
        return ending(kUsageExitStatus, {},
                      parser.errorText() + '\n' + usage(parser, program, files));
    if (!parser.positionalArguments().isEmpty()) {
        const QString error =
            QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first());
        return ending(kUsageExitStatus, {}, error + '\n' + usage(parser, program, files));
    }
    if (parser.isSet(QStringLiteral("help-all"))) {
        // Qt's own help, which lists Qt's options as this application has them; it ends the
        // process itself.
        parser.setApplicationDescription(parser.applicationDescription() + QStringLiteral("\n\n") +
                                         settingsText(files).trimmed());
        parser.process(arguments);
    }
    return std::nullopt;
}

} // namespace app
