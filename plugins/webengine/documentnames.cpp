// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "documentnames.h"

#include "browser/pagetext.h"

#include <QFile>

namespace webengine {

QWebEngineScript documentNamesScript()
{
    QFile file(QStringLiteral(":/rosequill/webengine/documentnames.js"));
    QString source = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    // One rule for one line, the program's: the script's character classes come from it.
    source.replace(QLatin1String("@REORDERS@"), browser::oneLineCharacters(false));
    source.replace(QLatin1String("@BREAKS@"), browser::oneLineCharacters(true));
    QWebEngineScript script;
    script.setName(QStringLiteral("rosequill-document-names"));
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(source);
    return script;
}

} // namespace webengine
